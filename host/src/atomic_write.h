#pragma once
// The crash-safe replacement of a file: the bytes go into a new temporary file in the target's
// folder, which is flushed, closed and renamed onto the target, and then the folder is
// flushed. A reader sees the old file or the new one, never a part; after a crash the target
// is the old file or, once commit() returned, the new one.
//
// Each step goes through FileSystem, so that tests can fail or drop any of them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vaelmoor {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::string createTemp(const std::filesystem::path& folder, std::string_view prefix,
                                 std::string_view suffix, platform::TempFile& out) = 0;
  virtual std::string write(platform::TempFile& file, std::string_view bytes) = 0;
  virtual std::string sync(platform::TempFile& file) = 0;
  virtual std::string close(platform::TempFile& file) = 0;
  virtual std::string rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual std::string syncFolder(const std::filesystem::path& folder) = 0;
  // Closes the file if still open and deletes it; quietly.
  virtual void discard(platform::TempFile& file) = 0;
};

// The operating system's own.
FileSystem& systemFileSystem();

inline constexpr std::string_view kTempPrefix = ".vaelmoor-save-";
inline constexpr std::string_view kTempSuffix = ".tmp";

// One replacement, fed in pieces. Destroyed without a commit, it leaves no trace.
class AtomicWrite {
 public:
  AtomicWrite(std::filesystem::path folder, std::filesystem::path target,
              FileSystem& fs = systemFileSystem());
  ~AtomicWrite();
  AtomicWrite(const AtomicWrite&) = delete;
  AtomicWrite& operator=(const AtomicWrite&) = delete;

  // Creates the temporary file on the first call. After an error, nothing more is written and
  // the temporary file is gone; the error is kept for commit().
  std::string append(std::string_view bytes);
  // Flush, close, rename, flush the folder. Returns the first error, or "".
  std::string commit();
  // Drops the temporary file.
  void abandon();
  // After a commit: the size and time of change of the file now in place, taken from the
  // temporary file once closed (no one else writes under that name), so that no other writer
  // of the target between the rename and a look by name can pass for ours.
  const std::optional<platform::FileStamp>& stamp() const { return stamp_; }

 private:
  std::string open();

  FileSystem& fs_;
  std::filesystem::path folder_, target_;
  platform::TempFile file_;
  bool opened_ = false;
  bool done_ = false;
  std::string error_;
  std::optional<platform::FileStamp> stamp_;
};

// All bytes at once. Returns the error text, or "".
std::string writeAtomic(const std::filesystem::path& folder, const std::filesystem::path& target,
                        std::string_view bytes, FileSystem& fs = systemFileSystem());

}  // namespace vaelmoor
