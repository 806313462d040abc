#pragma once
// The shape check of a portable save body, done while scanning (no document is built).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vaelmoor {

enum class SaveShape {
  Ok,             // an object whose `characters` and `treasureVault` are arrays
  NotAnObject,    // not valid JSON, not one object, or nested too deeply
  MissingArrays,  // an object, but one of the two members is missing or not an array
};

SaveShape checkSaveBody(std::string_view body);

// The number of characters in a save file's bytes: the members of `characters` of an object
// (which must be an array), or the elements of a bare array (the old form of the file).
// Nothing when the bytes are neither.
std::optional<std::size_t> rosterSize(std::string_view bytes);
// The number of entries in a save file's `treasureVault` array; nothing when there is none.
std::optional<std::size_t> vaultSize(std::string_view bytes);

// True when the raw JSON value, white space trimmed, is not empty and begins with '['.
bool isJSONArray(std::string_view raw);

}  // namespace vaelmoor

namespace vaelmoor {

// The same check as checkSaveBody, fed the body in pieces as it arrives: it keeps a few bytes
// of state and the nesting stack, never the body.
class SaveScanner {
 public:
  SaveScanner() = default;
  // `countBareArray`: a top-level array is scanned too (the old form of the save file), for
  // roster(); finish() still refuses it.
  explicit SaveScanner(bool countBareArray) : countBareArray_(countBareArray) {}
  // False once the body can no longer be a valid object (the rest need not be fed).
  bool feed(std::string_view chunk);
  // The verdict once every piece was fed.
  SaveShape finish() const;
  // The number of members of `characters` (its last occurrence), once the verdict is Ok.
  std::size_t characters() const { return characterCount_; }
  // The number of entries of `treasureVault` (its last occurrence), once the verdict is Ok.
  std::size_t vaultEntries() const { return vaultCount_; }
  // Once every piece was fed: the characters of a complete object with a `characters` array,
  // or the elements of a bare array when counted; nothing otherwise.
  std::optional<std::size_t> roster() const;
  // Once every piece was fed: the entries of a complete object's `treasureVault` array; nothing
  // otherwise (a bare array of characters has no vault).
  std::optional<std::size_t> vault() const;

 private:
  enum class St : unsigned char {
    Start, KeyOrClose, Key, Colon, Value, ValueOrClose, After, End,
    String, Escape, Hex, Literal,
    NumSign, NumZero, NumInt, NumDot, NumFrac, NumE, NumESign, NumExp,
    Fail,
  };
  enum class Member : unsigned char { Other, Characters, TreasureVault };

  void startValue(char c);
  void elementStarts();
  void valueDone();
  void keyChar(unsigned value);
  void startString(bool key);
  void endString();

  St st_ = St::Start;
  std::string open_;  // one byte per open container: '{' or '['
  bool inKey_ = false;
  bool topKey_ = false;  // the key being read names a member of the top-level object
  char key_[16] = {};
  std::size_t keyLen_ = 0;
  bool keyLong_ = false;
  Member member_ = Member::Other;
  bool memberPending_ = false;  // the next value is a member of the top-level object
  bool charactersArray_ = false;
  bool vaultArray_ = false;
  bool countBareArray_ = false;
  bool bareArray_ = false;
  bool inCharacters_ = false;  // inside the array whose elements are counted
  bool inVault_ = false;       // inside the top-level `treasureVault` array
  std::size_t vaultCount_ = 0;
  std::size_t countDepth_ = 2;  // the nesting depth of that array's elements
  std::size_t characterCount_ = 0;
  unsigned hexLeft_ = 0;
  unsigned cp_ = 0;
  const char* literal_ = nullptr;
  std::size_t literalPos_ = 0;
};

}  // namespace vaelmoor
