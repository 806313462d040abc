#pragma once
// A folder built into the executable by tools/embed-web.mjs.

#include <span>
#include <string_view>

namespace vaelmoor {

struct EmbeddedFile {
  std::string_view path;  // relative, '/'-separated, e.g. "src/main.js"
  std::string_view bytes;
};

// The served web tree (generated at build time from build/web).
std::span<const EmbeddedFile> webTree();

}  // namespace vaelmoor
