// Windows implementation of platform.h (built by the Windows cross build).

#include "platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "paths.h"
#include "windows_text.h"

namespace vaelmoor::platform {
namespace {

std::string errorText(DWORD code) {
  wchar_t* buf = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::string text;
  if (n && buf) {
    text = narrow(std::wstring_view(buf, n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
      text.pop_back();
    }
  }
  if (buf) LocalFree(buf);
  if (text.empty()) text = "Windows error " + std::to_string(code);
  return text;
}

std::string describe(std::string_view op, const std::filesystem::path& path, DWORD code) {
  return std::string(op) + " " + utf8FromPath(path) + ": " + errorText(code);
}

// The form of a path that the file calls take beyond MAX_PATH (260 characters): a deep
// folder must not make a long export name fail. Our paths are absolute and clean (the
// executable's folder joined with plain names), as "\\?\" paths must be; shorter ones stay
// as they are.
std::wstring longPath(const std::filesystem::path& path) {
  std::wstring p = path.wstring();
  if (p.size() < 240 || p.starts_with(L"\\\\?\\")) return p;
  for (auto& c : p) {
    if (c == L'/') c = L'\\';
  }
  if (p.size() >= 3 && p[1] == L':' && p[2] == L'\\') return L"\\\\?\\" + p;
  if (p.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + p.substr(2);
  return p;
}

// Quotes one argument the way the C run time's command-line parser reads it back.
std::wstring quoteArg(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') out.append(slashes * 2 + 1, L'\\');
    else out.append(slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

bool startProcess(const std::wstring& program, const std::vector<std::wstring>& args, bool hidden) {
  std::wstring cmdline = quoteArg(program);
  for (const auto& a : args) cmdline += L" " + quoteArg(a);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  DWORD flags = 0;
  if (hidden) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    flags = CREATE_NO_WINDOW;
  }
  PROCESS_INFORMATION pi{};
  // No handle inheritance: the child must not keep our listener or connections open.
  if (!CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                      &si, &pi)) {
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

std::FILE* crashLog = nullptr;

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* info) {
  if (crashLog && info && info->ExceptionRecord) {
    std::fprintf(crashLog, "fatal error: exception 0x%08lX at %p\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(crashLog);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

std::string executablePath(std::filesystem::path& out) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return "GetModuleFileNameW: " + errorText(GetLastError());
    if (n < buf.size()) {
      out = std::filesystem::path(std::wstring(buf.data(), n));
      return "";
    }
    buf.resize(buf.size() * 2);
  }
}

void fatalBox(const std::string& text) {
  MessageBoxW(nullptr, wide(text).c_str(), L"Vaelmoor Companion", MB_OK | MB_ICONERROR);
  std::exit(1);
}

void openBrowser(const std::string& address, std::function<void()> unopened) {
  const std::wstring url = wide(address);
  if (startProcess(L"rundll32.exe", {L"url.dll,FileProtocolHandler", url}, false)) return;
  if (!startProcess(L"cmd.exe", {L"/c", L"start", L"", url}, true) && unopened) unopened();
}

namespace {

bool isFile(const std::wstring& path) {
  const DWORD attrs = GetFileAttributesW(path.c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}

// The default value of App Paths\msedge.exe, where Edge's installer puts its path.
std::wstring edgeFromAppPaths(HKEY root) {
  const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  DWORD size = 0;
  if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS || size == 0) {
    return {};
  }
  std::wstring path(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(path.size() * sizeof(wchar_t));
  if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, path.data(),
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  path.resize(wcsnlen(path.c_str(), path.size()));
  // Some installers quote the path.
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') {
    path = path.substr(1, path.size() - 2);
  }
  return path;
}

std::wstring findEdge() {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (auto path = edgeFromAppPaths(root); !path.empty() && isFile(path)) return path;
  }
  for (const wchar_t* base : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    const wchar_t* dir = _wgetenv(base);
    if (!dir || !*dir) continue;
    std::wstring path = std::wstring(dir) + L"\\Microsoft\\Edge\\Application\\msedge.exe";
    if (isFile(path)) return path;
  }
  return {};
}

}  // namespace

bool openAppWindow(const std::string& address, const std::filesystem::path& profileDir) {
  const std::wstring edge = findEdge();
  if (edge.empty()) return false;
  makeDirs(profileDir);  // Edge makes it too; a failure shows there
  return startProcess(edge,
                      {L"--app=" + wide(address), L"--user-data-dir=" + profileDir.wstring(),
                       L"--no-first-run", L"--no-default-browser-check", L"--start-maximized"},
                      false);
}

std::filesystem::path localAppDataDir() {
  const wchar_t* dir = _wgetenv(L"LOCALAPPDATA");
  if (!dir || !*dir) return {};
  return std::filesystem::path(dir);
}

std::string makeDirs(const std::filesystem::path& dir) {
  DWORD attrs = GetFileAttributesW(longPath(dir).c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES) {
    return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? "" : describe("mkdir", dir, ERROR_DIRECTORY);
  }
  const auto parent = dir.parent_path();
  if (!parent.empty() && parent != dir && parent != dir.root_path()) {
    if (auto err = makeDirs(parent); !err.empty()) return err;
  }
  if (!CreateDirectoryW(longPath(dir).c_str(), nullptr)) {
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS) return "";
    return describe("mkdir", dir, code);
  }
  return "";
}

std::FILE* openForAppend(const std::filesystem::path& path) {
  return _wfopen(path.c_str(), L"ab");
}

std::FILE* openForRead(const std::filesystem::path& path) {
  // Shared for deletion too, so that a save may be renamed over the file while it is read.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "rb");
  if (!file) _close(fd);
  return file;
}

namespace {

// FILETIME counts 100 ns steps from 1601; 11,644,473,600 s lie between 1601 and 1970.
FileStamp stampOf(DWORD sizeHigh, DWORD sizeLow, FILETIME written) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  const std::int64_t sinceUnix = static_cast<std::int64_t>(ticks) - 116444736000000000LL;
  const std::int64_t ms = sinceUnix >= 0 ? sinceUnix / 10000 : -((-sinceUnix + 9999) / 10000);
  return FileStamp{(static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow, ms};
}

}  // namespace

bool statFile(const std::filesystem::path& path, FileStamp& out) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;
  }
  out = stampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
  return true;
}

bool statOpenFile(std::FILE* file, FileStamp& out) {
  if (!file) return false;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  BY_HANDLE_FILE_INFORMATION info{};
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  out = stampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime);
  return true;
}

void installCrashOutput(std::FILE* log) {
  crashLog = log;
  if (!log) return;
  // A GUI program has no console: the run time's own fatal messages go to the log.
  _dup2(_fileno(log), 2);
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(log))));
  SetUnhandledExceptionFilter(onUnhandledException);
}

