// The executable's connection handling against hostile local programs and pages: trickling
// uploads beside the page, replies nobody reads, header injection through the address, the
// headers of every kind of reply, and bodies sent in chunks.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "host_process.h"
#include "raw_http.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kEmptySave = "{\"characters\":[],\"treasureVault\":[]}";

double peakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return -1;
}

std::string hostLine(const Host& host) {
  return "Host: 127.0.0.1:" + std::to_string(host.port()) + "\r\n";
}

// `count` connections that send `opening`, then `drip` once a second, and are opened again
// whenever the host closes one: the pressure never lets up.
class Attack {
 public:
  Attack(int port, int count, std::string opening, std::string drip)
      : port_(port), opening_(std::move(opening)), drip_(std::move(drip)), fds_(count, -1) {
    for (int& fd : fds_) open(fd);
    thread_ = std::thread([this] { run(); });
  }
  ~Attack() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  int reopened() const { return reopened_; }

 private:
  void open(int& fd) {
    fd = connectTo(port_);
    if (fd >= 0) ::send(fd, opening_.data(), opening_.size(), MSG_NOSIGNAL);
  }
  void run() {
    auto nextDrip = Clock::now() + 1s;
    while (!stop_) {
      std::this_thread::sleep_for(50ms);
      const bool drip = Clock::now() >= nextDrip;
      if (drip) nextDrip += 1s;
      for (int& fd : fds_) {
        char buf[4096];
        const ssize_t n = fd < 0 ? 0 : ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (fd < 0 || n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          if (fd >= 0) ::close(fd);
          open(fd);
          ++reopened_;
        } else if (drip) {
          ::send(fd, drip_.data(), drip_.size(), MSG_NOSIGNAL);
        }
      }
    }
  }

  int port_;
  std::string opening_, drip_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::thread thread_;
};

// The files a page load asks for: the boot page, then the scripts and styles of the tree.
std::vector<std::string> pageFiles() {
  std::vector<std::string> out{"/"};
  const std::filesystem::path root = VAELMOOR_WEB_DIR;
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".js" || ext == ".css")) {
      found.push_back("/" + std::filesystem::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(found.begin(), found.end());
  found.resize(std::min<std::size_t>(found.size(), 60));
  out.insert(out.end(), found.begin(), found.end());
  return out;
}

// One page load the way a browser makes it: six connections opened at once (each is on the
// host's books a moment before its first request comes), kept alive; a request that finds a
// reused connection closed is sent once more on a new one, as browsers do; a request that
// fails on a new connection is lost. Ends with the page's save. Returns the requests lost.
int loadPage(const Host& host, const std::vector<std::string>& files) {
  std::atomic<int> lost{0};
  std::vector<std::thread> sockets;
  for (int k = 0; k < 6; ++k) {
    sockets.emplace_back([&, k] {
      auto c = std::make_unique<RawConnection>(host.port());
      std::this_thread::sleep_for(20ms);
      bool reused = false;
      auto ask = [&](const std::string& request) {
        for (int attempt = 0; attempt < 2; ++attempt) {
          c->send(request);
          const std::string reply = c->readResponse(5s);
          if (statusOf(reply) == 200) {
            reused = true;
            return true;
          }
          const bool retry = reused && reply.empty();
          c = std::make_unique<RawConnection>(host.port());
          reused = false;
          if (!retry) return false;
        }
        return false;
      };
      for (std::size_t i = static_cast<std::size_t>(k); i < files.size(); i += 6) {
        if (!ask("GET " + files[i] + " HTTP/1.1\r\n" + hostLine(host) + "\r\n")) ++lost;
      }
      if (k == 0) {
        const std::string save = "POST /__app_save HTTP/1.1\r\n" + hostLine(host) +
                                 "Origin: http://127.0.0.1:" + std::to_string(host.port()) +
                                 "\r\nContent-Length: " + std::to_string(kEmptySave.size()) +
                                 "\r\n\r\n" + kEmptySave;
        if (!ask(save)) ++lost;
      }
    });
  }
  for (auto& t : sockets) t.join();
  return lost;
}

TEST(Crowd, TricklingUploadsNeverKeepThePageOut) {
  Host host;
  // As many uploads as the host keeps connections, each a byte a second.
  Attack uploads(host.port(), 128,
                 "POST /__app_save HTTP/1.1\r\n" + hostLine(host) +
                     "Content-Length: 1000000\r\n\r\n{\"characters\":[",
                 " ");
  std::this_thread::sleep_for(1s);
  const auto files = pageFiles();
  ASSERT_GT(files.size(), 20u);
  // Spread over the moment the uploads are cut off for their rate and come back.
  for (int load = 0; load < 10; ++load) {
    EXPECT_EQ(loadPage(host, files), 0) << "page load " << load;
    std::this_thread::sleep_for(400ms);
  }
  // The uploads were cut off (too slow, or to make room) and came back, again and again.
  EXPECT_GT(uploads.reopened(), 128);
  EXPECT_EQ(std::filesystem::file_size(host.savePath()), kEmptySave.size());
}

TEST(Crowd, AStalledUploadIsAnsweredBeforeItIsClosed) {
  Host host;
  RawConnection c(host.port());
  const auto start = Clock::now();
  c.send("POST /__app_save HTTP/1.1\r\n" + hostLine(host) +
         "Content-Length: 5000\r\n\r\n{\"characters\":[");
  const std::string reply = c.readResponse(10s);
  EXPECT_EQ(statusOf(reply), 408) << reply;
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"The request body came too slowly.\"}\n");
  EXPECT_EQ(headerOf(reply, "Connection"), "close");
  EXPECT_LT(Clock::now() - start, 6s);
  EXPECT_TRUE(c.closedByServer(3s));
  EXPECT_FALSE(std::filesystem::exists(host.savePath()));
}

