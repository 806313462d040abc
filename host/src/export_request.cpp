#include "export_request.h"

#include <charconv>

#include "json_scan.h"

namespace vaelmoor {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A string member: null leaves the target as it is; any other type is an error.
bool readString(std::string_view raw, std::string& target) {
  if (raw == "null") return true;
  if (raw.empty() || raw.front() != '"') return false;
  target.clear();
  return json::scanString(raw, 0, &target) == raw.size();
}

// An integer member: a plain integer literal (no fraction, no exponent) that fits.
bool readInteger(std::string_view raw, std::int64_t& target) {
  if (raw == "null") return true;
  if (raw.find_first_of(".eE") != std::string_view::npos) return false;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
  if (ec != std::errc() || end != raw.data() + raw.size()) return false;
  target = value;
  return true;
}

// Reads the object starting at the first value of `body` through `onMember`; true when the
// value is an object (or null) and every member was accepted.
bool readFirstObject(std::string_view body, const json::MemberFn& onMember) {
  const std::size_t start = json::skipSpace(body, 0);
  if (start < body.size() && body[start] == 'n') return json::scanValue(body, start) != json::npos;
  return json::forEachMember(body, start, onMember) != json::npos;
}

}  // namespace

std::optional<ExportRequest> decodeExportRequest(std::string_view body) {
  ExportRequest request;
  const bool ok = readFirstObject(body, [&](const std::string& key, std::string_view raw) {
    if (equalsIgnoringCase(key, "kind")) return readString(raw, request.kind);
    if (equalsIgnoringCase(key, "characterName")) return readString(raw, request.characterName);
    if (equalsIgnoringCase(key, "totalLevel")) return readInteger(raw, request.totalLevel);
    if (equalsIgnoringCase(key, "content")) return readString(raw, request.content);
    return true;  // unknown members are skipped (they were still checked as JSON)
  });
  if (!ok) return std::nullopt;
  return request;
}

std::string decodeVersionReply(std::string_view body) {
  std::string version;
  const bool ok = readFirstObject(body, [&](const std::string& key, std::string_view raw) {
    if (equalsIgnoringCase(key, "version")) return readString(raw, version);
    return true;
  });
  return ok ? version : std::string();
}

}  // namespace vaelmoor
