// The "no window" backend: used where no browser control is built in. The run modes then
// fall back to a browser.

#include "window/browser_window.h"

namespace vaelmoor {

std::unique_ptr<BrowserWindow> createBrowserWindow(const WindowOptions& /*options*/) {
  return nullptr;
}

}  // namespace vaelmoor
