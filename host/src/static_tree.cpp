/*
 * Answers requests for the web tree compiled into the program. The constructor turns the flat file
 * table into two lookup maps, one for files and one for folder entries, and nothing changes them
 * afterwards. A request enters at serveStatic, which normalises the path and then redirects,
 * serves a file, lists a folder or answers 404. File replies go through the range parser, which
 * decides between the whole file, one part, a multipart body and a 416. The maps and the body
 * source only point at the embedded table and its bytes, so both must outlive the tree and its
 * replies.
 */
#include "static_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

#include "json_reply.h"

namespace vaelmoor {
namespace {

struct ByteRange {
  std::int64_t start = 0;
  std::int64_t length = 0;
};

// None means "send the whole file" and covers a missing header as well as one that names no range.
// Invalid and NoOverlap both end in a 416, but only NoOverlap also tells the client the file size.
enum class RangeResult { None, Ok, Invalid, NoOverlap };

std::optional<std::int64_t> parseNonNegative(std::string_view s) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the multiplication below
  // cannot overflow. A longer number is refused even if its extra digits are leading zeros.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "bytes=0-99,200-" against a file of `size` bytes.
RangeResult parseRanges(std::string_view header, std::int64_t size, std::vector<ByteRange>& out) {
  if (header.empty()) return RangeResult::None;
  constexpr std::string_view kPrefix = "bytes=";
  if (!header.starts_with(kPrefix)) return RangeResult::Invalid;
  // Remembers that a range was dropped for starting past the end; it matters only if no other
  // range survives. With 100 bytes, "bytes=0-9,200-" gives Ok with one range, while "bytes=200-"
  // gives NoOverlap.
  bool noOverlap = false;
  header.remove_prefix(kPrefix.size());
  while (true) {
    const auto comma = header.find(',');
    // Without a comma the position is npos, and substr then takes the whole remainder as the last
    // part. Empty parts, as in "0-9,,20-29", are skipped rather than refused.
    std::string_view part = trimBlanks(header.substr(0, comma));
    if (!part.empty()) {
      const auto dash = part.find('-');
      if (dash == std::string_view::npos) return RangeResult::Invalid;
      std::string_view first = trimBlanks(part.substr(0, dash));
      std::string_view last = trimBlanks(part.substr(dash + 1));
      ByteRange r;
      if (first.empty()) {
        // "-N": the last N bytes.
        auto n = parseNonNegative(last);
        if (!n) return RangeResult::Invalid;
        // The clamp keeps the start from going negative: of 100 bytes, "-30" starts at 70 with
        // length 30, and "-500" starts at 0 with length 100.
        r.start = size - std::min(*n, size);
        r.length = size - r.start;
        out.push_back(r);
      } else {
        auto start = parseNonNegative(first);
        if (!start) return RangeResult::Invalid;
        // The end of such a range is not parsed at all, so "200-abc" against 100 bytes counts as
        // not overlapping, not as invalid.
        if (*start >= size) {
          noOverlap = true;
        } else {
          r.start = *start;
          if (last.empty()) {
            r.length = size - r.start;
          } else {
            auto end = parseNonNegative(last);
            if (!end || r.start > *end) return RangeResult::Invalid;
            // Both ends are inclusive, hence the + 1, and an end past the file is cut to its last
            // byte: "90-500" of 100 bytes gives 99 - 90 + 1 = 10.
            r.length = std::min(*end, size - 1) - r.start + 1;
          }
          out.push_back(r);
        }
      }
    }
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  // A header such as "bytes=" yields no range and no miss, so it is treated as if no range had
  // been asked for.
  if (out.empty()) return noOverlap ? RangeResult::NoOverlap : RangeResult::None;
  return RangeResult::Ok;
}

// The header's end is inclusive, so start 70 and length 30 of 100 bytes read "bytes 70-99/100".
std::string contentRange(const ByteRange& r, std::int64_t size) {
  return "bytes " + std::to_string(r.start) + "-" + std::to_string(r.start + r.length - 1) + "/" +
         std::to_string(size);
}

std::string randomBoundary() {
  std::random_device seed;
  std::mt19937_64 rng(seed());
  // Two 64-bit values of 16 hex digits each, plus the closing zero byte.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                static_cast<unsigned long long>(rng()));
  return buf;
}

void textError(http::Response& res, int status, const std::string& text) {
  res.status = status;
  setBody(res, text + "\n", "text/plain; charset=utf-8");
}

// The embedded bytes as a body, sent from where they lie: no copy per reply.
class EmbeddedSource final : public http::BodySource {
 public:
  explicit EmbeddedSource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t read(char* into, std::size_t room) override {
    // at_ never passes the size, so the subtraction cannot wrap; once everything has been handed
    // out, read returns 0.
    const std::size_t n = std::min(room, bytes_.size() - at_);
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The whole file is streamed from the embedded bytes, while partial replies are copied into a
// string body. Errors return before Accept-Ranges and the file's type are set.
void serveContent(const http::Request& req, http::Response& res, const EmbeddedFile& file) {
  const std::string type = contentTypeFor(file.path, file.bytes);
  const auto size = static_cast<std::int64_t>(file.bytes.size());
  std::vector<ByteRange> ranges;
  // With no validator of ours, an If-Range can never match: send the whole file.
  const RangeResult parsed = req.has_header("If-Range")
                                 ? RangeResult::None
                                 : parseRanges(req.get_header_value("Range"), size, ranges);
  if (parsed == RangeResult::Invalid) return textError(res, 416, "invalid range");
  if (parsed == RangeResult::NoOverlap) {
    setHeader(res, "Content-Range", "bytes */" + std::to_string(size));
    return textError(res, 416, "invalid range: failed to overlap");
  }
  std::int64_t total = 0;
  for (const auto& r : ranges) total += r.length;
  // Overlapping ranges could otherwise make a reply far larger than the file: "0-99,0-99" of 100
  // bytes adds up to 200, so the client gets a plain 200 with the file once.
  if (total > size) ranges.clear();  // asking for more than the file: just send the file

  setHeader(res, "Accept-Ranges", "bytes");
  if (ranges.empty()) {
    res.status = 200;
    res.body.clear();
    res.source = std::make_shared<EmbeddedSource>(file.bytes);
    setHeader(res, "Content-Type", type);
  } else if (ranges.size() == 1) {
    res.status = 206;
    setHeader(res, "Content-Range", contentRange(ranges[0], size));
    setBody(res,
            std::string(file.bytes.substr(static_cast<std::size_t>(ranges[0].start),
                                          static_cast<std::size_t>(ranges[0].length))),
            type);
  } else {
    const std::string boundary = randomBoundary();
    std::string body;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      // The line break before a delimiter belongs to the delimiter, not to the part's data, so the
      // first one goes without it.
      body += i == 0 ? "--" : "\r\n--";
      body += boundary + "\r\nContent-Range: " + contentRange(ranges[i], size) +
              "\r\nContent-Type: " + type + "\r\n\r\n";
      body.append(file.bytes.substr(static_cast<std::size_t>(ranges[i].start),
                                    static_cast<std::size_t>(ranges[i].length)));
    }
    body += "\r\n--" + boundary + "--\r\n";
    res.status = 206;
    setBody(res, std::move(body), "multipart/byteranges; boundary=" + boundary);
  }
}

// Escapes both quote characters too, so the result fits inside a quoted attribute as well as in
// text.
std::string htmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&#34;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Percent-escapes a relative link; a first segment holding ':' gets "./" so that it is not
// read as a URL scheme.
std::string linkEscape(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 in the shifts below; a
  // blank, 0x20, becomes "%20".
  for (unsigned char c : s) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '!' ||
                       c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
                       c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  const auto colon = out.find(':');
  // With no slash, find gives npos, the largest value, so the test still holds: "a:b" becomes
  // "./a:b", while "x/a:b" stays as it is.
  if (colon != std::string::npos && colon < out.find('/')) out = "./" + out;
  return out;
}

void serveListing(const StaticTree& tree, std::string_view dir, http::Response& res) {
  std::string body = "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n";
  for (const auto& e : tree.list(dir)) {
    const std::string name = e.dir ? e.name + "/" : e.name;
    // The order of the two escapes matters: linkEscape leaves '&' and the single quote alone, and
    // htmlEscape then makes them fit the attribute. "a&b c" turns into "a&b%20c" and then
    // "a&amp;b%20c".
    body += "<a href=\"" + htmlEscape(linkEscape(name)) + "\">" + htmlEscape(name) + "</a>\n";
  }
  body += "</pre>\n";
  res.status = 200;
  setBody(res, std::move(body), "text/html; charset=utf-8");
}

// The last element of a slash path ("/a/b/" gives "b"; "/" gives "/").
std::string baseName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "/";
  return std::string(path.substr(path.rfind('/') + 1));
}

}  // namespace

StaticTree::StaticTree(std::span<const EmbeddedFile> files) {
  // The root exists even for an empty table, so isDir("") holds and "/" gets a listing instead of
  // a 404.
  dirs_[""];
  for (const auto& f : files) {
    if (f.path.empty()) continue;
    // Stores the address of the table entry, not a copy. If a path occurs twice, emplace keeps the
    // first.
    files_.emplace(std::string(f.path), &f);
    std::string_view rest = f.path;
    std::string parent;
    // Registers each folder on the way down: "src/a/b.js" puts "src" into "", "a" into "src" and
    // finally the file "b.js" into "src/a".
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
      const std::string segment(rest.substr(0, slash));
      dirs_[parent][segment] = true;
      parent = parent.empty() ? segment : parent + "/" + segment;
      dirs_[parent];
      rest.remove_prefix(slash + 1);
    }
    dirs_[parent][std::string(rest)] = false;
  }
}

const EmbeddedFile* StaticTree::file(std::string_view name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : it->second;
}

bool StaticTree::isDir(std::string_view name) const { return dirs_.find(name) != dirs_.end(); }

// An unknown folder gives the same empty result as one without entries; callers that need the
// difference ask isDir first.
std::vector<StaticTree::Entry> StaticTree::list(std::string_view dir) const {
  std::vector<Entry> out;
  if (auto it = dirs_.find(dir); it != dirs_.end()) {
    for (const auto& [name, isDir] : it->second) out.push_back({name, isDir});
  }
  return out;
}

std::string cleanPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  // The bound includes the size itself, so an empty path or a trailing slash yields one last empty
  // segment, which is dropped. The step to j + 1 then ends the loop.
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view seg = path.substr(i, j - i);
    if (seg == "..") {
      // At the root there is nothing to remove, so "/../../x" comes out as "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    i = j + 1;
  }
  std::string out;
  for (auto seg : parts) {
    out += '/';
    out += seg;
  }
  return out.empty() ? "/" : out;
}

