#pragma once
// JSON replies of the host: keys sorted, '<' '>' '&' escaped as \u003c \u003e \u0026 (so a
// reply can never be read as markup), one line break at the end.

#include "http_message.h"

#include <nlohmann/json.hpp>
#include <string>

namespace vaelmoor {

// Sets a response header, replacing any earlier value.
inline void setHeader(http::Response& res, const std::string& name, const std::string& value) {
  res.headers.erase(name);
  res.set_header(name, value);
}

// Sets the body and its Content-Type (the body is moved, not copied).
inline void setBody(http::Response& res, std::string body, const std::string& contentType) {
  res.body = std::move(body);
  setHeader(res, "Content-Type", contentType);
}

std::string encodeJson(const nlohmann::json& value);

// Sets Content-Type "application/json; charset=utf-8", Cache-Control "no-store", the
// status and the encoded body.
void jsonReply(http::Response& res, int status, const nlohmann::json& value);

// The host's error reply: {"error": sentence}.
void errorReply(http::Response& res, int status, const std::string& sentence);

}  // namespace vaelmoor
