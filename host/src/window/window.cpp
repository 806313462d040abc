// Run modes' window part: the same on every system; the engine is behind BrowserWindow.

#include "window/window.h"

#include "platform/platform.h"
#include "window/browser_window.h"
#include "window/save_bridge.h"

namespace vaelmoor {

std::filesystem::path windowDataDir() {
  const auto base = platform::localAppDataDir();
  const std::filesystem::path own = std::filesystem::path("Vaelmoor Companion") / "WebView2";
  return base.empty() ? own : base / own;
}

bool runWindow(const std::string& address, App& /*app*/) {
  const auto dataDir = windowDataDir();
  platform::makeDirs(dataDir);  // the engine copes without it
  auto window = createBrowserWindow({.title = kWindowTitle,
                                     .width = 1400,
                                     .height = 900,
                                     .userDataDir = dataDir});
  if (!window) return false;
  BrowserWindow& w = *window;
  // Bound before navigate(), since the function is put into pages as they start loading. The
  // captured reference stays valid because `window` lives until this function returns.
  w.bind("vaelmoorSavePdf", [&w](const nlohmann::json& args) { return acceptSavePdf(w, args); });
  w.navigate(address);
  w.maximize();
  w.run();
  // Also drops jobs still queued, which refer to the window.
  w.destroy();
  return true;
}

bool runWindowMode(const std::string& address, App& app) {
  // Set before the attempt, because runWindow() returns only after the window has closed; setting
  // it afterwards would leave it false for the window's whole life.
  app.windowMode = true;
  if (runWindow(address, app)) return true;
  app.windowMode = false;
  return false;
}

}  // namespace vaelmoor
