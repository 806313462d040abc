#pragma once
// The shape check of a portable save body, done while scanning (no document is built).

#include <string_view>

namespace vaelmoor {

enum class SaveShape {
  Ok,             // an object whose `characters` and `treasureVault` are arrays
  NotAnObject,    // not valid JSON, not one object, or nested too deeply
  MissingArrays,  // an object, but one of the two members is missing or not an array
};

SaveShape checkSaveBody(std::string_view body);

// True when the raw JSON value, white space trimmed, is not empty and begins with '['.
bool isJSONArray(std::string_view raw);

}  // namespace vaelmoor
