#pragma once
// The body of POST /__export. Only its first JSON value is read; member names match
// without regard to ASCII letter case; a missing or null member keeps its empty value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaelmoor {

struct ExportRequest {
  std::string kind;           // "character", "vault" or "all"
  std::string characterName;  // names the file of a character export
  std::int64_t totalLevel = 0;
  std::string content;  // the file's whole text; must itself be JSON
};

// Empty when the body is not JSON, not an object (or null), or a member has the wrong type
// (a fractional or out-of-range totalLevel included).
std::optional<ExportRequest> decodeExportRequest(std::string_view body);

// The `version` member of a /__version answer ("" when there is none or it is not a string).
std::string decodeVersionReply(std::string_view body);

}  // namespace vaelmoor
