#pragma once
// What the host needs of an embedded browser window, whatever engine draws it. The WebKitGTK
// backend implements it on Linux; where no engine is built in, createBrowserWindow gives
// nothing and the caller falls back to a browser.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace vaelmoor {

struct WindowOptions {
  std::string title;
  int width = 0;   // initial client size
  int height = 0;
  std::filesystem::path userDataDir;  // the engine's profile: storage, cache
};

class BrowserWindow {
 public:
  // Gets the call's arguments as a JSON array; returns "" to resolve the page's promise with
  // null, or an error text to reject it with that text.
  using BoundFunction = std::function<std::string(const nlohmann::json& args)>;

  virtual ~BrowserWindow() = default;

  // The native top-level window: owner of dialogs.
  virtual void* handle() = 0;
  // Every page loaded afterwards has a global function `name` that returns a promise. The
  // function runs on the UI thread; the promise is settled by a job queued behind whatever
  // the function itself queued.
  virtual void bind(const std::string& name, BoundFunction fn) = 0;
  virtual void navigate(const std::string& address) = 0;
  // Queues the job to run later on the UI thread, one at a time, in queue order. Jobs still
  // queued when the window closes are dropped. Safe from any thread.
  virtual void dispatch(std::function<void()> job) = 0;
  // Runs the script in the current page; the result is not read. Nothing once closed.
  virtual void eval(const std::string& script) = 0;
  virtual void maximize() = 0;
  // Handles the window's events until the user closes it.
  virtual void run() = 0;
  // Releases the engine and the window.
  virtual void destroy() = 0;
};

// Null when no browser control can be created here (no engine built in, no display).
std::unique_ptr<BrowserWindow> createBrowserWindow(const WindowOptions& options);

}  // namespace vaelmoor
