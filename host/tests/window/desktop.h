#pragma once
// A private X display (Xvfb) for the window's tests, and what a player does there: find a
// window by its title, type into the focused one (xdotool), close a window as its close
// button would.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace vaelmoor::test {

class Desktop {
 public:
  // Starts Xvfb on a free display number. Throws when it cannot.
  Desktop();
  ~Desktop();

  const std::string& display() const { return display_; }

  // The id of a mapped window whose title is exactly `title`, waiting up to `timeout`.
  std::optional<unsigned long> waitForWindow(const std::string& title,
                                             std::chrono::milliseconds timeout) const;
  bool windowExists(const std::string& title) const;

  // Gives the window the keyboard focus, then sends the keys / text as real key presses.
  void focus(unsigned long window) const;
  void keys(const std::vector<std::string>& keys) const;
  void type(const std::string& text) const;

  // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
  void close(unsigned long window) const;

 private:
  std::string xdotool(const std::vector<std::string>& args) const;

  std::unique_ptr<Process> server_;
  std::string display_;
};

}  // namespace vaelmoor::test