TEST(Crowd, TheGraceReadAfterARefusedHeadEndsHoweverFastTheClientSends) {
  Host host;
  const int fd = connectTo(host.port());
  ASSERT_GE(fd, 0);
  const std::string head = "GET /__version HTTP/1.1\r\n" + hostLine(host) + "X-Big: " +
                           std::string(20000, 'a') + "\r\n\r\n";
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  const std::string more(1 << 20, 'b');
  std::uint64_t sent = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < 10s) {
    const ssize_t n = ::send(fd, more.data(), more.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  EXPECT_LT(Clock::now() - start, 2s);
  // What the kernel buffers on both sides, not what the host read on and on.
  EXPECT_LT(sent, 32u << 20);
}

TEST(Memory, RepliesNobodyReadsAreNotHeldWhole) {
  Host host;
  std::string body = "{\"characters\":[\"";
  const std::string tail = "\"],\"treasureVault\":[]}";
  body += std::string((32u << 20) - body.size() - tail.size(), 'a') + tail;
  auto res = host.client()->Post("/__app_save", body, "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 128; ++i) {
    readers.push_back(std::make_unique<RawConnection>(host.port()));
    readers.back()->send("GET /__app_save HTTP/1.1\r\n" + hostLine(host) + "\r\n");
  }
  std::this_thread::sleep_for(2s);
  EXPECT_LT(peakMiB(host.process().pid()), 64.0);
  // They hold every connection the host keeps, yet the page gets in.
  const auto start = Clock::now();
  auto version = host.client()->Get("/__version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);
  EXPECT_LT(Clock::now() - start, 1s);
  // The others still get the whole file when they read.
  const std::string reply = readers.back()->readResponse(10s);
  EXPECT_EQ(statusOf(reply), 200);
  EXPECT_EQ(bodyOf(reply), body);
}

// Every header line of a reply: name, colon, a value without a control character.
void expectCleanHead(const std::string& reply, const std::string& what) {
  const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
  std::size_t pos = head.find("\r\n");
  ASSERT_NE(pos, std::string::npos) << what;
  while (pos < head.size()) {
    const std::size_t next = std::min(head.find("\r\n", pos + 2), head.size());
    const std::string line = head.substr(pos + 2, next - pos - 2);
    EXPECT_NE(line.find(": "), std::string::npos) << what << ": " << line;
    for (unsigned char c : line) {
      EXPECT_TRUE(c >= 0x20 && c != 0x7f) << what << ": control character in " << line;
    }
    pos = next;
  }
}

// What a link or an <img> on any page can make the host answer.
TEST(Injection, NoAddressCanSetACookieOrLeaveTheOrigin) {
  Host host;
  const std::string targets[] = {
      "/x%0D%0ASet-Cookie:%20a=b//",
      "/x%0ASet-Cookie:%20a=b/../",
      "/%5Cevil.example//",
      "/%5C%5Cevil.example/",
      "/%2F%2Fevil.example//",
      "/assets//?a=%0D%0ASet-Cookie:%20b=c",
      "/assets//?\\\\evil.example",
      "/index.html?%0D%0ASet-Cookie:%20d=e",
      "/src/%09x//",
      "/x%7F//",
  };
  for (const auto& target : targets) {
    const std::string reply = rawExchange(
        host.port(), "GET " + target + " HTTP/1.1\r\n" + hostLine(host) + "Connection: close\r\n\r\n");
    ASSERT_NE(statusOf(reply), -1) << target;
    const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
    EXPECT_EQ(headerOf(reply, "Set-Cookie"), "") << target << "\n" << head;
    expectCleanHead(reply, target);
    const std::string location = headerOf(reply, "Location");
    if (statusOf(reply) == 301) {
      EXPECT_FALSE(location.empty()) << target;
      EXPECT_TRUE(location.starts_with("/") || location.starts_with(".")) << target << " -> " << location;
      EXPECT_FALSE(location.starts_with("//")) << target << " -> " << location;
      EXPECT_EQ(location.find('\\'), std::string::npos) << target << " -> " << location;
      EXPECT_EQ(location.find(':'), std::string::npos) << target << " -> " << location;
    }
  }
}

TEST(Headers, EveryKindOfReplyForbidsFramingAndForeignCode) {
  Host host;
  const struct {
    std::string request;
    int status;
  } rows[] = {
      {"GET / HTTP/1.1", 200},
      {"GET /src/main.js HTTP/1.1", 200},
      {"GET /__version HTTP/1.1", 200},
      {"GET /src HTTP/1.1", 301},
      {"GET /no-such-file.js HTTP/1.1", 404},
      {"POST /__version HTTP/1.1", 405},
      {"HEAD /styles.css HTTP/1.1", 200},
  };
  for (const auto& row : rows) {
    const std::string reply = rawExchange(
        host.port(), row.request + "\r\n" + hostLine(host) + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(reply), row.status) << row.request;
    expectCleanHead(reply, row.request);
    const std::string csp = headerOf(reply, "Content-Security-Policy");
    for (const char* part : {"default-src 'self'", "script-src 'self'", "style-src 'self'",
                             "font-src 'self'", "img-src 'self'", "connect-src 'self'",
                             "frame-ancestors 'none'", "object-src 'none'", "base-uri 'none'"}) {
      EXPECT_NE(csp.find(part), std::string::npos) << row.request << " lacks " << part;
    }
    EXPECT_EQ(csp.find("unsafe-inline"), std::string::npos) << row.request;
    EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos) << row.request;
    EXPECT_EQ(headerOf(reply, "X-Frame-Options"), "DENY") << row.request;
  }
  // The page's inline scripts and its import map are allowed by hash, one each at least.
  const std::string page = rawExchange(host.port(), "GET / HTTP/1.1\r\n" + hostLine(host) + "\r\n");
  const std::string csp = headerOf(page, "Content-Security-Policy");
  const std::string scripts = csp.substr(csp.find("script-src"), csp.find(';', csp.find("script-src")) - csp.find("script-src"));
  std::size_t hashes = 0;
  for (std::size_t at = scripts.find("'sha256-"); at != std::string::npos; at = scripts.find("'sha256-", at + 1)) ++hashes;
  std::size_t inlineScripts = 0;
  const std::string html = bodyOf(page);
  for (std::size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) {
    const std::string tag = html.substr(at, html.find('>', at) - at);
    if (tag.find("src=") == std::string::npos) ++inlineScripts;
  }
  EXPECT_GT(inlineScripts, 0u);
  EXPECT_EQ(hashes, inlineScripts);
}

TEST(Headers, TwoHostHeadersAreRefused) {
  Host host;
  const std::string reply = rawExchange(
      host.port(), "GET /__version HTTP/1.1\r\n" + hostLine(host) + hostLine(host) + "\r\n");
  EXPECT_EQ(statusOf(reply), 400);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"Bad request.\"}\n");
}

