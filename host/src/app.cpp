/*
 * Decides when the host stops, with the latch `done` as the meeting point. Heartbeats and shutdown
 * requests record their times under `mu`; a detached task per request and the watchdog loop read
 * them back and close the latch through quit(). Both also sleep on that latch, so they end early
 * once it closes.
 */
#include "app.h"

#include <thread>

namespace vaelmoor {

bool Latch::close() {
  {
    std::lock_guard lock(mu_);
    if (closed_) return false;
    closed_ = true;
  }
  // Notified after the lock is released, so a woken waiter need not block on it again.
  cv_.notify_all();
  return true;
}

bool Latch::closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

void Latch::wait() const {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [this] { return closed_; });
}

bool Latch::waitFor(Clock::duration timeout) const {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [this] { return closed_; });
}

std::shared_ptr<App> newApp(const std::filesystem::path& baseDir, Timings timings) {
  auto app = std::make_shared<App>();
  app->baseDir = baseDir;
  app->savePath = baseDir / "Vaelmoor App Save.json";
  app->savesDir = baseDir / "saves";
  app->timings = timings;
  app->backups = std::make_unique<Backups>(app->savePath, app->savesDir / "backups");
  return app;
}

void quit(App& app) { app.done.close(); }

void noteHeartbeat(App& app) {
  std::lock_guard lock(app.mu);
  app.lastSeen = Clock::now();
  app.closeReq.reset();
}

void requestShutdown(const std::shared_ptr<App>& app) {
  {
    std::lock_guard lock(app->mu);
    app->closeReq = Clock::now();
  }
  // The captured shared_ptr keeps the App alive, as nobody joins this thread. With a 5 s delay and
  // requests at 0 s and 3 s, the first task wakes at 5 s, sees 2 s elapsed and leaves; the second
  // quits at 8 s.
  std::thread([app] {
    const auto delay = app->timings.shutdownDelay;
    // Stop waiting early if the host is stopping anyway.
    if (app->done.waitFor(delay)) return;
    bool stands = false;
    {
      std::lock_guard lock(app->mu);
      // A later request moved closeReq forward: that request's task decides.
      stands = app->closeReq && Clock::now() - *app->closeReq >= delay;
    }
    if (stands && !app->windowMode.load()) quit(*app);
  }).detach();
}

void watchdog(App& app) {
  while (!app.done.waitFor(app.timings.watchdogTick)) {
    bool stale = false;
    {
      std::lock_guard lock(app.mu);
      stale = app.lastSeen && Clock::now() - *app.lastSeen > app.timings.heartbeatStale;
    }
    if (stale && !app.windowMode.load()) {
      quit(app);
      return;
    }
  }
}

}  // namespace vaelmoor
