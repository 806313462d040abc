#include "save_check.h"

#include "json_scan.h"

namespace vaelmoor {

bool isJSONArray(std::string_view raw) {
  const std::size_t start = json::skipSpace(raw, 0);
  return start < raw.size() && raw[start] == '[';
}

SaveShape checkSaveBody(std::string_view body) {
  std::string_view characters, treasureVault;  // a repeated member: the last one counts
  const std::size_t end = json::forEachMember(
      body, json::skipSpace(body, 0), [&](const std::string& key, std::string_view raw) {
        if (key == "characters") characters = raw;
        else if (key == "treasureVault") treasureVault = raw;
        return true;
      });
  if (end == json::npos || json::skipSpace(body, end) != body.size()) {
    return SaveShape::NotAnObject;
  }
  return isJSONArray(characters) && isJSONArray(treasureVault) ? SaveShape::Ok
                                                               : SaveShape::MissingArrays;
}

}  // namespace vaelmoor
