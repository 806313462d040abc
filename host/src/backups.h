#pragma once
// Dated copies of the save file in saves/backups: before the save file is replaced, the file
// it replaces is kept as "Vaelmoor App Save 2026-12-30T08-15-00Z.json" (UTC), at most once per
// interval and always when the new save has fewer characters or fewer vault entries, unless the
// newest backup already holds the same save. The newest copies, the newest of each of the last
// days and the largest roster of each of those days are kept, the rest deleted. A failing
// backup never stops a save.
// A save file that is there but not a readable save is kept once, byte for byte, as
// "Vaelmoor App Save damaged 2026-12-30T08-15-00Z.json" before anything may replace it; those
// copies are pruned by their own, longer rule.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaelmoor {

using WallClock = std::chrono::system_clock;

// A file larger than the largest save the host accepts is no backup of ours: it is listed as
// too large and never read.
inline constexpr std::uint64_t kLargestSave = 32u << 20;
using UtcSeconds = std::chrono::sys_seconds;

// The product's values; tests pass their own.
struct BackupSchedule {
  std::chrono::seconds interval = std::chrono::minutes(10);
  std::size_t keepNewest = 30;
  int keepDays = 30;  // one per UTC day, today included
  // Damaged copies: the newest ones, and every one of the last days.
  std::size_t keepDamaged = 10;
  int keepDamagedDays = 90;
};

// What a backup's file name says: its UTC second, and 1, 2, 3... for copies in that second.
struct BackupStamp {
  UtcSeconds time;
  int copy = 1;
  bool damaged = false;  // a kept copy of a save file that could not be read
  auto operator<=>(const BackupStamp&) const = default;
};

// "Vaelmoor App Save 2026-12-30T08-15-00Z.json", with " (2)" before ".json" for copy 2, and
// "damaged " before the time for a damaged copy.
std::string backupFileName(const BackupStamp& stamp);
// The stamp of a name written exactly as backupFileName writes it; nothing for any other name
// (so no path, no "..", no other file of the folder ever passes).
std::optional<BackupStamp> parseBackupName(std::string_view name);
// "2026-12-30T08:15:00Z".
std::string isoTime(UtcSeconds time);

// What a save holds, as far as the backups care; nothing where it cannot be read.
struct SaveCounts {
  std::optional<std::size_t> characters;
  std::optional<std::size_t> vault;
};

// Whether the file about to be replaced is kept: none kept yet, the last one an interval old
// or more, or fewer characters or fewer vault entries in the new save than in the old file
// (each when both are known).
bool backupDue(std::optional<UtcSeconds> lastBackup, UtcSeconds now, SaveCounts oldCounts,
               SaveCounts newCounts, const BackupSchedule& schedule);

// Whether two save files hold the same save: the same bytes, apart from the moment each was
// written (the value of a last top-level "savedAt" member, with an "activeCharacterId" member
// just before it and a "folderId" member just after it) and the records' revision stamps
// ("revision":{"count":n,"at":"…"}, or with the "by" member that follows). Read in pieces.
bool sameSave(const std::filesystem::path& a, const std::filesystem::path& b);

struct BackupCandidate {
  BackupStamp stamp;
  std::optional<std::size_t> characters;  // nothing: not a readable save
};

// The backups to delete: all but the newest `keepNewest`, and, for each of the last
// `keepDays` UTC days up to `now`, that day's newest and the one holding the most characters
// (the newest of those on a tie), so that no burst of shrinking saves pushes the last copy of
// a larger roster out. Damaged copies only count among themselves: all but the newest
// `keepDamaged` and those of the last `keepDamagedDays` days go.
std::vector<BackupStamp> backupsToDelete(std::vector<BackupCandidate> backups, UtcSeconds now,
                                         const BackupSchedule& schedule);

// What a backup holds, counted once per file: a backup is never written again after its
// rename, so the same name, size and time of change mean the same count. Shared by the save
// path (which fills in the backups it makes) and the listings; safe from any thread.
class BackupCounts {
 public:
  struct Count {
    std::uint64_t size = 0;  // from the file system
    std::optional<std::size_t> characters;
    bool tooLarge = false;  // over kLargestSave: not read
  };
  // Nothing when the file is gone or cannot be opened.
  std::optional<Count> of(const std::filesystem::path& file);
  // A backup just written from a save of `characters` characters.
  void remember(const std::filesystem::path& file, std::optional<std::size_t> characters);
  // Drops what is known of files that are gone.
  void forget(const std::filesystem::path& file);

