// The "no window" backend: used where no browser control is available.

#include "window/window.h"

namespace vaelmoor {

bool runWindow(const std::string& /*address*/, App& /*app*/) { return false; }

bool runWindowMode(const std::string& address, App& app) {
  app.windowMode = true;
  if (runWindow(address, app)) return true;
  app.windowMode = false;
  return false;
}

}  // namespace vaelmoor
