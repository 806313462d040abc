/*
 * Compares JSON replies byte for byte with the text a client gets. The encoder is run alone on key
 * order, markup characters and broken UTF-8; then jsonReply and errorReply each fill a fresh
 * http::Response, whose status, headers and body are read back.
 */
#include "json_reply.h"

#include <gtest/gtest.h>

namespace vaelmoor {
namespace {

TEST(EncodeJson, SortsKeysAtEveryLevelAndEndsWithOneLineBreak) {
  nlohmann::json value = {{"path", "x"}, {"ok", true}, {"fileName", "a.json"},
                          {"nested", {{"z", 1}, {"a", 2}}}};
  EXPECT_EQ(encodeJson(value),
            "{\"fileName\":\"a.json\",\"nested\":{\"a\":2,\"z\":1},\"ok\":true,\"path\":\"x\"}\n");
}

TEST(EncodeJson, EscapesMarkupCharactersAsUnicodeEscapes) {
  EXPECT_EQ(encodeJson({{"error", "<script>&\"</script>"}}),
            "{\"error\":\"\\u003cscript\\u003e\\u0026\\\"\\u003c/script\\u003e\"}\n");
  // Keys are strings too.
  EXPECT_EQ(encodeJson({{"a<b", 1}}), "{\"a\\u003cb\":1}\n");
}

TEST(EncodeJson, ReplacesInvalidUtf8InsteadOfThrowing) {
  // The byte FF cannot occur in UTF-8, so the reply carries U+FFFD (EF BF BD) in its place.
  EXPECT_EQ(encodeJson({{"path", std::string("/tmp/\xff")}}), "{\"path\":\"/tmp/\xef\xbf\xbd\"}\n");
}

TEST(JsonReply, SetsStatusTypeCachingAndBody) {
  http::Response res;
  jsonReply(res, 201, {{"ok", true}});
  EXPECT_EQ(res.status, 201);
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(res.get_header_value("Cache-Control"), "no-store");
  // Reading the value alone would not show a header that was added twice, so the count is checked
  // too.
  EXPECT_EQ(res.get_header_value_count("Cache-Control"), 1u);
  EXPECT_EQ(res.body, "{\"ok\":true}\n");
}

TEST(ErrorReply, IsAnObjectWithTheSingleKeyError) {
  http::Response res;
  errorReply(res, 400, "Invalid save JSON.");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, "{\"error\":\"Invalid save JSON.\"}\n");
}

}  // namespace
}  // namespace vaelmoor
