#pragma once
// The request and response records the handlers see. The server (http_server.cpp) fills and
// writes them; nothing here depends on the HTTP library underneath.

#include <map>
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

struct Response {
  int status = 200;
  Headers headers;
  std::string body;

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

// Percent-decoding of a path ("%20" gives a blank; '+' stays; a broken escape stays as sent).
std::string decodePath(std::string_view path);

}  // namespace vaelmoor::http
