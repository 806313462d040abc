#pragma once

#include <string>
#include <string_view>

namespace vaelmoor {

// A file-name stem that is safe on every file system, from a character's name: white space
// trimmed, the characters Windows forbids replaced by "_", no leading or trailing blanks and
// dots, at most 70 characters, "Character" when nothing is left, and "_" before a Windows
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension).
std::string safeName(std::string_view text);

}  // namespace vaelmoor
