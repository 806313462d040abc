// The pure parts of the HTTP layer: chunk decoding, the values a reply may carry, and the
// content policy built from the boot page.

#include <gtest/gtest.h>

#include "content_policy.h"
#include "http_message.h"

namespace vaelmoor {
namespace {

using http::ChunkedDecoder;

struct Decoded {
  ChunkedDecoder::Status status;
  std::string body;
  std::string rest;  // what follows the body: the next request
};

// Feeds `wire` in pieces of `cut` bytes into an output of `room` bytes at a time.
Decoded decode(const std::string& wire, std::size_t cut, std::size_t room) {
  ChunkedDecoder decoder;
  Decoded out{ChunkedDecoder::Status::More, "", ""};
  std::string out_room(room, '\0');
  std::size_t at = 0;
  while (at < wire.size()) {
    std::string_view piece = std::string_view(wire).substr(at, cut);
    while (!piece.empty()) {
      std::size_t used = 0, wrote = 0;
      out.status = decoder.feed(piece, used, out_room.data(), room, wrote);
      out.body.append(out_room.data(), wrote);
      piece.remove_prefix(used);
      at += used;
      if (out.status != ChunkedDecoder::Status::More) {
        out.rest = wire.substr(at);
        return out;
      }
    }
  }
  return out;
}

TEST(ChunkedDecoder, GivesTheSameBodyForAnyCutOfTheInputAndOutput) {
  const struct {
    std::string wire, body;
  } rows[] = {
      {"5\r\nhello\r\n0\r\n\r\n", "hello"},
      {"0\r\n\r\n", ""},
      {"3\r\nabc\r\n3\r\ndef\r\n0\r\n\r\n", "abcdef"},
      {"A\r\n0123456789\r\n0\r\n\r\n", "0123456789"},
      {"a;name=value\r\n0123456789\r\n0\r\n\r\n", "0123456789"},  // an extension
      {"2 \r\nxy\r\n0\r\nX-Trailer: 1\r\nX-Other: 2\r\n\r\n", "xy"},  // trailers
      {"1\r\n\r\r\n1\r\n\n\r\n0\r\n\r\n", "\r\n"},  // line breaks as data
  };
  for (const auto& row : rows) {
    for (std::size_t cut : {1u, 2u, 3u, 7u, 1000u}) {
      for (std::size_t room : {1u, 4u, 64u}) {
        const Decoded d = decode(row.wire + "GET / HTTP/1.1\r\n", cut, room);
        EXPECT_EQ(d.status, ChunkedDecoder::Status::Done) << row.wire << " cut " << cut;
        EXPECT_EQ(d.body, row.body) << row.wire << " cut " << cut << " room " << room;
        EXPECT_EQ(d.rest, "GET / HTTP/1.1\r\n") << row.wire << " cut " << cut;
      }
    }
  }
}

TEST(ChunkedDecoder, RefusesBrokenFraming) {
  for (const std::string wire : {
           "x\r\n",                    // not a size
           "-1\r\n",                   // not a size
           "5\nhello\r\n0\r\n\r\n",    // bare line feed after the size
           "5\r\nhelloX\r\n",          // more data than the size
           "5\r\nhel\r\n0\r\n\r\n",    // less (the line break lands inside the data)
           "1000000000000000\r\n",     // a size of 2^60
           "1;a\nb\r\n",               // line feed inside an extension
           "0\r\nX: a\nb\r\n\r\n",     // line feed inside a trailer
           "0\r\n\r\r",                // not the final line break
       }) {
    for (std::size_t cut : {1u, 1000u}) {
      EXPECT_EQ(decode(wire, cut, 64).status, ChunkedDecoder::Status::Bad) << wire << " cut " << cut;
    }
  }
  // Not yet ended is not an error.
  EXPECT_EQ(decode("5\r\nhel", 1000, 64).status, ChunkedDecoder::Status::More);
  // An endless extension or trailer is cut off.
  EXPECT_EQ(decode("1;" + std::string(5000, 'e'), 1000, 64).status, ChunkedDecoder::Status::Bad);
  std::string trailers = "0\r\n";
  for (int i = 0; i < 2000; ++i) trailers += "X-T: aaaaaaaa\r\n";
  EXPECT_EQ(decode(trailers, 1000, 64).status, ChunkedDecoder::Status::Bad);
}

TEST(HeaderValues, ALocationIsAlwaysAPathOfThisOrigin) {
  const struct {
    std::string decoded, location;
  } rows[] = {
      {"/src/main.js", "/src/main.js"},
      {"/a b/", "/a%20b/"},
      {"/x\r\nSet-Cookie: a=b/", "/x%0D%0ASet-Cookie%3A%20a=b/"},
      {"/\\evil.example/", "/%5Cevil.example/"},
      {"javascript:alert(1)/", "javascript%3Aalert(1)/"},
      {"/caf\xc3\xa9/", "/caf%C3%A9/"},
      {"/100%/", "/100%25/"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(http::encodeForLocation(row.decoded, false), row.location) << row.decoded;
    EXPECT_TRUE(http::safeHeaderValue(http::encodeForLocation(row.decoded, false)));
  }
  // A query is sent as it came: its escapes stay, anything else unsafe is escaped.
  EXPECT_EQ(http::encodeForLocation("a=%0D%0A&b=\\x", true), "a=%0D%0A&b=%5Cx");
}

TEST(HeaderValues, ControlCharactersAndBackslashesAreUnsafe) {
  for (const std::string bad : {std::string("a\rb"), std::string("a\nb"), std::string("a\\b"), std::string("a\0b", 3), std::string("a\tb"), std::string("a\x7f")}) {
    EXPECT_FALSE(http::safeHeaderValue(bad)) << bad;
  }
  EXPECT_TRUE(http::safeHeaderValue("default-src 'self'; img-src 'self' blob: data:"));
  EXPECT_TRUE(http::safeHeaderValue("caf\xc3\xa9"));
}

TEST(ContentPolicy, HashesAreStandardSha256InBase64) {
  auto b64 = [](std::string_view text) {
    const auto d = sha256(text);
    return base64(d.data(), d.size());
  };
  EXPECT_EQ(b64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(b64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  // Across the block edges of the padding (55, 56 and 64 bytes).
  EXPECT_EQ(b64(std::string(55, 'a')), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg=");
  EXPECT_EQ(b64(std::string(56, 'a')), "s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o=");
  EXPECT_EQ(b64(std::string(64, 'a')), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs=");
}

TEST(ContentPolicy, AllowsThePagesOwnInlineBlocksByHashAndNothingElseInline) {
  const std::string page =
      "<!doctype html><head><script type=\"importmap\">{\"imports\":{}}</script>\n"
      "<STYLE>body{margin:0}</STYLE><script>boot()</script>\n"
      "<script defer src=\"/a.js\"></script><script type=\"module\" src=\"/m.js\"></script>"
      "<scripts>not a tag of ours</scripts></head>";
  const auto scripts = inlineBlocks(page, "script");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], "{\"imports\":{}}");
  EXPECT_EQ(scripts[1], "boot()");
  ASSERT_EQ(inlineBlocks(page, "style").size(), 1u);

  const std::string csp = contentSecurityPolicy(page);
  auto hash = [](std::string_view text) {
    const auto d = sha256(text);
    return "'sha256-" + base64(d.data(), d.size()) + "'";
  };
  const std::string scriptSrc = csp.substr(csp.find("script-src"), csp.find(';', csp.find("script-src")) - csp.find("script-src"));
  EXPECT_EQ(scriptSrc, "script-src 'self' " + hash("{\"imports\":{}}") + " " + hash("boot()"));
  EXPECT_NE(csp.find("style-src 'self' " + hash("body{margin:0}") + ";"), std::string::npos) << csp;
  EXPECT_EQ(csp.find("unsafe"), std::string::npos);
  EXPECT_TRUE(http::safeHeaderValue(csp));
  // A page without inline blocks allows only files of its own origin.
  EXPECT_NE(contentSecurityPolicy("<p>").find("script-src 'self';"), std::string::npos);
}

}  // namespace
}  // namespace vaelmoor
