#pragma once
// The process-wide log: standard error at first, the crash log once setupCrashLog found one.
// Every line starts with the local date and time ("2025/01/31 18:04:05 ").

#include <string_view>

namespace vaelmoor {

void logLine(std::string_view message);

// Sends the log and fatal-crash reports to "<local app data>/Vaelmoor Companion/crash.log"
// (appending). Any failure leaves things as they were, silently.
void setupCrashLog();

}  // namespace vaelmoor
