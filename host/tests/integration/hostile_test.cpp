// The executable against hostile local programs: floods of slow or idle connections, endless
// request heads, large saves. The host must keep answering and keep its memory small.

#include <gtest/gtest.h>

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

// The peak resident memory of a process so far, in MiB (VmHWM).
double peakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return -1;
}

std::string hostHeader(const Host& host) {
  return "Host: 127.0.0.1:" + std::to_string(host.port()) + "\r\n";
}

TEST(Flood, SlowAndIdleConnectionsNeverTakeTheHostOffline) {
  Host host;
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 200; ++i) {
    flood.push_back(std::make_unique<RawConnection>(host.port()));
    flood.back()->send("GET /__version HTTP/1.1\r\n" + hostHeader(host));  // never finished
    flood.push_back(std::make_unique<RawConnection>(host.port()));       // never sends
  }
  for (int round = 0; round < 2; ++round) {
    for (auto& c : flood) c->send("X-Slow: a\r\n");
    for (int i = 0; i < 20; ++i) {
      const auto start = Clock::now();
      auto res = host.client()->Get("/__version");
      ASSERT_TRUE(res) << "round " << round << ", request " << i << ": " << httplib::to_string(res.error());
      EXPECT_EQ(res->status, 200);
      EXPECT_LT(Clock::now() - start, 500ms) << "round " << round << ", request " << i;
    }
  }
  // The page's own heartbeat gets through as well.
  auto res = host.client()->Post("/__heartbeat");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
}

TEST(Flood, EndlessRequestHeadsAreCutOffAndLeaveNoMemoryBehind) {
  Host host;
  std::vector<std::thread> senders;
  for (int i = 0; i < 4; ++i) {
    senders.emplace_back([&] {
      RawConnection c(host.port());
      c.send("GET /__version HTTP/1.1\r\n" + hostHeader(host));
      std::string lines;
      for (int n = 0; n < 2000; ++n) lines += "X-More-" + std::to_string(n) + ": aaaaaaaaaaaaaaaa\r\n";
      // 64 MiB in all unless the host stops listening first.
      for (int n = 0; n < 1000 && !c.closedByServer(0ms); ++n) c.send(lines);
      const std::string reply = c.readResponse(2s);
      EXPECT_EQ(statusOf(reply), 431) << reply.substr(0, 100);
    });
  }
  for (auto& t : senders) t.join();
  EXPECT_LT(peakMiB(host.process().pid()), 32.0);
  auto res = host.client()->Get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(BigSaves, AreNeverHeldWholeInMemory) {
  Host host;
  std::string body = "{\"characters\":[\"";
  const std::string tail = "\"],\"treasureVault\":[]}";
  body += std::string((32u << 20) - body.size() - tail.size(), 'a') + tail;
  std::vector<std::thread> writers;
  for (int i = 0; i < 3; ++i) {
    writers.emplace_back([&] {
      auto res = host.client()->Post("/__app_save", body, "application/json");
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 200);
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(std::filesystem::file_size(host.savePath()), body.size());
  // Three bodies of 32 MiB held at once would be 96 MiB.
  EXPECT_LT(peakMiB(host.process().pid()), 32.0);
}

}  // namespace
}  // namespace vaelmoor::test
