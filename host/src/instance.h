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
// What the probe reads from the peer at most: our own answer is some 200 bytes, another
// build's may carry more; a peer that sends without end is cut off here.
inline constexpr std::size_t kProbeBytes = 256 * 1024;

// The version that a copy serving on 127.0.0.1:`port` reports at /__version: any non-empty
// string in the `version` member of a JSON object ("2.9.91", "3.0.0-rc1"). "" when nothing
// answers in time, the answer is longer than kProbeBytes, or it holds no such string.
std::string runningVersion(int port = kProbePort,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(800));

// The version the running copy wrote into the lock file: its first line, without control
// characters; ours when it wrote nothing readable.
std::string lockHolderVersion(std::string_view text);

// Binds `server` to the first free loopback port of [first, limit). Returns the port, or -1
// with `error` set when none is free.
int listen(http::Server& server, std::string& error, int first = kFirstPort,
           int limit = kPortLimit);

// The lock file beside the save file that makes a folder one copy's own.
std::filesystem::path lockPath(const std::filesystem::path& baseDir);

}  // namespace vaelmoor
