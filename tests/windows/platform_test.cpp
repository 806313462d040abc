// The Windows side of the platform layer and the Save As helpers, run under Wine.

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>  // before windows.h, as Asio needs it
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "atomic_write.h"
#include "paths.h"
#include "platform/platform.h"
#include "save_file.h"
// By path: that folder also holds a process.h, which must not hide the system's.
#include "../../host/tests/support/temp_dir.h"
#include "window/save_dialog.h"

namespace vaelmoor {
namespace {

// The ë takes two bytes in UTF-8, so a path passed through the wrong code page would name another
// folder. An existing folder is accepted, which lets a test call this twice.
std::filesystem::path nonAsciiFolder(const test::TempDir& tmp) {
  auto dir = tmp.path() / pathFromUtf8("Mes Jeux Zoë");
  std::filesystem::create_directories(dir);
  return dir;
}

// Lists leftovers by their name prefix. The prefix has to match the one the atomic writer gives
// its temporary files, or the emptiness checks below would pass whatever was left behind.
std::vector<std::string> tempFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = utf8FromPath(entry.path().filename());
    if (name.starts_with(".vaelmoor-save-")) names.push_back(name);
  }
  return names;
}

// The suggestion is UTF-8 and the expected name UTF-16, the form Windows dialogs take.
struct DialogNameCase {
  std::string suggested;
  std::wstring expected;
};