std::string contentTypeFor(std::string_view name, std::string_view bytes) {
  struct Type {
    std::string_view ext, type;
  };
  static constexpr Type kTypes[] = {
      {".avif", "image/avif"},
      {".css", "text/css; charset=utf-8"},
      {".gif", "image/gif"},
      {".htm", "text/html; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".ico", "image/vnd.microsoft.icon"},
      {".jpeg", "image/jpeg"},
      {".jpg", "image/jpeg"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".md", "text/markdown; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".otf", "font/otf"},
      {".pdf", "application/pdf"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".wav", "audio/wav"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".xml", "text/xml; charset=utf-8"},
  };
  const auto slash = name.rfind('/');
  // Only the last segment is searched for a dot, so a folder name such as "v1.2" cannot supply the
  // extension.
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (const auto dot = base.rfind('.'); dot != std::string_view::npos) {
    std::string ext(base.substr(dot));
    for (char& c : ext) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const auto& t : kTypes) {
      if (t.ext == ext) return std::string(t.type);
    }
  }
  // Unknown extension: text if the start looks like text, else plain bytes.
  for (unsigned char c : bytes.substr(0, 512)) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
      return "application/octet-stream";
    }
  }
  return "text/plain; charset=utf-8";
}

// Taken from the raw target, so the query is still escaped as the client sent it.
std::string rawQuery(const http::Request& req) {
  const auto q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

void localRedirect(const http::Request& req, http::Response& res, const std::string& to) {
  // `to` is decoded text: escaped again, so that no byte of it can end the header or turn the
  // address into another site's ("/\\evil.example" is read as "//evil.example").
  const std::string query = rawQuery(req);
  const std::string path = http::encodeForLocation(to, false);
  res.status = 301;
  setHeader(res, "Location",
            query.empty() ? path : path + "?" + http::encodeForLocation(query, true));
}

void serveStatic(const StaticTree& tree, const http::Request& req, http::Response& res) {
  const std::string urlPath = req.path.starts_with('/') ? req.path : "/" + req.path;
  // Comes before any lookup, so it also applies where no such file exists. It cannot loop, because
  // the folder address finds its index file directly below.
  if (urlPath.ends_with("/index.html")) return localRedirect(req, res, "./");
  // cleanPath always starts with a slash, so substr(1) is valid, but it drops a trailing one. The
  // checks below therefore look at urlPath to tell "/src" from "/src/".
  const std::string name = cleanPath(urlPath).substr(1);  // relative; "" for the root

  if (const EmbeddedFile* f = tree.file(name)) {
    // The browser resolves this against the address with its slash: from "/a/b.js/", "../b.js"
    // leads to "/a/b.js".
    if (urlPath.ends_with('/')) return localRedirect(req, res, "../" + baseName(urlPath));
    return serveContent(req, res, *f);
  }
  if (!tree.isDir(name)) return textError(res, 404, "404 page not found");
  // Without the trailing slash, relative links in the index page or the listing would resolve
  // against the parent folder; "/src" is sent to "src/".
  if (!urlPath.ends_with('/')) return localRedirect(req, res, baseName(urlPath) + "/");
  const std::string index = name.empty() ? "index.html" : name + "/index.html";
  if (const EmbeddedFile* f = tree.file(index)) return serveContent(req, res, *f);
  serveListing(tree, name, res);
}

}  // namespace vaelmoor
