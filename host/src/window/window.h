#pragma once
// The program's own window showing the page, with the PDF save bridge.

#include <filesystem>
#include <string>

#include "app.h"

namespace vaelmoor {

inline constexpr const char* kWindowTitle = "Vaelmoor Companion " VAELMOOR_VERSION;

// Sets app.windowMode while it tries to create the window (the page's lifetime rules do not
// apply to a window). Returns true after a window ran and was closed; returns false, with
// windowMode cleared again, when no window could be created.
bool runWindowMode(const std::string& address, App& app);

// Creates the window, navigates to `address` and runs it until it is closed. False when no
// window could be created.
bool runWindow(const std::string& address, App& app);

// The browser engine's profile folder: "Vaelmoor Companion/WebView2" under the local
// application-data folder, relative to the working folder when there is none.
std::filesystem::path windowDataDir();

}  // namespace vaelmoor
