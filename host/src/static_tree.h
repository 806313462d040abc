#pragma once
// The file server over the embedded, read-only web tree, with the usual behaviour of a
// static file server: "/" serves index.html, ".../index.html" redirects to its folder,
// folders without an index are listed, types follow the extension, ranges are honoured.
// The tree has no modification times, so there is no Last-Modified and no conditional answer.

#include "http_message.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_tree.h"

namespace vaelmoor {

class StaticTree {
 public:
  explicit StaticTree(std::span<const EmbeddedFile> files);

  // `name` is a cleaned relative path: "src/main.js"; "" is the root folder.
  const EmbeddedFile* file(std::string_view name) const;
  bool isDir(std::string_view name) const;

  struct Entry {
    std::string name;
    bool dir = false;
  };
  // The entries of a folder, sorted by name.
  std::vector<Entry> list(std::string_view dir) const;

 private:
  std::map<std::string, const EmbeddedFile*, std::less<>> files_;
  std::map<std::string, std::map<std::string, bool>, std::less<>> dirs_;  // entry → is a folder
};

void serveStatic(const StaticTree& tree, const http::Request& req, http::Response& res);

// Lexical clean-up of a slash path, as path.Clean of other languages does it: no empty or "."
// segments, ".." resolved, never above the root. "/a//b/../c/" gives "/a/c".
std::string cleanPath(std::string_view path);

// The Content-Type served for a file name.
std::string contentTypeFor(std::string_view name, std::string_view bytes);

// The part of the request target after '?', or "".
std::string rawQuery(const http::Request& req);

// A relative redirect (301) that keeps the query.
void localRedirect(const http::Request& req, http::Response& res, const std::string& to);

}  // namespace vaelmoor
