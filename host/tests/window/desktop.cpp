/*
 * Starts a private Xvfb server as a child process and drives it from outside. The constructor
 * learns the display number, which later reaches xdotool through its environment and Xlib through
 * XOpenDisplay. Window ids come from waitForWindow and go into focus and close. Key presses land
 * in whichever window has the focus, so focus comes before keys and type.
 */
#include "desktop.h"

#include <X11/Xlib.h>

#include <csignal>

#include <stdexcept>
#include <thread>

namespace vaelmoor::test {

using namespace std::chrono_literals;

Desktop::Desktop() {
  // With -displayfd 1 the server picks a free number and writes it to stdout once it accepts
  // clients, so reading that line also waits for readiness.
  server_ = std::make_unique<Process>(
      VAELMOOR_XVFB,
      std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten",
                               "tcp"});
  auto number = server_->readLine(10s);
  if (!number) throw std::runtime_error("Xvfb did not start: " + server_->stderrText());
  display_ = ":" + *number;
}

Desktop::~Desktop() {
  server_->kill(SIGTERM);
  server_->wait(5s);
}

std::string Desktop::xdotool(const std::vector<std::string>& args) const {
  Process run(VAELMOOR_XDOTOOL, args, {{"DISPLAY", display_}});
  std::string out;
  while (auto line = run.readLine(10s)) out += *line + "\n";
  run.wait(10s);
  return out;
}

std::optional<unsigned long> Desktop::waitForWindow(const std::string& title,
                                                    std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The search runs before the clock is checked, so even a zero timeout looks once.
  do {
    const std::string found =
        xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    // xdotool prints one id per line and stoul stops at the newline, so the first of several
    // matches wins.
    if (!found.empty()) return std::stoul(found);
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

bool Desktop::windowExists(const std::string& title) const {
  return !xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}).empty();
}

void Desktop::focus(unsigned long window) const {
  xdotool({"windowfocus", "--sync", std::to_string(window)});
}

void Desktop::keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> args{"key", "--delay", "40"};
  args.insert(args.end(), keys.begin(), keys.end());
  xdotool(args);
}

void Desktop::type(const std::string& text) const {
  // The "--" ends the options, so text that starts with a dash is still typed.
  xdotool({"type", "--delay", "15", "--", text});
}

void Desktop::close(unsigned long window) const {
  Display* x = XOpenDisplay(display_.c_str());
  if (!x) throw std::runtime_error("cannot open display " + display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &event);
  XCloseDisplay(x);  // flushes
}

}  // namespace vaelmoor::test
