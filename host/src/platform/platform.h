#pragma once
// Everything that differs between Windows and POSIX systems lives behind this header:
// posix.cpp and windows.cpp implement it. Errors are returned as text in the operating
// system's words, empty on success.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vaelmoor::platform {

// The running executable's own path (not the working directory).
std::string executablePath(std::filesystem::path& out);

// Shows a blocking error message (where a desktop is available; always on standard error on
// POSIX), then ends the process with exit status 1.
[[noreturn]] void fatalBox(const std::string& text);

// Asks the system to open the address in the default browser; does not wait for it. When the
// system reports that no browser could be opened (a machine without a desktop), `unopened`
// is called, perhaps later and from another thread.
void openBrowser(const std::string& address, std::function<void()> unopened = {});

// Opens the address in an app window of an installed browser (Microsoft Edge's --app mode,
// on Windows), with its own profile in `profileDir`. False when there is no such browser
// here; the page then lives as in the default browser.
bool openAppWindow(const std::string& address, const std::filesystem::path& profileDir);

// The per-user folder under which "Vaelmoor Companion/crash.log" lives; empty when the user
// has none (then there is no crash log).
std::filesystem::path localAppDataDir();

// Creates the folder and its missing parents (mode 0755 on POSIX).
std::string makeDirs(const std::filesystem::path& dir);

// Opens a file for appending, creating it if missing (mode 0644 on POSIX); null on failure.
std::FILE* openForAppend(const std::filesystem::path& path);

// Opens a regular file for reading, not through a symbolic link; null otherwise. Others may
// still replace or delete it meanwhile (the reader keeps what it opened).
std::FILE* openForRead(const std::filesystem::path& path);

// A file's size and the time it was last written, in milliseconds since 1970 (UTC).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedMs = 0;
};
// The stamp of a regular file by its name, not through a symbolic link: a look at the folder
// entry only, the file is never opened. False when there is no such regular file.
bool statFile(const std::filesystem::path& path, FileStamp& out);
// The stamp of a file opened by openForRead: of what was opened, whatever the name holds now.
bool statOpenFile(std::FILE* file, FileStamp& out);

// From now on, fatal crashes (signals, unhandled exceptions) are reported into `log` as well.
void installCrashOutput(std::FILE* log);

// Socket options for the listener: the port must be ours alone (no SO_REUSEPORT sharing).
void setListenerOptions(std::intptr_t socket);

// A file we write and then rename into place.
struct TempFile {
  std::intptr_t handle = -1;
  std::filesystem::path path;
  std::uint64_t written = 0;
};

// Creates a new file `prefix + <unique> + suffix` in `folder` that did not exist before.
std::string createTempFile(const std::filesystem::path& folder, std::string_view prefix,
                           std::string_view suffix, TempFile& out);
std::string writeAll(TempFile& file, std::string_view bytes);
// Flushes the file's bytes to stable storage.
std::string syncFile(TempFile& file);
std::string closeFile(TempFile& file);
void closeQuietly(TempFile& file);
// Renames `from` onto `to`, replacing it.
std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Flushes the folder's entries (a rename in it) to stable storage; nothing to do where the
// rename itself is written through.
std::string syncFolder(const std::filesystem::path& folder);
void removeQuietly(const std::filesystem::path& path);

// One copy of the program per folder: an exclusive lock on `path` (created if missing) held
// until the process ends. Returns Taken, Held (by another process: `holderText` gets the
// first bytes of the file, at most 64) or Failed (`error` set).
enum class LockResult { Taken, Held, Failed };
LockResult lockFile(const std::filesystem::path& path, std::string_view text,
                    std::string& holderText, std::string& error);

// Memory freed by the program goes back to the system (no large cached heaps).
void returnFreedMemory();

std::int64_t currentProcessId();
bool processAlive(std::int64_t pid);

}  // namespace vaelmoor::platform
