#pragma once
// Finding a copy that already runs, and choosing our own port.

#include <httplib.h>

#include <chrono>
#include <string>

namespace vaelmoor {

inline constexpr int kProbePort = 32145;
inline constexpr int kFirstPort = 32145;
inline constexpr int kPortLimit = 32199;  // not included

// The version that a copy serving on 127.0.0.1:`port` reports at /__version, or "" when
// nothing answers in time or the answer is not a JSON object with a non-empty `version`.
std::string runningVersion(int port = kProbePort,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(800));

// Binds `server` to the first free loopback port of [first, limit). Returns the port, or -1
// with `error` set when none is free.
int listen(httplib::Server& server, std::string& error, int first = kFirstPort,
           int limit = kPortLimit);

}  // namespace vaelmoor
