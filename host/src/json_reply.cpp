#include "json_reply.h"

namespace vaelmoor {

std::string encodeJson(const nlohmann::json& value) {
  // nlohmann's objects are ordered maps, so keys come out sorted. Invalid UTF-8 (from a path,
  // say) becomes U+FFFD instead of an exception.
  const std::string plain = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(plain.size() + 1);
  // These three bytes can only occur inside strings, so escaping them keeps the JSON intact.
  for (char c : plain) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  out += '\n';
  return out;
}

void jsonReply(http::Response& res, int status, const nlohmann::json& value) {
  res.status = status;
  setHeader(res, "Cache-Control", "no-store");
  setBody(res, encodeJson(value), "application/json; charset=utf-8");
}

void errorReply(http::Response& res, int status, const std::string& sentence) {
  jsonReply(res, status, nlohmann::json{{"error", sentence}});
}

}  // namespace vaelmoor
