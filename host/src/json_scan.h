#pragma once
// A JSON scanner that never builds a document tree: it checks syntax, bounds the nesting
// depth without recursion, and decodes only the strings asked for. Unlike strict parsers it
// accepts lone surrogate escapes ("\ud800"), which JSON.stringify produces for a broken
// emoji; bytes inside strings are not checked as UTF-8 (a save is stored exactly as sent).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vaelmoor::json {

inline constexpr std::size_t kMaxDepth = 10000;
inline constexpr std::size_t npos = std::string_view::npos;

// The first position at or after `pos` that is not JSON white space.
std::size_t skipSpace(std::string_view text, std::size_t pos);

// Scans one complete value that starts exactly at `pos`. Returns the position just after it,
// or npos when it is not valid JSON or nests deeper than `maxDepth` arrays and objects.
std::size_t scanValue(std::string_view text, std::size_t pos, std::size_t maxDepth = kMaxDepth);

// Scans the string token at `pos`. When `out` is given, appends the decoded text as UTF-8:
// lone surrogates and invalid UTF-8 bytes become U+FFFD. Returns the position after the
// closing quote, or npos.
std::size_t scanString(std::string_view text, std::size_t pos, std::string* out);

// True when `text` is exactly one JSON value with optional white space around it.
bool isValid(std::string_view text, std::size_t maxDepth = kMaxDepth);

// For the object that starts at `pos`: calls onMember(decoded key, raw value) for every
// member in order; a false return stops the walk (and the result is npos). Returns the
// position after the closing brace, or npos when the object is not valid JSON.
using MemberFn = std::function<bool(const std::string& key, std::string_view raw)>;
std::size_t forEachMember(std::string_view text, std::size_t pos, const MemberFn& onMember,
                          std::size_t maxDepth = kMaxDepth);

}  // namespace vaelmoor::json