void setListenerOptions(std::intptr_t socket) {
  // Alone, so that no other program can bind the port while we listen (SO_REUSEADDR would
  // let it on Windows).
  BOOL yes = TRUE;
  setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
             reinterpret_cast<const char*>(&yes), sizeof(yes));
}

std::string createTempFile(const std::filesystem::path& folder, std::string_view prefix,
                           std::string_view suffix, TempFile& out) {
  std::random_device seed;
  std::mt19937_64 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char random[17];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(rng()));
    auto path = folder / pathFromUtf8(std::string(prefix) + random + std::string(suffix));
    HANDLE h = CreateFileW(longPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      out.handle = reinterpret_cast<std::intptr_t>(h);
      out.path = std::move(path);
      return "";
    }
    DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      return describe("open", path, code);
    }
  }
  return describe("open", folder, ERROR_FILE_EXISTS);
}

std::string writeAll(TempFile& file, std::string_view bytes) {
  HANDLE h = reinterpret_cast<HANDLE>(file.handle);
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr)) {
      return describe("write", file.path, GetLastError());
    }
    bytes.remove_prefix(written);
  }
  return "";
}

std::string syncFile(TempFile& file) {
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(file.handle))) {
    return describe("sync", file.path, GetLastError());
  }
  return "";
}

std::string closeFile(TempFile& file) {
  HANDLE h = reinterpret_cast<HANDLE>(file.handle);
  file.handle = -1;
  if (!CloseHandle(h)) return describe("close", file.path, GetLastError());
  return "";
}

void closeQuietly(TempFile& file) {
  if (file.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(file.handle));
  file.handle = -1;
}

std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::wstring source = longPath(from), target = longPath(to);
  // A sync client, an indexer or a virus scanner may hold the target open for a moment:
  // refused for that, the replace is tried again for about a second before it fails.
  constexpr int kTries = 11;
  for (int attempt = 1;; ++attempt) {
    // Write-through: the call returns only after the move has reached the disk.
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return "";
    }
    const DWORD code = GetLastError();
    const bool busy = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
                      code == ERROR_LOCK_VIOLATION;
    // Access is also denied for good (a folder in the way, a read-only file): those fail
    // after the same second, which a save can spare.
    if (!busy || attempt == kTries) {
      return "rename " + utf8FromPath(from) + " " + utf8FromPath(to) + ": " + errorText(code);
    }
    Sleep(100);
  }
}

// The rename was written through; folders cannot be flushed on their own here.
std::string syncFolder(const std::filesystem::path&) { return ""; }

void removeQuietly(const std::filesystem::path& path) { DeleteFileW(longPath(path).c_str()); }

std::int64_t currentProcessId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

LockResult lockFile(const std::filesystem::path& path, std::string_view text,
                    std::string& holderText, std::string& error) {
  // Never closed: the lock lasts as long as the process, and goes with it however it ends.
  HANDLE h = CreateFileW(longPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = describe("open", path, GetLastError());
    return LockResult::Failed;
  }
  // The locked byte lies far past the text, so that others can still read the text.
  OVERLAPPED where{};
  where.OffsetHigh = 1;
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
      char buf[64];
      DWORD n = 0;
      if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) n = 0;
      holderText.assign(buf, n);
      CloseHandle(h);
      return LockResult::Held;
    }
    CloseHandle(h);
    error = describe("lock", path, code);
    return LockResult::Failed;
  }
  DWORD written = 0;
  if (SetEndOfFile(h)) WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return LockResult::Taken;
}

void returnFreedMemory() {}

bool processAlive(std::int64_t pid) {
  if (pid <= 0) return false;
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return alive;
}

}  // namespace vaelmoor::platform