 private:
  struct Known {
    std::uint64_t size;
    std::filesystem::file_time_type changed;
    std::optional<std::size_t> characters;
  };
  std::mutex mu_;
  std::map<std::filesystem::path, Known> known_;
};

struct BackupEntry {
  std::string name;
  BackupStamp stamp;
  std::uint64_t size = 0;
  std::optional<std::size_t> characters;  // nothing: the file is not a readable save
  bool tooLarge = false;
  bool conflictCopy = false;  // a sync service's copy beside the save file
};

// What start-up and a read of the save file learn about a save file that cannot be read.
struct DamagedSave {
  bool damaged = false;
  std::string keptAs;  // the backup's file name once kept
  std::string error;   // why it could not be kept
};

// The backups in `folder`, newest first; other files are left out. A missing folder has none.
std::vector<BackupEntry> listBackups(const std::filesystem::path& folder, BackupCounts& counts);

// A copy that a sync service left beside the save file when two computers changed it at once:
// "Vaelmoor App Save (Ana's conflicted copy 2026-12-30).json",
// "Vaelmoor App Save.sync-conflict-20261230-101010-ABCDEFG.json". Never a name with a path
// separator, "..", or a control character in it.
bool isConflictCopyName(std::string_view name);

// The conflict copies in `folder` (regular files, no links), newest first, dated by their time
// of change. They are the services' files: listed and read, never written or pruned.
std::vector<BackupEntry> listConflictCopies(const std::filesystem::path& folder, BackupCounts& counts);

// The conflict copy of exactly that name as the folder lists it; nothing for any other name.
std::optional<std::filesystem::path> findConflictCopy(const std::filesystem::path& folder,
                                                      std::string_view name);

class Backups {
 public:
  using Now = std::function<WallClock::time_point()>;
  Backups(std::filesystem::path saveFile, std::filesystem::path folder,
          BackupSchedule schedule = {}, Now now = [] { return WallClock::now(); });

  const std::filesystem::path& folder() const { return folder_; }
  const std::shared_ptr<BackupCounts>& counts() const { return counts_; }

  // Under the save lock, right before the save file is replaced by a save holding `newCounts`:
  // keeps the old file when due. Failures are logged, never thrown. Answers an error only when
  // the old file is damaged and could not be kept: it must not be replaced.
  std::string beforeReplace(SaveCounts newCounts);
  // Under the save lock: when the save file is there but not a readable save, makes sure one
  // copy of it is kept (a file already kept is not copied again).
  DamagedSave keepIfDamaged();
  // Once the save file was replaced: what it holds, so the next save need not read it.
  void replaced(SaveCounts counts);

  // At start: counts the backups the pruning needs (without the save lock, so that saves
  // meanwhile do not wait for it), then, under `saveMu`, deletes what the rules drop: a run
  // killed between a backup and its pruning left one too many.
  void pruneAtStart(std::mutex& saveMu);

 private:
  struct Found {
    BackupCandidate candidate;
    std::filesystem::path path;
  };
  void keep(UtcSeconds now);
  // The backups of the folder, counted where the pruning needs it; empty when there are fewer
  // than `atLeast`.
  std::vector<Found> candidates(UtcSeconds now, std::size_t atLeast);
  void prune(UtcSeconds now);
  DamagedSave keepDamaged(std::uintmax_t size, std::filesystem::file_time_type written);

  std::filesystem::path saveFile_, folder_;
  BackupSchedule schedule_;
  Now now_;
  std::shared_ptr<BackupCounts> counts_ = std::make_shared<BackupCounts>();
  std::optional<UtcSeconds> lastBackup_;
  bool lastBackupKnown_ = false;  // read from the folder once
  // The save file as we last wrote it, to tell when someone else changed it.
  struct Known {
    SaveCounts counts;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
  };
  std::optional<Known> current_;
  // The damaged file last looked at, so a second read of it neither scans nor copies it again.
  struct KnownDamaged {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string keptAs;
  };
  std::optional<KnownDamaged> damaged_;
};

}  // namespace vaelmoor
