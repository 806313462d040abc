// The HTTP service in-process, over a small tree of our own (tests/www): the static file
// server and the way request bodies are framed. Each test gets its own ephemeral port.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "app.h"
#include "raw_http.h"
#include "routes.h"
#include "static_tree.h"
#include "temp_dir.h"

namespace vaelmoor {
// Declared outside the unnamed namespace, because a function declared in there would be local to
// this file and could not be defined in another one.
std::span<const EmbeddedFile> testTree();

namespace {

using namespace std::chrono_literals;
using test::bodyOf;
using test::headerOf;
using test::rawExchange;
using test::statusOf;

// Runs a real server on its own thread for each test. Derived fixtures change its limits by
// overriding limits(), which takes effect because SetUp calls it and not the constructor.
class Service : public ::testing::Test {
 protected:
  virtual http::Limits limits() { return serverLimits(); }

  void SetUp() override {
    server = std::make_unique<http::Server>(limits());
    // Port 0 lets the system choose a free one. The number is known only after bind, and Routes
    // needs it, so the routes are created third.
    ASSERT_TRUE(server->bind(0));
    port = server->port();
    routes = std::make_unique<Routes>(app, tree, port);
    // The thread uses the server and the routes, so both must exist before it starts. The loop
    // then waits until the server is really running, so that no test sends a request too early.
    serving = std::thread([this] { server->run(*routes); });
    while (!server->running()) std::this_thread::sleep_for(1ms);
  }
  // The server is stopped and its thread joined before the app is shut down and the members are
  // destroyed. Destroying a std::thread that was not joined would end the whole test program.
  void TearDown() override {
    server->stop();
    serving.join();
    quit(*app);
  }

  // Makes a new client, and so a new connection, for each call. The result converts to false when
  // no answer came, so callers assert on it before reading it.
  httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", port);
    return client.Get(path.c_str(), headers);
  }

  // The name must exist in the tree, as the lookup is dereferenced without a check.
  std::string fileBytes(std::string_view name) { return std::string(tree.file(name)->bytes); }

