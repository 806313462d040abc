#include "json_scan.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vaelmoor::json {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that end the plain run inside a string: the quote, the backslash, control bytes.
constexpr std::array<bool, 256> kStringStop = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}();

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "\uXXXX" at pos (pointing at the backslash); -1 if it is not one.
long readU4(std::string_view text, std::size_t pos) {
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return -1;
  long v = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    int h = hexValue(text[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 if it is not one
// (overlong forms, surrogates and values above U+10FFFF are not well-formed).
std::size_t utf8Length(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < s.size() && b(i) >= lo && b(i) <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

void appendChecked(std::string& out, std::string_view run) {
  while (!run.empty()) {
    std::size_t n = utf8Length(run);
    if (n == 0) {
      appendUtf8(out, kReplacement);
      n = 1;
    } else {
      out.append(run.data(), n);
    }
    run.remove_prefix(n);
  }
}

std::size_t scanNumber(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  if (pos < n && text[pos] == '-') ++pos;
  if (pos >= n) return npos;
  if (text[pos] == '0') {
    ++pos;
  } else if (text[pos] >= '1' && text[pos] <= '9') {
    while (pos < n && isDigit(text[pos])) ++pos;
  } else {
    return npos;
  }
  if (pos < n && text[pos] == '.') {
    ++pos;
    if (pos >= n || !isDigit(text[pos])) return npos;
    while (pos < n && isDigit(text[pos])) ++pos;
  }
  if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (pos >= n || !isDigit(text[pos])) return npos;
    while (pos < n && isDigit(text[pos])) ++pos;
  }
  return pos;
}

std::size_t scanLiteral(std::string_view text, std::size_t pos, std::string_view word) {
  return text.substr(pos, word.size()) == word ? pos + word.size() : npos;
}

}  // namespace

std::size_t skipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isSpace(text[pos])) ++pos;
  return pos;
}

std::size_t scanString(std::string_view text, std::size_t pos, std::string* out) {
  const std::size_t n = text.size();
  if (pos >= n || text[pos] != '"') return npos;
  ++pos;
  for (;;) {
    std::size_t runStart = pos;
    while (pos < n && !kStringStop[static_cast<unsigned char>(text[pos])]) ++pos;
    if (out) appendChecked(*out, text.substr(runStart, pos - runStart));
    if (pos >= n) return npos;
    const char c = text[pos];
    if (c == '"') return pos + 1;
    if (c != '\\') return npos;  // a raw control character
    if (pos + 1 >= n) return npos;
    const char e = text[pos + 1];
    if (e == 'u') {
      long cp = readU4(text, pos);
      if (cp < 0) return npos;
      pos += 6;
      if (out) {
        if (cp >= 0xD800 && cp < 0xDC00) {
          long low = readU4(text, pos);
          if (low >= 0xDC00 && low < 0xE000) {
            appendUtf8(*out, 0x10000 + ((static_cast<std::uint32_t>(cp) - 0xD800) << 10) +
                                 (static_cast<std::uint32_t>(low) - 0xDC00));
            pos += 6;
            continue;
          }
          cp = kReplacement;  // lone high surrogate; what follows is read on its own
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          cp = kReplacement;  // lone low surrogate
        }
        appendUtf8(*out, static_cast<std::uint32_t>(cp));
      }
      continue;
    }
    char decoded;
    switch (e) {
      case '"': decoded = '"'; break;
      case '\\': decoded = '\\'; break;
      case '/': decoded = '/'; break;
      case 'b': decoded = '\b'; break;
      case 'f': decoded = '\f'; break;
      case 'n': decoded = '\n'; break;
      case 'r': decoded = '\r'; break;
      case 't': decoded = '\t'; break;
      default: return npos;
    }
    if (out) *out += decoded;
    pos += 2;
  }
}

std::size_t scanValue(std::string_view text, std::size_t pos, std::size_t maxDepth) {
  // One entry per open container: true for an object, false for an array.
  std::vector<bool> open;
  const std::size_t n = text.size();
  for (;;) {
    // Here a value must start.
    if (pos >= n) return npos;
    const char c = text[pos];
    bool expectKey = false;
    if (c == '{' || c == '[') {
      if (open.size() >= maxDepth) return npos;
      const bool object = c == '{';
      pos = skipSpace(text, pos + 1);
      if (pos < n && text[pos] == (object ? '}' : ']')) {
        ++pos;  // empty: a complete value
      } else {
        open.push_back(object);
        if (!object) continue;
        expectKey = true;
      }
    } else if (c == '"') {
      pos = scanString(text, pos, nullptr);
    } else if (c == 't') {
      pos = scanLiteral(text, pos, "true");
    } else if (c == 'f') {
      pos = scanLiteral(text, pos, "false");
    } else if (c == 'n') {
      pos = scanLiteral(text, pos, "null");
    } else {
      pos = scanNumber(text, pos);
    }
    // After a complete value: close containers, or move on to the next element or member.
    while (!expectKey) {
      if (pos == npos) return npos;
      if (open.empty()) return pos;
      pos = skipSpace(text, pos);
      if (pos >= n) return npos;
      const bool object = open.back();
      if (text[pos] == ',') {
        pos = skipSpace(text, pos + 1);
        if (object) expectKey = true;
        else break;  // next array element
      } else if (text[pos] == (object ? '}' : ']')) {
        open.pop_back();
        ++pos;
      } else {
        return npos;
      }
    }
    if (expectKey) {
      pos = scanString(text, pos, nullptr);
      if (pos == npos) return npos;
      pos = skipSpace(text, pos);
      if (pos >= n || text[pos] != ':') return npos;
      pos = skipSpace(text, pos + 1);
    }
  }
}

bool isValid(std::string_view text, std::size_t maxDepth) {
  std::size_t end = scanValue(text, skipSpace(text, 0), maxDepth);
  return end != npos && skipSpace(text, end) == text.size();
}

std::size_t forEachMember(std::string_view text, std::size_t pos, const MemberFn& onMember,
                          std::size_t maxDepth) {
  const std::size_t n = text.size();
  if (pos >= n || text[pos] != '{' || maxDepth == 0) return npos;
  pos = skipSpace(text, pos + 1);
  if (pos < n && text[pos] == '}') return pos + 1;
  std::string key;
  for (;;) {
    key.clear();
    pos = scanString(text, pos, &key);
    if (pos == npos) return npos;
    pos = skipSpace(text, pos);
    if (pos >= n || text[pos] != ':') return npos;
    const std::size_t valueStart = skipSpace(text, pos + 1);
    const std::size_t valueEnd = scanValue(text, valueStart, maxDepth - 1);
    if (valueEnd == npos) return npos;
    if (!onMember(key, text.substr(valueStart, valueEnd - valueStart))) return npos;
    pos = skipSpace(text, valueEnd);
    if (pos >= n) return npos;
    if (text[pos] == '}') return pos + 1;
    if (text[pos] != ',') return npos;
    pos = skipSpace(text, pos + 1);
  }
}

}  // namespace vaelmoor::json
