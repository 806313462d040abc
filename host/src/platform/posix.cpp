// POSIX implementation of platform.h (Linux first; nothing here is Linux-only except
// /proc/self/exe).

#include "platform.h"

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/file.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

extern char** environ;

namespace vaelmoor::platform {
namespace {

std::string describe(std::string_view op, const std::filesystem::path& path, int err) {
  return std::string(op) + " " + path.string() + ": " + std::strerror(err);
}

std::string envOr(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A blocking GTK 3 error dialog, when the library can be loaded; the program has no build
// dependency on GTK, so a machine without it just gets the standard-error line.
void showGtkDialog(const std::string& text) {
  void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!gtk) return;
  using InitCheck = int (*)(int*, char***);
  using DialogNew = void* (*)(void*, int, int, int, const char*, ...);
  using SetTitle = void (*)(void*, const char*);
  using Run = int (*)(void*);
  using Destroy = void (*)(void*);
  using Pending = int (*)();
  using Iterate = int (*)();
  auto initCheck = reinterpret_cast<InitCheck>(dlsym(gtk, "gtk_init_check"));
  auto dialogNew = reinterpret_cast<DialogNew>(dlsym(gtk, "gtk_message_dialog_new"));
  auto setTitle = reinterpret_cast<SetTitle>(dlsym(gtk, "gtk_window_set_title"));
  auto run = reinterpret_cast<Run>(dlsym(gtk, "gtk_dialog_run"));
  auto destroy = reinterpret_cast<Destroy>(dlsym(gtk, "gtk_widget_destroy"));
  auto pending = reinterpret_cast<Pending>(dlsym(gtk, "gtk_events_pending"));
  auto iterate = reinterpret_cast<Iterate>(dlsym(gtk, "gtk_main_iteration"));
  if (!initCheck || !dialogNew || !setTitle || !run || !destroy || !pending || !iterate) return;
  if (!initCheck(nullptr, nullptr)) return;
  constexpr int kModal = 1, kMessageError = 3, kButtonsOk = 1;
  void* dialog = dialogNew(nullptr, kModal, kMessageError, kButtonsOk, "%s", text.c_str());
  if (!dialog) return;
  setTitle(dialog, "Vaelmoor Companion");
  run(dialog);
  destroy(dialog);
  while (pending()) iterate();
}

int crashLogFd = -1;

void writeAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Runs in a signal handler: only async-signal-safe calls.
void onFatalSignal(int sig) {
  char line[64] = "fatal error: signal ";
  char digits[8];
  int n = 0;
  for (int v = sig; v > 0 && n < 7; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  size_t len = std::strlen(line);
  while (n > 0) line[len++] = digits[--n];
  line[len++] = '\n';
  line[len] = '\0';
  writeAll(STDERR_FILENO, line);
  if (crashLogFd >= 0) writeAll(crashLogFd, line);
  ::raise(sig);  // SA_RESETHAND restored the default action
}

}  // namespace

std::string executablePath(std::filesystem::path& out) {
  std::vector<char> buf(1024);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return describe("readlink", "/proc/self/exe", errno);
    if (static_cast<size_t>(n) < buf.size()) {
      out = std::filesystem::path(std::string(buf.data(), static_cast<size_t>(n)));
      return "";
    }
    buf.resize(buf.size() * 2);
  }
}

void fatalBox(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (!envOr("DISPLAY").empty() || !envOr("WAYLAND_DISPLAY").empty()) showGtkDialog(text);
  std::exit(1);
}

void openBrowser(const std::string& address, std::function<void()> unopened) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The browser it may start must not inherit our listener or connections.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string arg = address;
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (unopened) unopened();
    return;
  }
  // Fire and forget, but reap it so that no zombie stays behind; a failure means that no
  // browser was found.
  std::thread([pid, unopened = std::move(unopened)] {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) &&
        unopened) {
      unopened();
    }
  }).detach();
}

// Edge's app mode is the Windows window; here the WebKitGTK window is.
bool openAppWindow(const std::string&, const std::filesystem::path&) { return false; }

std::filesystem::path localAppDataDir() {
  if (auto dir = envOr("LOCALAPPDATA"); !dir.empty()) return dir;
  // XDG: a relative XDG_STATE_HOME is invalid and must be ignored.
  if (auto dir = envOr("XDG_STATE_HOME"); !dir.empty() && dir.front() == '/') return dir;
  if (auto home = envOr("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "state";
  }
  return {};
}

std::string makeDirs(const std::filesystem::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? "" : describe("mkdir", dir, ENOTDIR);
  }
  const auto parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    if (auto err = makeDirs(parent); !err.empty()) return err;
  }
  if (::mkdir(dir.c_str(), 0755) != 0) {
    int err = errno;
    if (err == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "";
    return describe("mkdir", dir, err);
  }
  return "";
}

