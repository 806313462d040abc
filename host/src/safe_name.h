#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vaelmoor {

inline constexpr std::size_t kSafeNameChars = 70;
// File names are limited to 255 bytes (Linux, in UTF-8) or 255 UTF-16 units (Windows, which
// 250 bytes never exceed); the stem leaves room for ".json".
inline constexpr std::size_t kSafeNameBytes = 250;

// A file-name stem that is safe on every file system, from a character's name: white space
// trimmed, the characters Windows forbids, zero-width characters and direction overrides
// replaced by "_", no leading or trailing blanks and dots, at most 70 characters and 250
// bytes (never cut inside a character), "Character" when nothing is left, and "_" before a
// Windows device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-9, LPT1-9 and the
// superscripts, with any extension).
std::string safeName(std::string_view text);

}  // namespace vaelmoor
