// libFuzzer target: the JSON scanner and the save-body shape check.
// Properties: no crash or sanitizer report on any input; everything a strict parser accepts
// is accepted (the scanner is only more lenient, about surrogate escapes and raw bytes in
// strings); a body that passes the shape check is valid JSON and an object; the roster count
// agrees with the strict parser's.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "json_scan.h"
#include "save_check.h"

using namespace vaelmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool valid = json::isValid(text);

  // The strict parser as oracle; it stops reading at a NUL byte, so those inputs are skipped.
  std::size_t opens = 0;
  for (char c : text) opens += c == '[' || c == '{';
  const bool comparable = opens < json::kMaxDepth && text.find('\0') == std::string_view::npos;
  if (comparable && !valid && nlohmann::json::accept(text)) std::abort();

  const SaveShape shape = checkSaveBody(text);
  const std::size_t start = json::skipSpace(text, 0);
  const bool isObject = start < text.size() && text[start] == '{';
  if (shape != SaveShape::NotAnObject && !(valid && isObject)) std::abort();
  if (shape == SaveShape::NotAnObject && valid && isObject) std::abort();

  // Pieces of a size taken from the input itself.
  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 13;
  SaveScanner scanner;
  for (std::size_t at = 0; at < size; at += piece) {
    if (!scanner.feed(text.substr(at, piece))) break;
  }
  if (scanner.finish() != shape) std::abort();

  // The roster count: the same in pieces, and the strict parser's own count where it parses.
  const auto roster = rosterSize(text);
  if (shape == SaveShape::Ok && roster != scanner.characters()) std::abort();
  if (comparable && nlohmann::json::accept(text)) {
    const auto doc = nlohmann::json::parse(text);
    std::optional<std::size_t> expected;
    if (doc.is_array()) expected = doc.size();
    if (doc.is_object() && doc.contains("characters") && doc["characters"].is_array()) {
      expected = doc["characters"].size();
    }
    if (roster != expected) std::abort();
  }
  return 0;
}
