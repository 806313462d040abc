#pragma once
// The host's one state record, shared by every request, and its lifecycle rules: the
// heartbeat, the shutdown beacon and the watchdog.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "backups.h"

namespace vaelmoor {

using Clock = std::chrono::steady_clock;

// The fixed durations of the product; tests pass short ones.
struct Timings {
  Clock::duration watchdogTick = std::chrono::seconds(10);
  Clock::duration heartbeatStale = std::chrono::seconds(90);
  Clock::duration shutdownDelay = std::chrono::seconds(5);
};

// Closed exactly once; everybody waiting wakes up.
class Latch {
 public:
  // True for the call that actually closed it.
  bool close();
  bool closed() const;
  void wait() const;
  // True when closed before the timeout ran out.
  bool waitFor(Clock::duration timeout) const;

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  bool closed_ = false;
};

struct App {
  std::filesystem::path baseDir;
  std::filesystem::path savePath;  // the portable save file beside the executable
  std::filesystem::path savesDir;  // exports
  Timings timings;

  std::mutex saveMu;  // every read and write of the save file, every export write
  std::unique_ptr<Backups> backups;  // dated copies of the save file; used under saveMu

  std::mutex mu;  // guards the two times below
  std::optional<Clock::time_point> lastSeen;  // last heartbeat
  std::optional<Clock::time_point> closeReq;  // last shutdown request not cancelled since

  Latch done;                           // the host must stop
  std::atomic<bool> windowMode{false};  // the own window is being created or runs
};

std::shared_ptr<App> newApp(const std::filesystem::path& baseDir, Timings timings = {});

// Closes `done`; any further call does nothing.
void quit(App& app);

// A heartbeat: the page is alive, and any pending shutdown request is cancelled.
void noteHeartbeat(App& app);

// A shutdown request: stop after the delay unless a heartbeat or a later request came in
// meanwhile, or the own window is up. Decided by a background task.
void requestShutdown(const std::shared_ptr<App>& app);

// Runs until `done`: ends the host once the last heartbeat is older than the stale limit
// (never when no heartbeat ever came, never in window mode).
void watchdog(App& app);

}  // namespace vaelmoor
