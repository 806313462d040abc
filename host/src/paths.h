#pragma once
// Our strings are UTF-8; std::filesystem::path from a plain std::string uses the ANSI code
// page on Windows, so every conversion goes through char8_t.

#include <filesystem>
#include <string>
#include <string_view>

namespace vaelmoor {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace vaelmoor
