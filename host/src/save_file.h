#pragma once
// The portable save file beside the executable and the exports into the saves folder.

#include <httplib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app.h"
#include "safe_name.h"

namespace vaelmoor {

// A request body as the router got it: `readable` is false when it was refused unread
// (chunked or encoded, or declared larger than kBodyLimit).
struct Body {
  std::string_view bytes;
  bool readable = true;
};

inline constexpr std::size_t kBodyLimit = 32u << 20;  // 33,554,432 bytes

// GET returns the file byte for byte; POST replaces it with the body after the shape check.
void handleAppSave(App& app, const httplib::Request& req, const Body& body,
                   httplib::Response& res);

// POST writes one export file into the saves folder.
void handleExport(App& app, const httplib::Request& req, const Body& body, httplib::Response& res);

// Writes `bytes` into a temporary file in `folder`, flushes it, then renames it onto `target`:
// a reader sees the old file or the new one, never a part. Returns the error text, or "".
std::string writeAtomic(const std::filesystem::path& folder, const std::filesystem::path& target,
                        std::string_view bytes);

// Removes temporary files that a crashed writer of ours left in `folder` (those of processes
// still running are left alone).
void removeStaleTemps(const std::filesystem::path& folder);

}  // namespace vaelmoor
