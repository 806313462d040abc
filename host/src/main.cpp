// Vaelmoor Companion: serves the embedded web app on 127.0.0.1 and shows it in its own window
// (WebKitGTK on Linux, an Edge app window on Windows), the default browser, or (with
// -no-browser) only prints its address.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "embedded_tree.h"
#include "flags.h"
#include "http_server.h"
#include "instance.h"
#include "log.h"
#include "paths.h"
#include "platform/platform.h"
#include "routes.h"
#include "save_file.h"
#include "static_tree.h"
#include "window/window.h"

using namespace vaelmoor;

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string program =
      argc > 0 ? utf8FromPath(std::filesystem::path(argv[0]).filename()) : "vaelmoor-companion";
  Options options;
  if (int status = readFlags(args, program, options, std::cout, std::cerr); status >= 0) {
    return status;
  }

  std::filesystem::path exe;
  if (auto err = platform::executablePath(exe); !err.empty()) {
    logLine("Cannot locate executable: " + err);
    return 1;
  }
  const auto baseDir = exe.parent_path();
  const auto alreadyRunning = [](const std::string& version) {
    platform::fatalBox("Vaelmoor Companion " + version +
                       " is already running.\n\nClose its window or browser tab, wait about a "
                       "minute, then start this version again.");
  };
  platform::returnFreedMemory();

  // One copy per folder, decided before anything is written: two copies would write the same
  // save file. The holder wrote its version into the lock file. A lock that cannot be taken
  // at all (a folder in its place, a file we may not write) ends the start as well: without
  // it nothing keeps a second copy from serving this folder.
  std::string holder, lockError;
  const auto lock = platform::lockFile(lockPath(baseDir), VAELMOOR_VERSION, holder, lockError);
  if (lock == platform::LockResult::Held) alreadyRunning(lockHolderVersion(holder));
  if (lock == platform::LockResult::Failed) {
    platform::fatalBox("Could not lock the save folder: " + lockError);
  }
  if (auto err = platform::makeDirs(baseDir / "saves"); !err.empty()) {
    platform::fatalBox("Could not create saves directory: " + err);
  }

  // A copy started from another folder answers on the probe port.
  if (const std::string running = runningVersion(); !running.empty()) alreadyRunning(running);

  http::Server server(serverLimits());
  std::string listenError;
  const int port = listen(server, listenError);
  if (port < 0) platform::fatalBox(listenError);
  const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";

  setupCrashLog();
  const auto app = newApp(baseDir);
  removeStaleTemps(app->baseDir);
  removeStaleTemps(app->savesDir);
  removeStaleTemps(app->backups->folder());
  {
    // A save file that cannot be read is copied aside before any page can replace it.
    std::lock_guard lock(app->saveMu);
    app->backups->keepIfDamaged();
  }
  // A run killed between a backup and its pruning left one too many; counting the backups may
  // take a while, so it runs beside the service.
  std::thread([app] { app->backups->pruneAtStart(app->saveMu); }).detach();

  const StaticTree tree(webTree());
  Routes routes(app, tree, port);

  std::thread serving([&server, &routes, app] {
    // Returns "" when stopped on purpose.
    if (const std::string err = server.run(routes); !err.empty()) {
      logLine("Server error: " + err);
      quit(*app);
    }
  });
  std::thread watching([app] { watchdog(*app); });

  // Where nothing could show the page, the player is told where to find it.
  const auto unopened = [address] {
    std::cout << "No browser could be opened. Open " << address
              << " in a web browser to use Vaelmoor Companion." << std::endl;
  };
  if (options.noBrowser) {
    std::cout << address << std::endl;
    app->done.wait();
  } else if (options.browser) {
    platform::openBrowser(address, unopened);
    app->done.wait();
  } else if (runWindowMode(address, *app)) {
    quit(*app);
  } else {
    // No window of our own. An app window of the system's browser (Edge on Windows) or the
    // default browser shows the page; either may hand it to a browser already running, so
    // the page's heartbeats decide when the host stops.
    if (!platform::openAppWindow(address, windowDataDir() / "Edge")) {
      platform::openBrowser(address, unopened);
    }
    app->done.wait();
  }

  // Closes the listener; open connections and pending work are not waited for.
  server.stop();
  watching.join();
  std::fflush(nullptr);
  std::_Exit(0);
}
