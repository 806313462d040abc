#pragma once
// The program's own window showing the page. Until a native backend exists, no window can
// be created, and the caller falls back to the default browser.

#include <string>

#include "app.h"

namespace vaelmoor {

// Sets app.windowMode while it tries to create the window (the page's lifetime rules do not
// apply to a window). Returns true after a window ran and was closed; returns false, with
// windowMode cleared again, when no window could be created.
bool runWindowMode(const std::string& address, App& app);

// Creates the window, navigates to `address` and runs it until it is closed. False when no
// window could be created.
bool runWindow(const std::string& address, App& app);

}  // namespace vaelmoor
