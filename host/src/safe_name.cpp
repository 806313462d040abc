#include "safe_name.h"

#include <cstdint>
#include <vector>

namespace vaelmoor {
namespace {

// One character of a UTF-8 text: its code point (U+FFFD for a stray byte) and its bytes.
struct Char {
  std::uint32_t cp;
  std::string_view bytes;
};

std::vector<Char> splitChars(std::string_view text) {
  std::vector<Char> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    bool ok = len > 0 && i + len <= text.size();
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back({0xFFFD, text.substr(i, 1)});
      ++i;
    } else {
      out.push_back({cp, text.substr(i, len)});
      i += len;
    }
  }
  return out;
}

bool isUnicodeSpace(std::uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

// The characters that Windows, macOS or Linux refuse in a file name.
bool isForbiddenInFileName(std::uint32_t cp) {
  return cp <= 0x1F || cp == '<' || cp == '>' || cp == ':' || cp == '"' || cp == '/' ||
         cp == '\\' || cp == '|' || cp == '?' || cp == '*';
}

// Characters that show nothing yet change what a name looks like: zero-width characters make a
// name look empty or split, and direction marks and overrides turn "Report\u202Egpj.json"
// into what reads as "Reportnosj.gpj". Replaced like control characters.
bool isInvisibleFormat(std::uint32_t cp) {
  return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x061C ||
         cp == 0x180E || cp == 0xFEFF;
}

template <class Pred>
void trim(std::vector<Char>& chars, Pred drop) {
  std::size_t begin = 0, end = chars.size();
  while (begin < end && drop(chars[begin].cp)) ++begin;
  while (end > begin && drop(chars[end - 1].cp)) --end;
  chars = std::vector<Char>(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                            chars.begin() + static_cast<std::ptrdiff_t>(end));
}

// Windows device names, which no file may be called whatever follows them: Windows ignores
// an extension and blanks or dots before it ("CON .txt" opens the console).
bool isReservedDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return false;
  const std::string_view digit = std::string_view(stem).substr(3);
  // 1 to 9, and the superscripts 1, 2 and 3, which Windows takes for the same devices.
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xc2\xb9" ||
         digit == "\xc2\xb2" || digit == "\xc2\xb3";
}

}  // namespace

std::string safeName(std::string_view text) {
  auto chars = splitChars(text);
  trim(chars, isUnicodeSpace);
  for (auto& ch : chars) {
    if (isForbiddenInFileName(ch.cp) || isInvisibleFormat(ch.cp)) ch = {'_', "_"};
  }
  trim(chars, [](std::uint32_t cp) { return cp == ' ' || cp == '.'; });
  if (chars.size() > kSafeNameChars) chars.resize(kSafeNameChars);
  std::string name;
  for (const auto& ch : chars) name.append(ch.bytes);
  if (name.empty()) return "Character";
  // The device test reads only what comes before the first dot, which the byte cut below
  // never reaches (70 characters of it are far fewer bytes than the limit).
  const bool device = isReservedDeviceName(name);
  const std::size_t room = kSafeNameBytes - (device ? 1 : 0);
  if (name.size() > room) {
    // Whole characters only: back off to the start of the character at the cut.
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return device ? "_" + name : name;
}

}  // namespace vaelmoor
