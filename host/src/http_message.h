#pragma once
// The request and response records the handlers see. The server (http_server.cpp) fills and
// writes them; nothing here depends on the HTTP library underneath.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vaelmoor::http {

// Header names compare without regard to ASCII case; replies list them in that order.
struct NameLess {
  bool operator()(std::string_view a, std::string_view b) const {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const char x = lower(a[i]), y = lower(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
};

using Headers = std::multimap<std::string, std::string, NameLess>;

struct Request {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // the target before '?', percent-decoded
  Headers headers;

  bool has_header(std::string_view name) const { return headers.find(std::string(name)) != headers.end(); }
  std::size_t get_header_value_count(std::string_view name) const {
    return headers.count(std::string(name));
  }
  // The first value, or "".
  std::string get_header_value(std::string_view name) const {
    auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
  }
};

// A reply body read in pieces while it goes out (an open file), so a client that reads slowly
// holds one piece of it in memory, not the whole.
class BodySource {
 public:
  virtual ~BodySource() = default;
  virtual std::uint64_t size() const = 0;
  // The next bytes, at most `room` of them; 0 at the end or when reading failed.
  virtual std::size_t read(char* into, std::size_t room) = 0;
};

struct Response {
  int status = 200;
  Headers headers;
  std::string body;
  std::shared_ptr<BodySource> source;  // when set, the body (`body` is then unused)

  bool has_header(std::string_view name) const { return headers.find(std::string(name)) != headers.end(); }
  std::string get_header_value(std::string_view name) const {
    auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
  }
  std::size_t get_header_value_count(std::string_view name) const {
    return headers.count(std::string(name));
  }
  void set_header(const std::string& name, const std::string& value) { headers.emplace(name, value); }
  void set_content(std::string content, const std::string& type) {
    body = std::move(content);
    headers.erase("Content-Type");
    headers.emplace("Content-Type", type);
  }
};

// The reason phrase of a status line ("Not Found" for 404).
std::string_view reasonPhrase(int status);

// Percent-encoding of a path or query for a Location header: every byte outside the URL's
// plain characters is escaped (the backslash and ':' included), so the value can only be a
// path of this origin. `keepEscapes`: a '%' followed by two hex digits stays as it is.
std::string encodeForLocation(std::string_view text, bool keepEscapes);

// True when a header value may be written as it is: no control character, no backslash.
bool safeHeaderValue(std::string_view value);

// The decoder of a "Transfer-Encoding: chunked" body, fed with the bytes as they arrive.
class ChunkedDecoder {
 public:
  enum class Status { More, Done, Bad };
  // Decodes from `in` into `out` (at most `room` bytes); `used` and `wrote` tell how many bytes
  // were taken and given. Stops at the end of the body (Done: what follows is the next
  // request), when `out` is full, or at a framing error (Bad).
  Status feed(std::string_view in, std::size_t& used, char* out, std::size_t room,
              std::size_t& wrote);

 private:
  enum class State { SizeStart, Size, Extension, SizeLF, Data, DataCR, DataLF, TrailerStart,
                     Trailer, TrailerLF, FinalLF, Done, Bad };
  State state_ = State::SizeStart;
  std::uint64_t left_ = 0;  // of the current chunk
  int digits_ = 0;
  std::size_t lineBytes_ = 0;     // of the current extension or trailer line
  std::size_t trailerBytes_ = 0;  // of all trailer lines
};

// Percent-decoding of a path ("%20" gives a blank; '+' stays; a broken escape stays as sent).
std::string decodePath(std::string_view path);

}  // namespace vaelmoor::http