TEST(DialogFileName, ReplacesWhatWindowsForbidsAndFillsInTheDefault) {
  // Each forbidden or control character becomes one underscore and nothing is merged: the nine in
  // the second case give nine underscores, and the tab, 0x01 and 0x1F in the third give three.
  // Only an empty suggestion gets the default name.
  const DialogNameCase cases[] = {
      {"Ysolde Zoë.pdf", L"Ysolde Zo\u00EB.pdf"},
      {"a<b>c:d\"e/f\\g|h?i*.pdf", L"a_b_c_d_e_f_g_h_i_.pdf"},
      {"tab\there\x01\x1f.pdf", L"tab_here__.pdf"},
      {"<>:", L"___"},  // only forbidden characters: underscores, not the default name
      {"", L"Vaelmoor_Character_Sheet.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialogFileName(c.suggested, 1024), c.expected) << c.suggested;
  }
}

TEST(DialogFileName, LongNamesLeaveRoomForTheTerminatingZero) {
  // The limit of 1024 counts the terminating zero, so 1023 units remain for the name.
  EXPECT_EQ(dialogFileName(std::string(2000, 'a'), 1024), std::wstring(1023, L'a'));
  // U+1F600 takes two UTF-16 units: a pair that would be split at the end is dropped whole.
  const std::string smile = "\xF0\x9F\x98\x80";
  // 1022 letters plus a pair make 1024 units, one too many, so the pair goes and 1022 remain. With
  // 1021 letters the total is exactly 1023 and the pair stays.
  EXPECT_EQ(dialogFileName(std::string(1022, 'a') + smile, 1024), std::wstring(1022, L'a'));
  EXPECT_EQ(dialogFileName(std::string(1021, 'a') + smile, 1024),
            std::wstring(1021, L'a') + L"\U0001F600");
}

TEST(DownloadsDir, IsAnExistingAbsoluteFolder) {
  // The folder depends on the account that runs the test, so only its form and existence are
  // checked.
  const auto dir = downloadsDir();
  EXPECT_TRUE(dir.is_absolute()) << utf8FromPath(dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << utf8FromPath(dir);
}

TEST(WriteAtomic, ReplacesTheTargetInANonAsciiFolder) {
  test::TempDir tmp;
  const auto dir = nonAsciiFolder(tmp);
  const auto target = dir / "Vaelmoor App Save.json";
  ASSERT_EQ(writeAtomic(dir, target, "{\"first\":1}"), "");
  // The second write has to replace an existing file. Its line end also shows that bytes pass
  // unchanged: a text-mode write would turn \r\n into \r\r\n.
  ASSERT_EQ(writeAtomic(dir, target, "{\"name\":\"Zoë\"}\r\n"), "");
  EXPECT_EQ(test::readFile(target), "{\"name\":\"Zoë\"}\r\n");
  EXPECT_TRUE(tempFilesIn(dir).empty());
}

// 2026-12-30T18:40:05.123Z as Windows counts time: 100 ns steps since 1601.
constexpr std::int64_t kMomentMs = 1798656005123;
FILETIME fileTimeOf(std::int64_t ms) {
  // One millisecond is 10000 ticks, and the constant is the span from 1601 to 1970 in ticks. For
  // kMomentMs this gives 17986560051230000 + 116444736000000000 = 134431296051230000.
  const auto ticks = static_cast<std::uint64_t>(ms) * 10000 + 116444736000000000ULL;
  // FILETIME holds the low half first; the first cast keeps just the lower 32 bits.
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

TEST(FileStamp, ByNameAndByOpenFileTellTheSizeAndTheMillisecondOfChange) {
  test::TempDir tmp;
  const auto dir = nonAsciiFolder(tmp);
  const auto file = dir / "Vaelmoor App Save.json";
  test::writeFile(file, "{\"name\":\"Zoë\"}");
  {
    // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs, and the content stays untouched.
    HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const FILETIME when = fileTimeOf(kMomentMs);
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
    CloseHandle(h);
  }
  platform::FileStamp byName, byHandle;
  ASSERT_TRUE(platform::statFile(file, byName));
  // The size is in bytes, not characters: 15 here, since ë counts twice.
  EXPECT_EQ(byName.size, std::string("{\"name\":\"Zoë\"}").size());
  EXPECT_EQ(byName.modifiedMs, kMomentMs);
  std::FILE* open = platform::openForRead(file);
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(platform::statOpenFile(open, byHandle));
  std::fclose(open);
  EXPECT_EQ(byHandle.size, byName.size);
  EXPECT_EQ(byHandle.modifiedMs, kMomentMs);

  platform::FileStamp none;
  // A folder exists under that name but is not a file, so it is refused just like a missing one.
  EXPECT_FALSE(platform::statFile(dir, none)) << "a folder";
  EXPECT_FALSE(platform::statFile(dir / "missing.json", none));
}

TEST(FileStamp, AnAtomicWriteTellsTheStampOfTheFileNowInPlace) {
  test::TempDir tmp;
  const auto dir = nonAsciiFolder(tmp);
  const auto target = dir / "Vaelmoor App Save.json";
  AtomicWrite write(dir, target);
  ASSERT_EQ(write.append("{\"characters\":[],\"treasureVault\":[]}"), "");
  ASSERT_EQ(write.commit(), "");
  // The stamp is asked for after commit and compared with what a lookup by name finds, so it has
  // to describe the file that took the target's place.
  ASSERT_TRUE(write.stamp().has_value());
  platform::FileStamp byName;
  ASSERT_TRUE(platform::statFile(target, byName));
  EXPECT_EQ(write.stamp()->size, byName.size);
  EXPECT_EQ(write.stamp()->modifiedMs, byName.modifiedMs);
}

TEST(WriteAtomic, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile) {
  test::TempDir tmp;
  const auto dir = nonAsciiFolder(tmp);
  const auto target = dir / "Vault.json";
  ASSERT_EQ(writeAtomic(dir, target, "old"), "");
  {
    // Open without FILE_SHARE_DELETE, as an editor or a virus scanner might hold it.
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle stays open for the whole call, so waiting for the file cannot help and the write
    // has to give up with an error that names the failing step.
    const std::string err = writeAtomic(dir, target, "new");
    CloseHandle(held);
    EXPECT_TRUE(err.starts_with("rename ")) << err;
  }
  EXPECT_EQ(test::readFile(target), "old");
  EXPECT_TRUE(tempFilesIn(dir).empty());

  const auto folderInTheWay = dir / "taken";
  std::filesystem::create_directory(folderInTheWay);
  // A folder in the target's place makes the replace fail too; the folder must survive and the
  // temporary file must still be removed.
  EXPECT_NE(writeAtomic(dir, folderInTheWay, "x"), "");
  EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay));
  EXPECT_TRUE(tempFilesIn(dir).empty());
}

// Another program holding the file for a moment (a sync client, an indexer) delays the
// replace instead of failing it.
TEST(WriteAtomic, WaitsForAFileHeldForAMoment) {
  test::TempDir tmp;
  const auto dir = nonAsciiFolder(tmp);
  const auto target = dir / "Vaelmoor App Save.json";
  ASSERT_EQ(writeAtomic(dir, target, "old"), "");
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The write has to keep trying for longer than these 300 ms. No ASSERT may stand between here
  // and the join: its early return would destroy a joinable thread, which ends the whole test
  // program.
  std::thread release([held] {
    Sleep(300);
    CloseHandle(held);
  });
  const std::string err = writeAtomic(dir, target, "new");
  release.join();
  EXPECT_EQ(err, "");
  EXPECT_EQ(test::readFile(target), "new");
  EXPECT_TRUE(tempFilesIn(dir).empty());
}

// A folder deep enough that the export's full path passes 260 characters.
TEST(WriteAtomic, WritesPastTheOldPathLimit) {
  test::TempDir tmp;
  auto dir = nonAsciiFolder(tmp);
  while (dir.wstring().size() < 200) dir /= std::string(40, 'd');
  const auto saves = dir / "saves";
  ASSERT_EQ(platform::makeDirs(saves), "");
  // Each pass of the loop above adds 41 characters until dir has at least 200. "saves" with its
  // separator adds 6 and this name 76, so the path has at least 282.
  const auto target = saves / pathFromUtf8(std::string(70, 'n') + ".json");
  ASSERT_GT(target.wstring().size(), 260u);
  EXPECT_EQ(writeAtomic(saves, target, "{}"), "");
  // The first write creates the file and this one replaces it, so both routes meet the long path.
  EXPECT_EQ(writeAtomic(saves, target, "{\"again\":1}"), "");
  std::wstring wide = L"\\\\?\\" + target.wstring();
  for (auto& c : wide) {
    if (c == L'/') c = L'\\';
  }
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[32];
  DWORD n = 0;
  ReadFile(h, buf, sizeof buf, &n, nullptr);
  CloseHandle(h);
  EXPECT_EQ(std::string(buf, n), "{\"again\":1}");
}

TEST(MakeDirs, CreatesNestedNonAsciiFoldersAndRefusesAFileInTheWay) {
  test::TempDir tmp;
  const auto nested = nonAsciiFolder(tmp) / pathFromUtf8("Zoë") / "saves" / "old";
  EXPECT_EQ(platform::makeDirs(nested), "");
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // Empty text means success, and a folder that already exists counts as that.
  EXPECT_EQ(platform::makeDirs(nested), "");  // already there

  const auto file = nonAsciiFolder(tmp) / "saves.txt";
  test::writeFile(file, "x");
  // A file stands where a parent folder is needed, so an error text must come back.
  EXPECT_NE(platform::makeDirs(file / "sub"), "");
}

TEST(ProcessAlive, TellsARunningProcessFromAnEndedOne) {
  EXPECT_TRUE(platform::processAlive(platform::currentProcessId()));
  EXPECT_FALSE(platform::processAlive(0));

  // CreateProcessW may write into its command line, so this is an array and not a pointer to a
  // literal.
  wchar_t cmdline[] = L"cmd.exe /c exit 0";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmdline, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  // Our handle keeps the ended process's object around: its exit code tells.
  EXPECT_FALSE(platform::processAlive(static_cast<std::int64_t>(pi.dwProcessId)));
  // Closed only after the check: while a handle is open, Windows cannot give the process id to
  // another process.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace vaelmoor
