// libFuzzer target: the export-request decoder, the version-answer decoder and safeName.
// Properties: no crash or sanitizer report; every decoded text is valid UTF-8 (a strict
// encoder takes it); safeName always gives a usable, bounded, non-empty file-name stem.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "export_request.h"
#include "json_scan.h"
#include "safe_name.h"

using namespace vaelmoor;

namespace {

void requireUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();  // throws on invalid UTF-8
  } catch (...) {
    std::abort();
  }
}

std::size_t codePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto request = decodeExportRequest(text)) {
    requireUtf8(request->kind);
    requireUtf8(request->characterName);
    requireUtf8(request->content);
    (void)json::isValid(request->content);

    const std::string name = safeName(request->characterName);
    requireUtf8(name);
    if (name.empty() || codePoints(name) > 71) std::abort();
    for (char c : std::string_view("<>:\"/\\|?*")) {
      if (name.find(c) != std::string::npos) std::abort();
    }
    for (unsigned char c : name) {
      if (c < 0x20) std::abort();
    }
    if (name.front() == ' ' || name.front() == '.') std::abort();
  }
  (void)decodeVersionReply(text);
  // safeName on raw bytes too (names are decoded first in the product, but must not crash).
  (void)safeName(text);
  return 0;
}
