#pragma once
// Finding a copy that already runs, and choosing our own port.

#include <chrono>
#include <filesystem>
#include <string>

#include "http_server.h"

namespace vaelmoor {

inline constexpr int kProbePort = 32145;
inline constexpr int kFirstPort = 32145;
inline constexpr int kPortLimit = 32199;  // not included
// What the probe reads from the peer at most: our own answer is some 200 bytes.
inline constexpr std::size_t kProbeBytes = 4096;

// The version that a copy serving on 127.0.0.1:`port` reports at /__version, or "" when
// nothing answers in time, the answer is longer than kProbeBytes, or it is not a JSON object
// whose `version` looks like a version number (only digits and dots: another program's text
// is never shown).
std::string runningVersion(int port = kProbePort,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(800));

// True for "2.9.91" and the like: one to four groups of digits joined by dots.
bool looksLikeVersion(std::string_view text);

// Binds `server` to the first free loopback port of [first, limit). Returns the port, or -1
// with `error` set when none is free.
int listen(http::Server& server, std::string& error, int first = kFirstPort,
           int limit = kPortLimit);

// The lock file beside the save file that makes a folder one copy's own.
std::filesystem::path lockPath(const std::filesystem::path& baseDir);

}  // namespace vaelmoor
