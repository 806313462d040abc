// The shutdown beacon with its real 5 s delay. (The watchdog's 90 s rule is driven with
// short durations in the unit tests.)

#include <gtest/gtest.h>

#include <thread>

#include "host_process.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void post(Host& host, const char* path) {
  auto res = host.client()->Post(path);
  ASSERT_TRUE(res) << path;
  EXPECT_EQ(res->status, 204) << path;
}

TEST(Shutdown, AHeartbeatWithinFiveSecondsKeepsTheHostButNotOneAfter) {
  Host host;
  post(host, "/__shutdown");
  std::this_thread::sleep_for(4s);
  post(host, "/__heartbeat");
  EXPECT_FALSE(host.process().wait(3s)) << "stopped although a heartbeat came 4 s after";

  const auto second = Clock::now();
  post(host, "/__shutdown");
  // No heartbeat: it stops 5 s later, so one sent at 6 s would come too late.
  const auto status = host.process().wait(6s);
  ASSERT_TRUE(status) << "still running 6 s after the shutdown request";
  EXPECT_EQ(*status, 0);
  EXPECT_GE(Clock::now() - second, 5s);
  httplib::Client late("127.0.0.1", host.port());
  late.set_connection_timeout(1, 0);
  EXPECT_FALSE(late.Post("/__heartbeat"));
}

TEST(Shutdown, TwoRequestsThreeSecondsApartStopFiveSecondsAfterTheSecond) {
  Host host;
  post(host, "/__shutdown");
  std::this_thread::sleep_for(3s);
  const auto second = Clock::now();
  post(host, "/__shutdown");
  EXPECT_FALSE(host.process().wait(3500ms)) << "stopped 5 s after the first request";
  const auto status = host.process().wait(3s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0);
  EXPECT_GE(Clock::now() - second, 5s);
}

// Another page on this computer can make the browser send a GET (an image, a link), never
// a POST with our origin: such a GET neither stops the host nor keeps it alive.
TEST(Shutdown, AGetFromAnotherPageCannotStopTheHost) {
  Host host;
  for (const char* path : {"/__shutdown", "/__heartbeat"}) {
    auto res = host.client()->Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 405) << path;
    EXPECT_EQ(res->body, "{\"error\":\"Method not allowed.\"}\n") << path;
  }
  EXPECT_FALSE(host.process().wait(6s)) << "stopped by a GET";
}

}  // namespace
}  // namespace vaelmoor::test