std::FILE* openForAppend(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}

std::FILE* openForRead(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* file = nullptr;
  // O_NONBLOCK: a FIFO in the way must not hang the open; a regular file ignores it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

namespace {

FileStamp stampOf(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

}  // namespace

bool statFile(const std::filesystem::path& path, FileStamp& out) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out = stampOf(st);
  return true;
}

bool statOpenFile(std::FILE* file, FileStamp& out) {
  struct stat st {};
  if (!file || ::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out = stampOf(st);
  return true;
}

void installCrashOutput(std::FILE* log) {
  crashLogFd = log ? fileno(log) : -1;
  // A small alternate stack so that a stack overflow on the main thread is still reported.
  static std::vector<char> altStack(64 * 1024);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  ::sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(sig, &sa, nullptr);
}

void setListenerOptions(std::intptr_t socket) {
  const int fd = static_cast<int>(socket);
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

std::string createTempFile(const std::filesystem::path& folder, std::string_view prefix,
                           std::string_view suffix, TempFile& out) {
  std::random_device seed;
  std::mt19937_64 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char random[17];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(rng()));
    auto path = folder / (std::string(prefix) + random + std::string(suffix));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0644);  // as a normal file would be; failure is harmless
      out.handle = fd;
      out.path = std::move(path);
      return "";
    }
    if (errno != EEXIST) return describe("open", path, errno);
  }
  return describe("open", folder / (std::string(prefix) + "*" + std::string(suffix)), EEXIST);
}

std::string writeAll(TempFile& file, std::string_view bytes) {
  const int fd = static_cast<int>(file.handle);
  const std::uint64_t start = file.written;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return describe("write", file.path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    file.written += static_cast<std::uint64_t>(n);
  }
#ifdef SYNC_FILE_RANGE_WRITE
  // Start putting these bytes on the disk now, while the rest of the body is still coming:
  // the flush at the end then has less left to do. Only a hint; the flush is what counts.
  if (file.written > start) {
    ::sync_file_range(fd, static_cast<off_t>(start), static_cast<off_t>(file.written - start),
                      SYNC_FILE_RANGE_WRITE);
  }
#endif
  return "";
}

std::string syncFile(TempFile& file) {
  if (::fsync(static_cast<int>(file.handle)) != 0) return describe("sync", file.path, errno);
  return "";
}

std::string closeFile(TempFile& file) {
  const int fd = static_cast<int>(file.handle);
  file.handle = -1;
  if (::close(fd) != 0) return describe("close", file.path, errno);
  return "";
}

void closeQuietly(TempFile& file) {
  if (file.handle >= 0) ::close(static_cast<int>(file.handle));
  file.handle = -1;
}

std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return "rename " + from.string() + " " + to.string() + ": " + std::strerror(errno);
  }
  return "";
}

std::string syncFolder(const std::filesystem::path& folder) {
  const char* name = folder.empty() ? "." : folder.c_str();
  int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return describe("open", folder, errno);
  std::string err;
  if (::fsync(fd) != 0) err = describe("sync", folder, errno);
  ::close(fd);
  return err;
}

void removeQuietly(const std::filesystem::path& path) { ::unlink(path.c_str()); }

std::int64_t currentProcessId() { return ::getpid(); }

bool processAlive(std::int64_t pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

LockResult lockFile(const std::filesystem::path& path, std::string_view text,
                    std::string& holderText, std::string& error) {
  // Never closed: the lock lasts as long as the process, and goes with it however it ends.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe("open", path, errno);
    return LockResult::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char buf[64];
      const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
      holderText.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
      ::close(fd);
      return LockResult::Held;
    }
    ::close(fd);
    error = describe("lock", path, err);
    return LockResult::Failed;
  }
  if (::ftruncate(fd, 0) == 0) {
    (void)!::pwrite(fd, text.data(), text.size(), 0);
  }
  return LockResult::Taken;
}

void returnFreedMemory() {
#ifdef __GLIBC__
  // Fixed thresholds: large buffers are mapped and unmapped on their own, and the heap top
  // is trimmed, instead of glibc raising its thresholds to keep freed blocks for reuse.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace vaelmoor::platform
