#pragma once
// The portable save file beside the executable and the exports into the saves folder.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app.h"
#include "atomic_write.h"
#include "http_server.h"
#include "safe_name.h"

namespace vaelmoor {

inline constexpr std::size_t kBodyLimit = kLargestSave;  // 33,554,432 bytes

// "/__app_save". Answers at once what needs neither the body nor the disk (another method, a
// body refused unread); otherwise returns the reader that does the rest on a worker: a GET
// reads the file (one that is not a readable save is kept in saves/backups first and marked
// by the headers X-Save-Damaged "kept" or "not-kept" and X-Save-Kept-As, the copy's name); a
// POST streams the body into a temporary file while checking its shape, and renames it onto
// the save file only once the check accepts it and a damaged file it replaces was kept.
std::unique_ptr<http::BodyReader> beginAppSave(const std::shared_ptr<App>& app,
                                               const http::Request& req, bool bodyReadable,
                                               http::Response& res);

// "/__export", POST only: one export file into the saves folder. The body is kept (it is one
// JSON string that is decoded whole) and freed once answered.
std::unique_ptr<http::BodyReader> beginExport(const std::shared_ptr<App>& app,
                                              const http::Request& req, bool bodyReadable,
                                              http::Response& res);

// The export once its whole body is in; `bodyReadable` false: refused unread.
void handleExport(App& app, std::string_view body, bool bodyReadable, http::Response& res);

// "/__save_stamp", GET only: {ok, exists, size, modified (ms since 1970), folder} of the save
// file, from its folder entry alone (size and modified 0 when there is none), so that the page
// can notice a change made by another computer or program without reading the file.
std::unique_ptr<http::BodyReader> beginSaveStamp(const std::shared_ptr<App>& app,
                                                 const http::Request& req, http::Response& res);

// "/__backups", GET only: the sync services' conflict copies beside the save file, then the
// backups, each newest first, with their time, size and characters;
// a file that is not a readable save is listed as unreadable, a kept damaged file as damaged.
// Read on a worker.
std::unique_ptr<http::BodyReader> beginBackupList(const std::shared_ptr<App>& app,
                                                  const http::Request& req, http::Response& res);

// "/__backup?name=<file name>", GET only: one backup's or conflict copy's bytes, for a name of
// the list only.
std::unique_ptr<http::BodyReader> beginBackupRead(const std::shared_ptr<App>& app,
                                                  const http::Request& req, http::Response& res);

// The decoded value of the first `key` parameter of the request's query ('+' is a blank).
std::optional<std::string> queryValue(const http::Request& req, std::string_view key);

// Longer than any write of ours takes (a body may take 60 s to arrive).
inline constexpr std::chrono::minutes kStaleTempAge{10};

// Removes temporary files that a crashed writer of ours left in `folder`: those of processes
// that are gone, and any not written to for kStaleTempAge (the process of that id may be
// another program now); those of copies still writing are left alone.
void removeStaleTemps(const std::filesystem::path& folder);

}  // namespace vaelmoor
