/*
 * Checks JSON save bodies and counts the entries of two top-level arrays without building a
 * document. checkSaveBody works on a whole body through json::forEachMember, while SaveScanner is
 * a state machine that may be fed in pieces. In feed, startValue opens a container or scalar and
 * valueDone closes it, with open_ as the nesting stack that decides which state follows and which
 * values are counted. The results count only after the last piece, because finish, roster and
 * vault accept nothing but the End state.
 */
#include "save_check.h"

#include <bit>
#include <cstdint>
#include <cstring>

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
  // A member that never appeared leaves its view empty, which isJSONArray refuses just like a
  // value of another type.
  return isJSONArray(characters) && isJSONArray(treasureVault) ? SaveShape::Ok
                                                               : SaveShape::MissingArrays;
}

std::optional<std::size_t> rosterSize(std::string_view bytes) {
  SaveScanner scanner(true);
  // The result of feed can be ignored: a failed scan stays in Fail and a truncated one stops short
  // of End, and roster() gives nothing for either.
  scanner.feed(bytes);
  return scanner.roster();
}

std::optional<std::size_t> vaultSize(std::string_view bytes) {
  SaveScanner scanner(true);
  scanner.feed(bytes);
  return scanner.vault();
}

}  // namespace vaelmoor

namespace vaelmoor {
namespace {

constexpr std::size_t kMaxDepth = json::kMaxDepth;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes that end the plain run inside a string: the quote, the backslash, control bytes.
struct StringStops {
  bool stop[256] = {};
  constexpr StringStops() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr StringStops kStops;

// The first byte at or after `p` that ends a plain run, eight bytes at a time where it can.
const char* skipPlain(const char* p, const char* end) {
  // The word trick needs the first byte in memory to be the lowest of the word; other machines use
  // the byte loop alone.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      const std::uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
      // The has-zero-byte tests (a byte equal to zero after the xor, or below 0x20): their
      // lowest flagged byte is exact, which is the one wanted.
      const std::uint64_t stop =
          (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((w - kOnes * 0x20) & ~w)) &
          kHighs;
      // Each flag is the top bit of its byte, so a quote in the third byte sets bit 23, and 23 / 8
      // = 2 is its offset.
      if (stop) return p + std::countr_zero(stop) / 8;
      p += 8;
    }
  }
  while (p < end && !kStops.stop[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

}  // namespace

void SaveScanner::startString(bool key) {
  inKey_ = key;
  topKey_ = key && open_.size() == 1;
  keyLen_ = 0;
  keyLong_ = false;
  st_ = St::String;
}

// Only ASCII can match the two member names; anything else is stored as a byte that matches
// nothing.
void SaveScanner::keyChar(unsigned value) {
  // The buffer holds 16 bytes and the longer of the two names has 13, so a key that overflows it
  // can be neither.
  if (keyLen_ == sizeof key_) {
    keyLong_ = true;
    return;
  }
  key_[keyLen_++] = value < 0x80 ? static_cast<char>(value) : '\x7f';
}

void SaveScanner::endString() {
  if (!inKey_) return valueDone();
  if (topKey_) {
    const std::string_view key(key_, keyLen_);
    member_ = keyLong_                    ? Member::Other
              : key == "characters"       ? Member::Characters
              : key == "treasureVault"    ? Member::TreasureVault
                                          : Member::Other;
  }
  inKey_ = false;
  st_ = St::Colon;
}

void SaveScanner::valueDone() {
  // Callers pop open_ before coming here. Closing `characters` leaves one open container, below
  // the countDepth_ of 2, while a value ending inside the array leaves at least two and keeps the
  // flags.
  if (open_.size() < countDepth_) inCharacters_ = inVault_ = false;  // the array itself ended
  st_ = open_.empty() ? St::End : St::After;
}

// A value starts inside an array: one more character when that array is `characters`, one more
// entry when it is `treasureVault`.
void SaveScanner::elementStarts() {
  // Runs before the value's own bracket is pushed. In {"characters":[{"a":[1,2]},5]} the inner
  // object and the 5 start at depth 2 and count, while 1 and 2 start at depth 4 and do not, which
  // gives 2.
  if (open_.size() != countDepth_) return;
  if (inCharacters_) ++characterCount_;
  else if (inVault_) ++vaultCount_;
}

void SaveScanner::startValue(char c) {
  if (memberPending_) {
    memberPending_ = false;
    if (member_ == Member::Characters) {
      // Set afresh on each occurrence, so {"characters":[1],"characters":5} ends without a
      // characters array and is refused.
      charactersArray_ = c == '[';
      inCharacters_ = charactersArray_;
      characterCount_ = 0;  // a repeated member: the last one counts
    }
    if (member_ == Member::TreasureVault) {
      vaultArray_ = inVault_ = c == '[';
      vaultCount_ = 0;  // a repeated member: the last one counts
    }
  } else if (!open_.empty() && open_.back() == '[') {
    elementStarts();
  }
  switch (c) {
    case '{':
    case '[':
      // Tested before the push, so open_ never grows past kMaxDepth bytes whatever the body holds.
      if (open_.size() >= kMaxDepth) {
        st_ = St::Fail;
        return;
      }
      open_.push_back(c);
      st_ = c == '{' ? St::KeyOrClose : St::ValueOrClose;
      return;
    case '"': return startString(false);
    case 't': literal_ = "true"; break;
    case 'f': literal_ = "false"; break;
    case 'n': literal_ = "null"; break;
    case '-': st_ = St::NumSign; return;
    case '0': st_ = St::NumZero; return;
    default:
      st_ = c >= '1' && c <= '9' ? St::NumInt : St::Fail;
      return;
  }
  literalPos_ = 1;
  st_ = St::Literal;
}

// Everything needed to resume is in the members, so a chunk may end anywhere, even inside an
// escape, a number or a key. True means only that no error was met so far; an unfinished body
// shows up in finish().
bool SaveScanner::feed(std::string_view chunk) {
  const char* p = chunk.data();
  const char* const end = p + chunk.size();
  while (p < end) {
    if (st_ == St::String) {
      // The bulk of a save: plain runs inside strings.
      if (topKey_) {
        // Only top-level keys are collected byte by byte, since only they are compared with the
        // member names.
        while (p < end && !kStops.stop[static_cast<unsigned char>(*p)]) {
          keyChar(static_cast<unsigned char>(*p++));
        }
      } else {
        p = skipPlain(p, end);
      }
      if (p == end) break;
      const char c = *p++;
      if (c == '"') endString();
      else if (c == '\\') st_ = St::Escape;
      else st_ = St::Fail;  // a raw control character
      continue;
    }
    const char c = *p;
    bool consumed = true;
    switch (st_) {
      case St::Start:
        if (c == '{') {
          startValue(c);
        } else if (c == '[' && countBareArray_) {
          startValue(c);
          bareArray_ = inCharacters_ = true;
          // The elements of a bare array start with one container open instead of two. This is set
          // after startValue has pushed the bracket, so the array does not count itself.
          countDepth_ = 1;
        } else if (!isBlank(c)) {
          st_ = St::Fail;
        }
        break;
      case St::KeyOrClose:
        if (c == '}') {
          open_.pop_back();
          valueDone();
          break;
        }
        [[fallthrough]];
      case St::Key:
        if (c == '"') startString(true);
        else if (!isBlank(c)) st_ = St::Fail;
        break;
      case St::Colon:
        if (c == ':') {
          // Values of the top-level object must pass through startValue, which updates the array
          // flags and counts, so the shortcut below is left to deeper members.
          memberPending_ = open_.size() == 1;
          // The usual case, a string value right after the colon, without a round trip.
          if (!memberPending_ && p + 1 < end && p[1] == '"') {
            ++p;
            startString(false);
          } else {
            st_ = St::Value;
          }
        } else if (!isBlank(c)) {
          st_ = St::Fail;
        }
        break;
      case St::ValueOrClose:
        // An empty array closes here before startValue runs, so it counts no element.
        if (c == ']') {
          open_.pop_back();
          valueDone();
          break;
        }
        [[fallthrough]];
      case St::Value:
        if (!isBlank(c)) startValue(c);
        break;
      case St::After:
        // This state is entered only while a container is open, so open_.back() has a byte to
        // read.
        if (isBlank(c)) break;
        if (c == ',') {
          const bool object = open_.back() == '{';
          // The usual case, a key or a string right after the comma, without a round trip.
          if (p + 1 < end && p[1] == '"') {
            ++p;
            // The shortcut bypasses startValue, so a string element has to be counted here.
            if (!object) elementStarts();
            startString(object);
          } else {
            // Key and Value, unlike KeyOrClose and ValueOrClose, accept no closing bracket, so a
            // trailing comma as in [1,] fails.
            st_ = object ? St::Key : St::Value;
          }
        } else if (c == (open_.back() == '{' ? '}' : ']')) {
          open_.pop_back();
          valueDone();
        } else {
          st_ = St::Fail;
        }
        break;
      case St::End:
        if (!isBlank(c)) st_ = St::Fail;
        break;
      case St::Escape:
        st_ = St::String;
        switch (c) {
          case '"': case '\\': case '/': if (topKey_) keyChar(static_cast<unsigned char>(c)); break;
          case 'b': if (topKey_) keyChar('\b'); break;
          case 'f': if (topKey_) keyChar('\f'); break;
          case 'n': if (topKey_) keyChar('\n'); break;
          case 'r': if (topKey_) keyChar('\r'); break;
          case 't': if (topKey_) keyChar('\t'); break;
          case 'u': hexLeft_ = 4; cp_ = 0; st_ = St::Hex; break;
          default: st_ = St::Fail;
        }
        break;
      case St::Hex: {
        const int h = hexDigit(c);
        if (h < 0) {
          st_ = St::Fail;
          break;
        }
        cp_ = cp_ * 16 + static_cast<unsigned>(h);
        if (--hexLeft_ == 0) {
          if (topKey_) keyChar(cp_);
          st_ = St::String;
        }
        break;
      }
      case St::Literal:
        if (c != literal_[literalPos_]) st_ = St::Fail;
        else if (literal_[++literalPos_] == '\0') valueDone();
        break;
      case St::NumSign:
        if (c == '0') st_ = St::NumZero;
        else if (c >= '1' && c <= '9') st_ = St::NumInt;
        else st_ = St::Fail;
        break;
      // A number has no end mark of its own. In [12] the bracket is not consumed, valueDone moves
      // to After, and the same bracket then closes the array. A leading zero takes no further
      // digit, so 01 fails at the 1.
      case St::NumInt:
        if (isDigit(c)) break;
        [[fallthrough]];
      case St::NumZero:
        if (c == '.') st_ = St::NumDot;
        else if (c == 'e' || c == 'E') st_ = St::NumE;
        else consumed = false;
        break;
      case St::NumDot:
        st_ = isDigit(c) ? St::NumFrac : St::Fail;
        break;
      case St::NumFrac:
        if (isDigit(c)) break;
        if (c == 'e' || c == 'E') st_ = St::NumE;
        else consumed = false;
        break;
      case St::NumE:
        if (c == '+' || c == '-') st_ = St::NumESign;
        else st_ = isDigit(c) ? St::NumExp : St::Fail;
        break;
      case St::NumESign:
        st_ = isDigit(c) ? St::NumExp : St::Fail;
        break;
      case St::NumExp:
        if (!isDigit(c)) consumed = false;
        break;
      case St::String:
      // Reached when a control character inside a string set Fail above, or when feed is called
      // again after a failure.
      case St::Fail:
        return false;
    }
    if (!consumed) {
      valueDone();  // the number ended just before this byte, which is read again
      continue;
    }
    if (st_ == St::Fail) return false;
    ++p;
  }
  return st_ != St::Fail;
}

std::optional<std::size_t> SaveScanner::roster() const {
  // A truncated body never reaches End, so a partial count is not reported.
  if (st_ != St::End || !(bareArray_ || charactersArray_)) return std::nullopt;
  return characterCount_;
}

std::optional<std::size_t> SaveScanner::vault() const {
  if (st_ != St::End || bareArray_ || !vaultArray_) return std::nullopt;
  return vaultCount_;
}

SaveShape SaveScanner::finish() const {
  if (st_ != St::End) return SaveShape::NotAnObject;
  // A bare array sets neither flag, so even a complete one is reported as MissingArrays.
  return charactersArray_ && vaultArray_ ? SaveShape::Ok : SaveShape::MissingArrays;
}

}  // namespace vaelmoor