  std::string host() { return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n"; }

  // Members are built in this order and destroyed in reverse: the folder must come before the app,
  // which is given its path.
  test::TempDir dir;
  std::shared_ptr<App> app = newApp(dir.path());
  StaticTree tree{testTree()};
  std::unique_ptr<http::Server> server;
  std::unique_ptr<Routes> routes;
  int port = 0;
  std::thread serving;
};

struct StaticCase {
  std::string path;
  int status;
  std::string contentType;  // "" when not checked
  std::string location;     // "" when none is expected
  std::string file;         // tree file whose bytes make the body; "" when not checked
};

class StaticTreeRoutes : public Service, public ::testing::WithParamInterface<StaticCase> {};

TEST_P(StaticTreeRoutes, AnswersLikeAFileServer) {
  const StaticCase& c = GetParam();
  // The client does not follow redirects by default, so a 301 and its Location arrive here as they
  // were sent.
  auto res = get(c.path);
  ASSERT_TRUE(res) << c.path;
  EXPECT_EQ(res->status, c.status) << c.path;
  if (!c.contentType.empty()) EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
  // Compared in every case: a missing header reads as "", so this also catches a redirect that
  // nobody expected.
  EXPECT_EQ(res->get_header_value("Location"), c.location) << c.path;
  if (!c.file.empty()) EXPECT_EQ(res->body, fileBytes(c.file)) << c.path;
  if (c.status == 404) EXPECT_EQ(res->body, "404 page not found\n");
  EXPECT_FALSE(res->has_header("Last-Modified"));
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
}

// Redirects for index files and slashes are relative to the requested path. "./" sent for
// /docs/index.html leads to /docs/, "docs/" sent for /docs leads to the same place, and
// "../app.js" sent for /app.js/ leads to /app.js. The query is kept. Unclean paths get an absolute
// location instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticTreeRoutes,
    ::testing::Values(
        StaticCase{"/", 200, "text/html; charset=utf-8", "", "index.html"},
        StaticCase{"/index.html", 301, "", "./", ""},
        StaticCase{"/index.html?v=2", 301, "", "./?v=2", ""},
        StaticCase{"/docs/index.html", 301, "", "./", ""},
        StaticCase{"/docs/", 200, "text/html; charset=utf-8", "", "docs/index.html"},
        StaticCase{"/docs", 301, "", "docs/", ""},
        StaticCase{"/sub", 301, "", "sub/", ""},
        StaticCase{"/sub?x=1", 301, "", "sub/?x=1", ""},
        StaticCase{"/app.js/", 301, "", "../app.js", ""},
        StaticCase{"/app.js", 200, "text/javascript; charset=utf-8", "", "app.js"},
        StaticCase{"/style.css", 200, "text/css; charset=utf-8", "", "style.css"},
        StaticCase{"/sub/page.html", 200, "text/html; charset=utf-8", "", "sub/page.html"},
        StaticCase{"/sub/deep/file.txt", 200, "text/plain; charset=utf-8", "",
                   "sub/deep/file.txt"},
        StaticCase{"/notes", 200, "text/plain; charset=utf-8", "", "notes"},
        StaticCase{"/data.bin", 200, "application/octet-stream", "", "data.bin"},
        StaticCase{"/sub/odd%20name%20%26%20more.txt", 200, "text/plain; charset=utf-8", "",
                   "sub/odd name & more.txt"},
        // Unclean paths are sent to their clean form first.
        StaticCase{"/sub/../app.js", 301, "", "/app.js", ""},
        StaticCase{"//app.js", 301, "", "/app.js", ""},
        StaticCase{"/./sub/", 301, "", "/sub/", ""},
        StaticCase{"/missing.js", 404, "text/plain; charset=utf-8", "", ""},
        StaticCase{"/.hidden", 404, "", "", ""},
        StaticCase{"/__version/", 404, "", "", ""},
        StaticCase{"/__app_save/", 404, "", "", ""}));

TEST_F(Service, BinaryFilesAreEmbeddedByteForByte) {
  const std::string expected("\x00\x01\x02" "binary\xff\xfe\x00\"\\?\?=end", 20);
  EXPECT_EQ(fileBytes("data.bin"), expected);
}

TEST_F(Service, AFolderWithoutIndexIsListed) {
  auto res = get("/sub/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // Entries come sorted by name, and folders end in a slash. A name is written twice in two
  // encodings: in the link a space becomes %20 and the ampersand &amp;, while the visible text
  // needs only the &amp;.
  EXPECT_EQ(res->body,
            "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n"
            "<a href=\"deep/\">deep/</a>\n"
            "<a href=\"odd%20name%20&amp;%20more.txt\">odd name &amp; more.txt</a>\n"
            "<a href=\"page.html\">page.html</a>\n"
            "</pre>\n");
}

TEST_F(Service, HeadSendsTheHeadersOnlyAndNoCacheControl) {
  httplib::Client client("127.0.0.1", port);
  auto res = client.Head("/app.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "");
  // HEAD must announce the length that a GET would send, although the body stays empty.
  EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(fileBytes("app.js").size()));
  EXPECT_FALSE(res->has_header("Cache-Control"));
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(Service, NothingIsCompressedEvenWhenTheClientAsks) {
  // Only the arrival of an answer matters for this unclean path; the checks on encoding use the
  // second reply.
  auto res = get("/index.html/../", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(res);
  res = get("/", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->has_header("Content-Encoding"));
  EXPECT_EQ(res->body, fileBytes("index.html"));
}

// An empty contentRange means the header must be absent; an empty body is not compared.
struct RangeCase {
  std::string range;
  int status;
  std::string contentRange;
  std::string body;  // for single ranges
};

class Ranges : public Service, public ::testing::WithParamInterface<RangeCase> {};

// app.js is 47 bytes: export const greeting = "Well met, traveller";\n
TEST_P(Ranges, AreHonouredOnStaticFiles) {
  const RangeCase& c = GetParam();
  auto res = get("/app.js", {{"Range", c.range}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, c.status) << c.range;
  EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range;
  if (!c.body.empty()) EXPECT_EQ(res->body, c.body) << c.range;
}

// The last byte of the 47 has index 46. A suffix range counts from the end: "-2" starts at 47 - 2
// = 45. An end beyond the file is cut to 46, so 40-1000 gives seven bytes. A start at 47 matches
// nothing and gets 416 with the size, while the reversed 9-5 gets 416 without a Content-Range. Two
// full ranges add up to 94 bytes, more than the file, so it is sent once, whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranges,
    ::testing::Values(RangeCase{"bytes=0-5", 206, "bytes 0-5/47", "export"},
                      RangeCase{"bytes=7-11", 206, "bytes 7-11/47", "const"},
                      RangeCase{"bytes=-2", 206, "bytes 45-46/47", ";\n"},
                      RangeCase{"bytes=44-", 206, "bytes 44-46/47", "\";\n"},
                      RangeCase{"bytes=40-1000", 206, "bytes 40-46/47", "ller\";\n"},
                      RangeCase{"bytes=47-", 416, "bytes */47", "invalid range: failed to overlap\n"},
                      // Asking for more than the whole file sends the whole file.
                      RangeCase{"bytes=0-46,0-46", 200, "",
                                "export const greeting = \"Well met, traveller\";\n"},
                      RangeCase{"bytes=9-5", 416, "", ""}));

TEST_F(Service, SeveralRangesComeAsMultipartParts) {
  auto res = get("/app.js", {{"Range", "bytes=0-5,7-11"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  const std::string type = res->get_header_value("Content-Type");
  ASSERT_TRUE(type.starts_with("multipart/byteranges; boundary=")) << type;
  // The boundary is the server's choice, so it is taken from the header before the expected body
  // is put together. Each part starts with two dashes and the boundary, and two more dashes after
  // it mark the end.
  const std::string boundary = type.substr(type.find('=') + 1);
  EXPECT_EQ(res->body, "--" + boundary +
                           "\r\nContent-Range: bytes 0-5/47\r\nContent-Type: text/javascript; "
                           "charset=utf-8\r\n\r\nexport\r\n--" +
                           boundary +
                           "\r\nContent-Range: bytes 7-11/47\r\nContent-Type: text/javascript; "
                           "charset=utf-8\r\n\r\nconst\r\n--" +
                           boundary + "--\r\n");
}

TEST_F(Service, RangesAreIgnoredWithIfRangeAndOnJsonReplies) {
  // With If-Range present the range is dropped and the whole file is sent, so a client cannot join
  // parts of different contents.
  auto res = get("/app.js", {{"Range", "bytes=0-5"}, {"If-Range", "\"some-etag\""}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, fileBytes("app.js"));
  res = get("/__version", {{"Range", "bytes=0-5"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "{\"version\":\"2.9.91\"}\n");
}

// ---- request bodies: declared lengths and chunks within the limit are read ----

TEST_F(Service, EncodedBodiesAreRefusedUnread) {
  // The four bytes are not gzip data, but that is not looked at: the header alone leads to the
  // refusal. As the body is left unread, the connection has to close, or "abcd" would be taken for
  // the start of the next request.
  const std::string encoded = "POST /__export HTTP/1.1\r\n" + host() +
                              "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd";
  std::string reply = rawExchange(port, encoded);
  EXPECT_EQ(statusOf(reply), 400);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"Invalid export JSON.\"}\n");
  EXPECT_EQ(headerOf(reply, "Connection"), "close");
  // Two framings at once: one of them lies.
  reply = rawExchange(port, "POST /__app_save HTTP/1.1\r\n" + host() +
                                "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n");
  EXPECT_EQ(statusOf(reply), 400);
  EXPECT_EQ(headerOf(reply, "Connection"), "close");
  // Neither refusal may have created a save.
  EXPECT_FALSE(std::filesystem::exists(app->savePath));
}

TEST_F(Service, ABodyDeclaredOverTheLimitIsRefusedAtOnce) {
  const auto start = Clock::now();
  // The server reads such a body to its end (to stay in step with the client) but keeps none.
  test::RawConnection connection(port);
  // The limit is 32 * 1024 * 1024 = 33554432 bytes, so this body is one byte too long. All of it
  // is really sent.
  connection.send("POST /__app_save HTTP/1.1\r\n" + host() + "Content-Length: 33554433\r\n\r\n" +
                  std::string(33554433, ' '));
  const std::string reply = connection.readResponse();
  EXPECT_EQ(statusOf(reply), 413);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"The save is too large (over 32 MiB).\"}\n");
  // A second request on the same connection gets its proper answer only if every byte of the first
  // body was consumed.
  connection.send("GET /__version HTTP/1.1\r\n" + host() + "\r\n");
  EXPECT_EQ(bodyOf(connection.readResponse()), "{\"version\":\"2.9.91\"}\n");
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_FALSE(std::filesystem::exists(app->savePath));
}

TEST_F(Service, AClientWaitingForContinueGetsTheRefusalInstead) {
  // Only the head is sent, as a client does that waits for permission. The refusal has to be based
  // on the declared length, since no body byte will follow.
  const std::string reply = rawExchange(port, "POST /__export HTTP/1.1\r\n" + host() +
                                                  "Content-Length: 40000000\r\n"
                                                  "Expect: 100-continue\r\n\r\n");
  EXPECT_EQ(statusOf(reply), 400) << reply;
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"Invalid export JSON.\"}\n");
  // An interim "100 Continue" would invite the client to upload 40 million bytes for nothing.
  EXPECT_EQ(reply.find("100 Continue"), std::string::npos);
}

TEST_F(Service, UnparseableLengthsAreRefused) {
  // Signs, letters and hex are refused, and so is a row of digits too large for 64 bits. No body
  // is sent, so a server that tried to read one would hang here.
  for (const char* length : {"abc", "-1", "+5", "0x10", "99999999999999999999999"}) {
    const std::string reply = rawExchange(
        port, "POST /__app_save HTTP/1.1\r\n" + host() + "Content-Length: " + length + "\r\n\r\n");
    EXPECT_EQ(statusOf(reply), 400) << length;
    EXPECT_EQ(bodyOf(reply), "{\"error\":\"Invalid save JSON.\"}\n") << length;
  }
}

TEST_F(Service, APostWithoutLengthHasAnEmptyBodyAndIsNotWaitedFor) {
  const auto start = Clock::now();
  const std::string reply =
      rawExchange(port, "POST /__heartbeat HTTP/1.1\r\n" + host() + "\r\n");
  EXPECT_EQ(statusOf(reply), 204);
  // A 204 has no body, and the header must not claim one.
  EXPECT_FALSE(reply.find("Content-Length") != std::string::npos);
  EXPECT_LT(Clock::now() - start, 1s);  // not read until the peer closes
  // Shows that the heartbeat reached the app and was not merely answered.
  EXPECT_TRUE(app->lastSeen);
}

TEST_F(Service, ABodyOnAKeptAliveConnectionIsNotReadAsTheNextRequest) {
  test::RawConnection connection(port);
  // The body is exactly 15 bytes and looks like a request line. If it were left on the connection,
  // the next answer would belong to it and not to the version request.
  connection.send("POST /__heartbeat HTTP/1.1\r\n" + host() +
                  "Content-Length: 15\r\n\r\nGET / HTTP/1.1\n");
  EXPECT_EQ(statusOf(connection.readResponse()), 204);
  connection.send("GET /__version HTTP/1.1\r\n" + host() + "\r\n");
  const std::string second = connection.readResponse();
  EXPECT_EQ(statusOf(second), 200) << second;
  EXPECT_EQ(bodyOf(second), "{\"version\":\"2.9.91\"}\n");
}

TEST_F(Service, ABodyOnAGetClosesTheConnectionAfterTheAnswer) {
  const std::string reply = rawExchange(
      port, "GET /__version HTTP/1.1\r\n" + host() + "Content-Length: 3\r\n\r\nabc");
  // The request is still answered normally; only reuse of the connection is given up, which is why
  // the Keep-Alive header must be absent as well.
  EXPECT_EQ(statusOf(reply), 200);
  EXPECT_EQ(headerOf(reply, "Connection"), "close");
  EXPECT_EQ(headerOf(reply, "Keep-Alive"), "");
}

TEST_F(Service, AnOverlongRangeHeaderDoesNotCrashTheServer) {
  // Grows in steps of four characters to 8001, which makes 1999 ranges in one header.
  std::string range = "bytes=0-1";
  while (range.size() < 8000) range += ",0-1";
  // Any answer will do here, so its status is not checked. The request after it shows that the
  // server is still alive.
  auto res = get("/app.js", {{"Range", range}});
  ASSERT_TRUE(res);
  res = get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(Service, TheServersOwnErrorsAreJsonSentences) {
  // The method is unknown, so the request is refused by the server and does not get a route's
  // answer. Such replies must have the same JSON form and the same nosniff header.
  const std::string reply = rawExchange(port, "BREW /pot HTTP/1.1\r\n" + host() + "\r\n");
  EXPECT_EQ(statusOf(reply), 400);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"Bad request.\"}\n");
  EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
}

TEST_F(Service, AClientGoneInTheMiddleOfABodyLeavesNothingBehind) {
  // About 3 MiB of valid JSON that breaks off inside a string. The ten clients send a tenth more
  // each time, from some 314 KB up to nearly all of it, but 8 MiB are declared, so no body is ever
  // complete.
  const std::string part = "{\"characters\":[\"" + std::string(3u << 20, 'a');
  for (int i = 0; i < 10; ++i) {
    test::RawConnection connection(port);
    connection.send("POST /__app_save HTTP/1.1\r\n" + host() + "Content-Length: 8388608\r\n\r\n" +
                    part.substr(0, part.size() / 10 * (i + 1)));
  }
  // The server notices a closed connection in its own time, so this polls for up to 100 * 20 ms =
  // 2 s before the checks.
  for (int i = 0; i < 100 && (server->openConnections() > 0 || !std::filesystem::is_empty(dir.path())); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(server->openConnections(), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no save, no temporary file
  auto res = get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// ---- the request head: size and count limits ----

std::string fields(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "X-Field-" + std::to_string(i) + ": v\r\n";
  return out;
}

struct HeadCase {
  std::string name;
  std::string target;
  std::string extra;  // header lines after Host
  int status;
  std::string body;
};

// googletest finds this by argument-dependent lookup and prints the name. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class HeadLimits : public Service, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadLimits, AreAnsweredWithASentence) {
  const HeadCase& c = GetParam();
  test::RawConnection connection(port);
  connection.send("GET " + c.target + " HTTP/1.1\r\n" + host() + c.extra + "\r\n");
  const std::string reply = connection.readResponse();
  // The reply is cut to 200 characters to keep a failure message readable.
  EXPECT_EQ(statusOf(reply), c.status) << reply.substr(0, 200);
  EXPECT_EQ(bodyOf(reply), c.body);
  EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
  // After a refusal part of the head may still be unread, so the connection cannot be used again
  // and must really close, not just announce it.
  if (c.status != 200) {
    EXPECT_EQ(headerOf(reply, "Connection"), "close");
    EXPECT_TRUE(connection.closedByServer(2s));
  }
}

const std::string kVersionBody = "{\"version\":\"2.9.91\"}\n";

// The Host line counts as a field: 99 more make 100 and pass, 100 more make 101 and are refused. A
// line of 12000 characters fits the size limit and one of 17000 does not. With 60000 fields both
// limits are exceeded, and the answer shows that the size is reported. The lambda turns each name
// into part of the test's name, so names must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadLimits,
    ::testing::Values(
        HeadCase{"HundredFields", "/__version", fields(99), 200, kVersionBody},
        HeadCase{"TooManyFields", "/__version", fields(100), 431,
                 "{\"error\":\"Too many request headers.\"}\n"},
        HeadCase{"LongField", "/__version", "X-Long: " + std::string(12000, 'a') + "\r\n", 200,
                 kVersionBody},
        HeadCase{"HeadTooLarge", "/__version", "X-Long: " + std::string(17000, 'a') + "\r\n", 431,
                 "{\"error\":\"Request headers are too large.\"}\n"},
        // Endless header lines are cut off at the size limit, not kept.
        HeadCase{"EndlessLines", "/__version", fields(60000), 431,
                 "{\"error\":\"Request headers are too large.\"}\n"},
        HeadCase{"TargetTooLong", "/" + std::string(8200, 'a'), "", 414,
                 "{\"error\":\"Request URI too long.\"}\n"}),
    [](const auto& info) { return info.param.name; });

// ---- deadlines and the bound on connections, with short limits ----

class Tight : public Service {
 protected:
  // The three times differ clearly, 250, 400 and 700 ms, so the moment of closing tells which
  // limit was at work. The remaining limits are those of serverLimits().
  http::Limits limits() override {
    http::Limits l = serverLimits();
    l.headDeadline = 400ms;
    l.bodyDeadline = 700ms;
    l.idleTimeout = 250ms;
    l.maxConnections = 8;
    return l;
  }

  // Sends `first`, then `trickle` every 50 ms; the time until the server closed the
  // connection (-1: still open after 3 s). Any answer lands in `reply`.
  Clock::duration closedAfter(test::RawConnection& c, const std::string& first,
                              const std::string& trickle, std::string* reply = nullptr) {
    const auto start = Clock::now();
    c.send(first);
    while (Clock::now() - start < 3s) {
      // The wait for an answer, and the one for the close below, also serve as the pause between
      // two trickled pieces. Once an answer has come, it is kept and this wait is skipped.
      if (reply && reply->empty()) *reply = c.readResponse(50ms);
      if (c.closedByServer(50ms)) return Clock::now() - start;
      if (!trickle.empty()) c.send(trickle);
    }
    // A negative time fails the lower bounds that the callers check, so a connection left open
    // cannot pass for one closed quickly.
    return Clock::duration(-1);
  }
};

TEST_F(Tight, ARequestHeadHasOneDeadlineHoweverSlowlyItComes) {
  // The first round sends half a head and falls silent; the second keeps adding header lines. Both
  // must end at the same deadline, which shows that new bytes do not extend it.
  for (const std::string trickle : {"", "X-Slow: a\r\n"}) {
    test::RawConnection connection(port);
    std::string reply;
    const auto after = closedAfter(connection, "GET /__version HTTP/1.1\r\n" + host(), trickle, &reply);
    // The deadline is 400 ms. The lower bound allows for small timing differences, and the upper
    // one for a slow machine.
    EXPECT_GE(after, 350ms) << trickle;
    EXPECT_LT(after, 1500ms) << trickle;
    // An unfinished head gets no answer at all, only the close.
    EXPECT_EQ(reply, "") << trickle;
  }
}

TEST_F(Tight, AnIdleConnectionIsClosedAfterTheKeepAliveTime) {
  test::RawConnection connection(port);
  connection.send("GET /__version HTTP/1.1\r\n" + host() + "\r\n");
  EXPECT_EQ(bodyOf(connection.readResponse()), "{\"version\":\"2.9.91\"}\n");
  // The clock starts after the answer was read, slightly later than the server's own, so the lower
  // bound is 200 ms and not the full 250.
  const auto start = Clock::now();
  EXPECT_TRUE(connection.closedByServer(2s));
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_LT(Clock::now() - start, 1500ms);
}

TEST_F(Tight, ABodyTooSlowToArriveIsAnsweredAndDroppedAndNothingIsWritten) {
  test::RawConnection connection(port);
  std::string reply;
  // The trickled spaces are valid inside the open array, so the check of the save has no reason to
  // refuse the body and only the deadline can end it.
  const auto after = closedAfter(
      connection,
      "POST /__app_save HTTP/1.1\r\n" + host() + "Content-Length: 100000\r\n\r\n{\"characters\":[",
      " ", &reply);
  EXPECT_GE(after, 600ms);
  EXPECT_LT(after, 2500ms);
  EXPECT_EQ(statusOf(reply), 408) << reply;
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"The request body came too slowly.\"}\n");
  // The answer can arrive before the server has removed its temporary file, so it gets a moment to
  // do so.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no save, no temporary file
}

class Crowded : public Service {
 protected:
  // Only the number of connections is reduced. The times stay as usual, so a connection that
  // closes early here was closed to make room.
  http::Limits limits() override {
    http::Limits l = serverLimits();
    l.maxConnections = 8;
    return l;
  }
};

TEST_F(Crowded, AFreshConnectionOutlastsTricklingBodiesAndIdleOnes) {
  // The page's connection, open but its request not yet sent (a browser opens its sockets
  // ahead), beside uploads that trickle and connections idle after their answer.
  std::vector<std::unique_ptr<test::RawConnection>> others;
  // Five uploads, the page and the two idle connections below add up to 8, exactly the limit, so
  // the next client forces the server to choose.
  for (int i = 0; i < 5; ++i) {
    others.push_back(std::make_unique<test::RawConnection>(port));
    others.back()->send("POST /__app_save HTTP/1.1\r\n" + host() +
                        "Content-Length: 1000000\r\n\r\n{\"characters\":[");
  }
  test::RawConnection page(port);
  std::this_thread::sleep_for(300ms);  // the uploads are slow by now; the page's socket is newer
  for (int i = 0; i < 2; ++i) {
    others.push_back(std::make_unique<test::RawConnection>(port));
    others.back()->send("GET /data.bin HTTP/1.1\r\n" + host() + "\r\n");
  }
  // Each newcomer takes the place of a slow upload, never of the page's connection.
  for (int i = 0; i < 4; ++i) {
    const std::string reply =
        rawExchange(port, "GET /__version HTTP/1.1\r\n" + host() + "Connection: close\r\n\r\n");
    EXPECT_EQ(bodyOf(reply), "{\"version\":\"2.9.91\"}\n") << i;
  }
  // Still being open is not enough: the request that follows must also be answered on this same
  // connection.
  EXPECT_FALSE(page.closedByServer(50ms));
  page.send("GET /__version HTTP/1.1\r\n" + host() + "\r\n");
  EXPECT_EQ(bodyOf(page.readResponse()), "{\"version\":\"2.9.91\"}\n");
  // The oldest upload is the first that has to give way.
  EXPECT_TRUE(others[0]->closedByServer(500ms));
}

struct FloodCase {
  std::string name;
  std::string send;  // what each flood connection sends, then nothing more
  bool answered;     // the flood connection gets an answer (then waits, or lingers closed)
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class Floods : public Crowded, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(Floods, NeverStarveARealRequest) {
  // As many connections as the limit here, opened in turn.
  std::vector<std::unique_ptr<test::RawConnection>> flood;
  for (int i = 0; i < 8; ++i) {
    flood.push_back(std::make_unique<test::RawConnection>(port));
    std::string bytes = GetParam().send;
    // The port is not known when the table is built, so HOST stands for the header line. host()
    // ends with its own line break, which is why "HOSTContent-Length" in the table still becomes
    // two lines.
    if (auto at = bytes.find("HOST"); at != std::string::npos) bytes.replace(at, 4, host());
    flood.back()->send(bytes);
    // Reading the answer first makes sure the connection has reached its waiting state before the
    // next one opens.
    if (GetParam().answered) EXPECT_NE(statusOf(flood.back()->readResponse()), -1);
    // The pause gives the connections clearly different ages, so flood[0] is the oldest beyond
    // doubt.
    std::this_thread::sleep_for(20ms);
  }
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    const std::string reply =
        rawExchange(port, "GET /__version HTTP/1.1\r\n" + host() + "Connection: close\r\n\r\n");
    EXPECT_EQ(bodyOf(reply), "{\"version\":\"2.9.91\"}\n") << "round " << round;
    // The bound is short on purpose: a request that had to wait for some flood connection to time
    // out would miss it.
    EXPECT_LT(Clock::now() - start, 200ms) << "round " << round;
  }
  // Room was made by closing the connection that had been there longest.
  EXPECT_TRUE(flood[0]->closedByServer(500ms));
  // The newest connection must survive. The garbage case is left out because the server closes
  // those connections itself after its answer, whether or not room is needed.
  if (GetParam().name != "GarbageAnsweredAndLingering") EXPECT_FALSE(flood[7]->closedByServer(20ms));
  // Nine is the limit of 8 plus one, which leaves room for a connection that is just being
  // replaced.
  EXPECT_LE(server->openConnections(), 9u);
  // Drops the remaining clients at once; after a short wait, their unfinished uploads must have
  // left no files.
  flood.clear();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no save, no temporary file
}

// The four cases leave connections in different states: in the middle of the head, idle after a
// complete answer, closing after an error, and in the middle of a body. The garbage has no request
// line, yet it is answered, so its flag is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, Floods,
    ::testing::Values(
        FloodCase{"HeadsNeverFinished", "GET / HTTP/1.1\r\n", false},
        FloodCase{"IdleAfterAnAnswer", "GET /__version HTTP/1.1\r\nHOST\r\n", true},
        FloodCase{"GarbageAnsweredAndLingering", "X-Slow: a\r\n\r\n", true},
        FloodCase{"BodiesTrickling",
                  "POST /__app_save HTTP/1.1\r\nHOSTContent-Length: 1000000\r\n\r\n{\"characters\":[",
                  false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vaelmoor
