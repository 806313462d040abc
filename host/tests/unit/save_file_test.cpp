/*
 * Tests how a save replaces the old file: the new bytes go to a temporary file in the same folder,
 * which is then renamed over the target. Failures are provoked at the open, write and rename
 * steps, and the returned text, empty on success, has to name the step. After a failed write or
 * rename the old contents must remain and no temporary file may be left. The last test covers the
 * clean-up of temporary files from earlier processes, which is decided by the process id in the
 * name.
 */
#include "save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace vaelmoor {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Finds leftovers by the prefix of their names alone, so it must change together with the names
// that writeAtomic gives.
std::vector<std::string> tempFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".vaelmoor-save-")) out.push_back(name);
  }
  return out;
}

TEST(WriteAtomic, WritesTheBytesAndReplacesTheTarget) {
  TempDir dir;
  const auto target = dir.path() / "Vaelmoor App Save.json";
  writeFile(target, "old contents");
  // The explicit length keeps the zero byte inside the text, where a plain C string would end.
  const std::string bytes = std::string("{\"a\":\"\0\xff\"}", 11);
  ASSERT_EQ(writeAtomic(dir.path(), target, bytes), "");
  EXPECT_EQ(readFile(target), bytes);
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST(WriteAtomic, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir.path() / "save.json";
  writeFile(target, "the previous save");
  // Files larger than 1 KiB cannot be written: the write itself fails (EFBIG).
  signal(SIGXFSZ, SIG_IGN);
  // A write past the limit sends SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write returns an error instead.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string err = writeAtomic(dir.path(), target, std::string(4096, 'x'));
  // The limit applies to the whole process, so it is lifted before the checks, which may
  // themselves need to write.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(err.find("write "), std::string::npos) << err;
  EXPECT_EQ(readFile(target), "the previous save");
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST(WriteAtomic, AFailedRenameLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir.path() / "occupied";
  std::filesystem::create_directories(target / "inside");  // a non-empty folder is in the way
  const std::string err = writeAtomic(dir.path(), target, "{}");
  // The error begins with the failed step, which shows that the write had succeeded and only the
  // rename was refused.
  EXPECT_TRUE(err.starts_with("rename ")) << err;
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

TEST(WriteAtomic, AMissingFolderIsReportedWithItsPath) {
  TempDir dir;
  const auto missing = dir.path() / "missing";
  const std::string err = writeAtomic(missing, missing / "x.json", "{}");
  EXPECT_TRUE(err.starts_with("open " + missing.string())) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
}

TEST(RemoveStaleTemps, RemovesOnlyTheFilesOfProcessesThatAreGone) {
  TempDir dir;
  // The parent is running this test, so its id belongs to a live process and its file may still be
  // in use.
  const std::string live = ".vaelmoor-save-" + std::to_string(getppid()) + "-0123.tmp";
  // A file with our own id must come from an earlier process that had the same number, provided
  // the clean-up runs before the first save.
  const std::string own = ".vaelmoor-save-" + std::to_string(getpid()) + "-4567.tmp";
  // Linux process ids stay below 4194304, so no running process can have this number.
  const std::string gone = ".vaelmoor-save-2147483646-89ab.tmp";
  // This name has no process id, so there is no owner to ask about and the file counts as stale.
  const std::string unnamed = ".vaelmoor-save-cdef.tmp";
  for (const auto& name : {live, own, gone, unnamed, std::string("other.tmp"),
                           std::string("Vaelmoor App Save.json")}) {
    writeFile(dir.path() / name, "x");
  }
  removeStaleTemps(dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / live));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / own));  // we are just starting
  EXPECT_FALSE(std::filesystem::exists(dir.path() / gone));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / unnamed));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "other.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Vaelmoor App Save.json"));
}

}  // namespace
}  // namespace vaelmoor
