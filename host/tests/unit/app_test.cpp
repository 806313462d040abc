// The lifetime rules of the host, driven with short durations.

#include "app.h"

#include <gtest/gtest.h>

#include <thread>

#include "temp_dir.h"
#include "window/window.h"

namespace vaelmoor {
namespace {

using namespace std::chrono_literals;

TEST(NewApp, DerivesThePathsFromTheBaseDirectory) {
  const auto app = newApp("/opt/vaelmoor");
  EXPECT_EQ(app->savePath, std::filesystem::path("/opt/vaelmoor/Vaelmoor App Save.json"));
  EXPECT_EQ(app->savesDir, std::filesystem::path("/opt/vaelmoor/saves"));
  EXPECT_FALSE(app->lastSeen);
  EXPECT_FALSE(app->closeReq);
  EXPECT_FALSE(app->windowMode);
  EXPECT_FALSE(app->done.closed());
}

TEST(Quit, ClosesDoneOnceWhoeverCalls) {
  const auto app = newApp("/tmp");
  std::vector<std::thread> callers;
  // Eight threads race to quit the same app; all are joined before the result is checked.
  for (int i = 0; i < 8; ++i) callers.emplace_back([&] { quit(*app); });
  for (auto& t : callers) t.join();
  EXPECT_TRUE(app->done.closed());
  EXPECT_FALSE(app->done.close());  // already closed
}

// A watchdog with a 50 ms tick and a 250 ms stale limit, run on its own thread.
class Watchdog : public ::testing::Test {
 protected:
  std::shared_ptr<App> app = newApp("/tmp", Timings{50ms, 250ms, 5s});
  // Declared after app, because members are initialised in order and the thread uses app as soon
  // as it starts.
  std::thread task{[this] { watchdog(*app); }};
  void TearDown() override {
    // quit comes before join so that the thread has been told to end; in several tests nothing
    // else closes done.
    quit(*app);
    task.join();
  }
};

TEST_F(Watchdog, NeverEndsACopyThatNeverHadAHeartbeat) {
  // The wait spans twelve ticks and more than twice the stale limit.
  EXPECT_FALSE(app->done.waitFor(600ms));
}

TEST_F(Watchdog, EndsTheHostBetweenTheStaleLimitAndOneTickLater) {
  noteHeartbeat(*app);
  const auto start = Clock::now();
  // ASSERT stops the test here, since the elapsed time would mean nothing if done never closed.
  ASSERT_TRUE(app->done.waitFor(2s));
  const auto elapsed = Clock::now() - start;
  EXPECT_GT(elapsed, 250ms);
  EXPECT_LT(elapsed, 250ms + 50ms + 200ms);  // one tick, plus scheduling slack
}

TEST_F(Watchdog, KeepsTheHostWhileHeartbeatsArrive) {
  for (int i = 0; i < 10; ++i) {
    noteHeartbeat(*app);
    // Ten heartbeats 100 ms apart cover about a second, four times the stale limit, while each gap
    // stays well below 250 ms.
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_FALSE(app->done.closed());
}

TEST_F(Watchdog, IsOffInWindowMode) {
  // The watchdog is already running, so the mode is set first; there is no moment with a heartbeat
  // noted and window mode still off.
  app->windowMode = true;
  noteHeartbeat(*app);
  EXPECT_FALSE(app->done.waitFor(600ms));
}

// Shutdown requests with a 400 ms delay.
class Shutdown : public ::testing::Test {
 protected:
  // No watchdog thread runs in this fixture, and the 10 s and 90 s values lie far beyond every
  // wait in its tests; only the 400 ms matters.
  std::shared_ptr<App> app = newApp("/tmp", Timings{10s, 90s, 400ms});
  void TearDown() override { quit(*app); }
};

TEST_F(Shutdown, StopsAfterTheDelay) {
  // Taken before the request, so the time measured cannot come out shorter than the real delay.
  const auto start = Clock::now();
  requestShutdown(app);
  EXPECT_FALSE(app->done.waitFor(300ms));
  ASSERT_TRUE(app->done.waitFor(2s));
  EXPECT_GE(Clock::now() - start, 400ms);
}

TEST_F(Shutdown, AHeartbeatWithinTheDelayCancelsIt) {
  requestShutdown(app);
  std::this_thread::sleep_for(200ms);
  noteHeartbeat(*app);
  // Watches until about 1000 ms after the request, well past the 400 ms at which it would have
  // taken effect.
  EXPECT_FALSE(app->done.waitFor(800ms));
}

TEST_F(Shutdown, AHeartbeatAfterTheDelayComesTooLate) {
  requestShutdown(app);
  // 700 ms leaves the stop 300 ms of slack before the late heartbeat.
  std::this_thread::sleep_for(700ms);
  noteHeartbeat(*app);
  EXPECT_TRUE(app->done.closed());
}

TEST_F(Shutdown, ALaterRequestDecidesAndTheEarlierOneDoesNothing) {
  requestShutdown(app);
  std::this_thread::sleep_for(200ms);
  // Counted from the first request, the second comes at 200 ms, the first delay runs out at 400 ms
  // and the second at 600 ms. The 300 ms wait below ends near 500 ms, between the two.
  const auto second = Clock::now();
  requestShutdown(app);
  // The first task wakes 400 ms after the first request and finds a younger request.
  EXPECT_FALSE(app->done.waitFor(300ms));
  ASSERT_TRUE(app->done.waitFor(2s));
  EXPECT_GE(Clock::now() - second, 400ms);
}

TEST_F(Shutdown, HasNoEffectInWindowMode) {
  app->windowMode = true;
  requestShutdown(app);
  // 900 ms is more than twice the shutdown delay.
  EXPECT_FALSE(app->done.waitFor(900ms));
}

TEST(RunWindowMode, WithoutAWindowReportsFalseAndClearsWindowMode) {
  // No display to show a window on.
  unsetenv("DISPLAY");
  // Both variables go, as either X11 or Wayland could offer a display; the change lasts for the
  // rest of the test process.
  unsetenv("WAYLAND_DISPLAY");
  const auto app = newApp("/tmp");
  EXPECT_FALSE(runWindowMode("http://127.0.0.1:32145/", *app));
  EXPECT_FALSE(app->windowMode);
}

}  // namespace
}  // namespace vaelmoor