TEST(Headers, AnotherPageCannotReadTheBackups) {
  Host host;
  const std::string port = std::to_string(host.port());
  for (const std::string target : {"/__backups", "/__backup?name=x"}) {
    for (const std::string origin : {std::string("http://evil.example"), "http://localhost:" + port, std::string("null")}) {
      const std::string reply = rawExchange(
          host.port(), "GET " + target + " HTTP/1.1\r\n" + hostLine(host) + "Origin: " + origin + "\r\n\r\n");
      EXPECT_EQ(statusOf(reply), 403) << target << " from " << origin;
      EXPECT_EQ(bodyOf(reply), "{\"error\":\"Cross-origin reads are not allowed.\"}\n");
    }
    // The page itself, with or without its Origin.
    const std::string own = rawExchange(
        host.port(), "GET /__backups HTTP/1.1\r\n" + hostLine(host) + "Origin: http://127.0.0.1:" + port + "\r\n\r\n");
    EXPECT_EQ(statusOf(own), 200);
  }
}

std::string inOneByteChunks(const std::string& body) {
  std::string out;
  for (char c : body) out += std::string("1\r\n") + c + "\r\n";
  return out + "0\r\n\r\n";
}

TEST(Chunks, AnswerAsTheSameBodyWithALengthDoes) {
  Host host;
  const std::string exportBody =
      "{\"kind\":\"character\",\"characterName\":\"Maelis\",\"totalLevel\":3,\"content\":\"{}\"}";
  const struct {
    std::string path, body;
  } rows[] = {
      {"/__app_save", kEmptySave},
      {"/__app_save", "[1,2]"},
      {"/__app_save", "{\"characters\":[]}"},
      {"/__app_save", ""},
      {"/__export", exportBody},
      {"/__export", "{\"kind\":\"scroll\",\"content\":\"{}\"}"},
      {"/__export", "not json"},
  };
  for (const auto& row : rows) {
    const std::string head = "POST " + row.path + " HTTP/1.1\r\n" + hostLine(host);
    const std::string byLength = rawExchange(
        host.port(), head + "Content-Length: " + std::to_string(row.body.size()) + "\r\n\r\n" + row.body);
    const std::string byChunks = rawExchange(
        host.port(), head + "Transfer-Encoding: chunked\r\n\r\n" + inOneByteChunks(row.body));
    EXPECT_NE(statusOf(byLength), -1) << row.body;
    EXPECT_EQ(statusOf(byChunks), statusOf(byLength)) << row.path << " " << row.body;
    // A save's reply tells when its file was written: the two writes differ only there.
    const auto timeless = [](std::string body) {
      const auto at = body.find("\"modified\":");
      if (at != std::string::npos) body.erase(at, body.find(',', at) + 1 - at);
      return body;
    };
    EXPECT_EQ(timeless(bodyOf(byChunks)), timeless(bodyOf(byLength))) << row.path << " " << row.body;
  }
  // A chunked save over the limit is refused like a declared one.
  RawConnection c(host.port());
  c.send("POST /__app_save HTTP/1.1\r\n" + hostLine(host) + "Transfer-Encoding: chunked\r\n\r\n");
  const std::string piece(1 << 20, ' ');
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
  for (int i = 0; i < 33 && !c.closedByServer(0ms); ++i) c.send(size + piece + "\r\n");
  const std::string reply = c.readResponse(5s);
  EXPECT_EQ(statusOf(reply), 413);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"The save is too large (over 32 MiB).\"}\n");
  EXPECT_EQ(std::filesystem::file_size(host.savePath()), kEmptySave.size());
}

}  // namespace
}  // namespace vaelmoor::test
