/*
 * Replaces a file by way of a temporary one, tracking one replacement in `opened_`, `done_` and
 * `error_`. append() creates the temporary file when first needed and writes to it; commit()
 * syncs, closes and renames it. A failure after creation leads to abandon(), which discards the
 * file, and the first error is what later calls return.
 */
#include "atomic_write.h"

namespace vaelmoor {
namespace {

class SystemFileSystem final : public FileSystem {
 public:
  std::string createTemp(const std::filesystem::path& folder, std::string_view prefix,
                         std::string_view suffix, platform::TempFile& out) override {
    return platform::createTempFile(folder, prefix, suffix, out);
  }
  std::string write(platform::TempFile& file, std::string_view bytes) override {
    return platform::writeAll(file, bytes);
  }
  std::string sync(platform::TempFile& file) override { return platform::syncFile(file); }
  std::string close(platform::TempFile& file) override { return platform::closeFile(file); }
  std::string rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return platform::renameFile(from, to);
  }
  std::string syncFolder(const std::filesystem::path& folder) override {
    return platform::syncFolder(folder);
  }
  void discard(platform::TempFile& file) override {
    platform::closeQuietly(file);
    if (!file.path.empty()) platform::removeQuietly(file.path);
  }
};

}  // namespace

FileSystem& systemFileSystem() {
  static SystemFileSystem fs;
  return fs;
}

AtomicWrite::AtomicWrite(std::filesystem::path folder, std::filesystem::path target,
                         FileSystem& fs)
    : fs_(fs), folder_(std::move(folder)), target_(std::move(target)) {}

AtomicWrite::~AtomicWrite() { abandon(); }

// Setting `done_` makes later calls do nothing, the destructor's included. After a successful
// commit() it also keeps discard() away from a path that was renamed.
void AtomicWrite::abandon() {
  if (opened_ && !done_) fs_.discard(file_);
  done_ = true;
}

std::string AtomicWrite::open() {
  // The owner's process id in the name lets a later start tell stale files from live ones.
  const std::string prefix =
      std::string(kTempPrefix) + std::to_string(platform::currentProcessId()) + "-";
  // For process 4120 the prefix is ".vaelmoor-save-4120-".
  error_ = fs_.createTemp(folder_, prefix, kTempSuffix, file_);
  if (error_.empty()) opened_ = true;
  return error_;
}

std::string AtomicWrite::append(std::string_view bytes) {
  // After a plain abandon() this returns "" though nothing is written; commit() is what reports
  // it.
  if (!error_.empty() || done_) return error_;
  if (!opened_ && !open().empty()) return error_;
  error_ = fs_.write(file_, bytes);
  if (!error_.empty()) abandon();
  return error_;
}

std::string AtomicWrite::commit() {
  // Without any append(), an empty temporary file is created here, so the target becomes an empty
  // file.
  if (error_.empty() && !done_ && !opened_) open();
  if (!error_.empty() || done_) {
    abandon();
    return error_.empty() ? "the write was abandoned" : error_;
  }
  // Synced before the rename: otherwise a crash could leave the target's name on bytes that never
  // reached the disk.
  error_ = fs_.sync(file_);
  if (error_.empty()) error_ = fs_.close(file_);
  if (error_.empty()) {
    // A rename keeps the file's size and time of change.
    platform::FileStamp stamp;
    // Must come before the rename, after which this path no longer exists. A failed look only
    // leaves `stamp_` empty; the commit goes on.
    if (platform::statFile(file_.path, stamp)) stamp_ = stamp;
    error_ = fs_.rename(file_.path, target_);
  }
  if (!error_.empty()) {
    stamp_.reset();
    abandon();  // after a failed rename the temporary file must go too
    return error_;
  }
  done_ = true;
  // Too late to report a failure here: the new file is already in place.
  fs_.syncFolder(folder_);
  return "";
}

std::string writeAtomic(const std::filesystem::path& folder, const std::filesystem::path& target,
                        std::string_view bytes, FileSystem& fs) {
  AtomicWrite write(folder, target, fs);
  if (auto err = write.append(bytes); !err.empty()) return err;
  return write.commit();
}

}  // namespace vaelmoor
