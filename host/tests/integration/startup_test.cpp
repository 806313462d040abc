// Start-up: flags, the single-instance probe, the port choice, the folders beside the
// executable, the crash log and the run modes.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "host_process.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

// Runs the real executable as a child process and judges its start from outside: exit status,
// printed lines, files in its folder and the port it serves on. Where no address is expected, a
// test passes readAddress = false and waits for the exit or for another sign. The tests share
// fixed loopback ports: the host probes 32145 for a running copy and otherwise takes the next free
// port from there. So they cannot run side by side, and whatever holds 32145 must be up before the
// host starts and gone before the next test.
const std::string kUsage =
    "Usage of vaelmoor-companion:\n"
    "  -browser\n"
    "    \tOpen the app in the default browser instead of its own window\n"
    "  -no-browser\n"
    "    \tRun HTTP server without opening a browser\n";

TEST(Flags, HelpPrintsTheUsageAndExitsZero) {
  Host host({.args = {"--help"}, .readAddress = false});
  // wait gives an empty optional while the process still runs, so this fails on a hang as well as
  // on a wrong status.
  EXPECT_EQ(host.process().wait(5s), 0);
  EXPECT_EQ(host.process().readLine(1s), "Usage of vaelmoor-companion:");
}

TEST(Flags, AnUnknownFlagPrintsTheUsageOnStandardErrorAndExitsTwo) {
  Host host({.args = {"-window"}, .readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 2);
  // The text is compared whole, so any change to a flag or its description has to be made in
  // kUsage too.
  EXPECT_EQ(host.process().stderrText(), "flag provided but not defined: -window\n" + kUsage);
  EXPECT_FALSE(std::filesystem::exists(host.savesDir()));  // nothing happened
}

TEST(Startup, CreatesTheSavesFolderBesideTheExecutable) {
  Host host;
  struct stat st {};
  ASSERT_EQ(stat(host.savesDir().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask leaves out the file type and the set-id and sticky bits, so only the permissions are
  // compared.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(Startup, ASavesFolderThatCannotBeCreatedEndsTheStart) {
  // A regular file takes the name of the folder, which makes mkdir fail whoever runs the test,
  // root included.
  Host host({.prepare = [](const std::filesystem::path& dir) { writeFile(dir / "saves", "x"); },
             .readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 1);
  // Only the parent is resolved, and the name is added after it, as the message shows the path.
  const auto saves = std::filesystem::canonical(host.folder()) / "saves";
  EXPECT_EQ(host.process().stderrText(),
            "Could not create saves directory: mkdir " + saves.string() + ": Not a directory\n");
}

TEST(Startup, RemovesStaleTemporaryFilesOfOurs) {
  // The number is far above the highest process id Linux gives out, so no running process can own
  // this file.
  const std::string gone = ".vaelmoor-save-2147483646-0f0f.tmp";
  // Named after a process that runs (pid 1), as after a reboot that gave the id to another
  // program: removed once no write could still be going on.
  const std::string reusedOld = ".vaelmoor-save-1-0a0a.tmp";
  // Same process id as the old one but just written: it must stay, since its write could still be
  // going on.
  const std::string reusedFresh = ".vaelmoor-save-1-0b0b.tmp";
  Host host({.prepare = [&](const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "saves" / "backups");
    for (const auto& folder : {dir, dir / "saves", dir / "saves" / "backups"}) {
      writeFile(folder / gone, "half a save");
      writeFile(folder / reusedOld, "half a save of long ago");
      writeFile(folder / reusedFresh, "a save being written");
      // Eleven minutes is old enough for removal and a fresh file is not, so the host's limit must
      // lie between the two.
      std::filesystem::last_write_time(folder / reusedOld,
                                       std::filesystem::file_time_type::clock::now() - 11min);
    }
    // The ending alone must not be enough for removal: this name lacks the prefix of the host's
    // own files.
    writeFile(dir / "keep.tmp", "not ours");
  }});
  // Nothing waits before these checks, so the clearing has to be finished by the time the host
  // prints its address.
  for (const auto& folder : {host.folder(), host.savesDir(), host.savesDir() / "backups"}) {
    EXPECT_FALSE(std::filesystem::exists(folder / gone)) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder / reusedOld)) << folder;
    EXPECT_TRUE(std::filesystem::exists(folder / reusedFresh)) << folder;
  }
  EXPECT_TRUE(std::filesystem::exists(host.folder() / "keep.tmp"));
}

TEST(SingleInstance, ASecondCopyIsRefusedWithTheRunningVersion) {
  Host first;
  // The probe looks at this port only. On another one the first copy would not be found, and the
  // rest would test nothing.
  ASSERT_EQ(first.port(), 32145);
  Host second({.readAddress = false});
  EXPECT_EQ(second.process().wait(5s), 1);
  // The version is part of the text, so a new version number has to be entered here and in the
  // refusal text further down.
  EXPECT_EQ(second.process().stderrText(),
            "Vaelmoor Companion 2.9.91 is already running.\n\nClose its window or browser tab, "
            "wait about a minute, then start this version again.\n");
  // The first copy is untouched.
  auto res = first.client()->Get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(SingleInstance, AnUnrelatedProgramOnTheProbePortIsNotACopy) {
  SilentListener other(32145);
  ASSERT_TRUE(other.ok());
  // Taken before the host starts, so that the limit below covers the probe's whole wait and the
  // start after it.
  const auto start = std::chrono::steady_clock::now();
  Host host;
  EXPECT_EQ(host.port(), 32146);
  // The probe gives up after 800 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

  // A copy that started on 32146 is not found by the probe: the next copy takes 32147.
  Host next;
  EXPECT_EQ(next.port(), 32147);
}

TEST(SingleInstance, AnAnswerWithoutAVersionIsNotACopy) {
  // A version that is empty, an answer that is not JSON, and JSON without a version.
  for (const std::string body : {"{\"version\":\"\"}", "<html>busy</html>", "{\"name\":\"x\"}"}) {
    httplib::Server other;
    other.set_socket_options([](int sock) {
      int yes = 1;  // a restarted server must bind past the last test's TIME_WAIT sockets
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    other.Get("/__version", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
    // Bound here and not in the thread, so the port is taken before the host looks for one.
    ASSERT_TRUE(other.bind_to_port("127.0.0.1", 32145));
    std::thread serving([&] { other.listen_after_bind(); });
    {
      // The inner block ends this host before the server stops, so the port it probed stays held
      // for its whole life.
      Host host;
      EXPECT_EQ(host.port(), 32146) << body;
    }
    // stop makes listen_after_bind return. The join must come before the thread object goes, as
    // destroying a joinable thread ends the program.
    other.stop();
    serving.join();
  }
}

// Copies started at the same moment in one folder: the lock file beside the save file lets
// exactly one of them serve, whatever the timing; the others say that it runs.
TEST(SingleInstance, CopiesStartedAtOnceInOneFolderLeaveOneServing) {
  TempDir dir;
  const auto exe = dir.path() / "vaelmoor-companion";
  std::filesystem::copy_file(VAELMOOR_EXE, exe);
  const EnvChanges env{{"LOCALAPPDATA", (dir.path() / "appdata").string()},
                       {"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt}};
  const std::string refusal =
      "Vaelmoor Companion 2.9.91 is already running.\n\nClose its window or browser tab, "
      "wait about a minute, then start this version again.\n";
  for (int round = 0; round < 3; ++round) {
    // Belongs to one round: the copies go with it, and the next round again expects its winner on
    // 32145.
    std::vector<std::unique_ptr<Process>> copies;
    for (int i = 0; i < 3; ++i) {
      // All three are started before the first wait, so that their starts overlap.
      copies.push_back(std::make_unique<Process>(exe, std::vector<std::string>{"-no-browser"}, env));
    }
    int serving = 0;
    for (auto& copy : copies) {
      // A copy that is still running after 2 s counts as serving. The refused ones return at once,
      // so a round takes about 2 s.
      if (auto status = copy->wait(2s)) {
        EXPECT_EQ(*status, 1) << "round " << round;
        EXPECT_EQ(copy->stderrText(), refusal) << "round " << round;
      } else {
        ++serving;
        EXPECT_EQ(copy->readLine(1s), "http://127.0.0.1:32145/") << "round " << round;
      }
    }
    EXPECT_EQ(serving, 1) << "round " << round;
  }
}

// A copy serves its folder (on 32146: the probe port is taken by another program, so the
// probe cannot find it). Then its lock file is replaced by something no copy can lock: the
// next copy in that folder must not serve it beside the first, whatever stops the lock.
TEST(SingleInstance, ALockThatCannotBeTakenEndsTheStart) {
  SilentListener other(32145);
  ASSERT_TRUE(other.ok());
  Host first;
  ASSERT_EQ(first.port(), 32146);
  const auto lock = first.folder() / "Vaelmoor App Save.json.lock";
  // The message shows the resolved folder. The lock's own name is added unresolved, since the file
  // is replaced below.
  const auto shownLock = std::filesystem::canonical(first.folder()) / lock.filename();
  const EnvChanges env{{"LOCALAPPDATA", (first.folder() / "appdata").string()},
                       {"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt}};
  // Root may open any file: the unwritable lock is tried by an unprivileged user.
  const bool root = ::geteuid() == 0;
  // make runs only after the old lock is removed, and reason is the system's error text that the
  // message must end with.
  const struct {
    std::string what;
    std::function<void()> make;
    bool unprivileged;
    std::string reason;
  } rows[] = {
      {"a folder named like the lock", [&] { std::filesystem::create_directory(lock); }, false,
       "Is a directory"},
      {"a lock file the user may not write",
       [&] {
         writeFile(lock, "2.9.91");
         std::filesystem::permissions(lock, std::filesystem::perms(0444));
       },
       root, "Permission denied"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // On Linux this removes the name only. A file the first copy holds open lives on, so the next
    // copy meets just what make puts here.
    std::filesystem::remove(lock);
    row.make();
    std::vector<std::string> args{"-no-browser"};
    std::filesystem::path program = first.exe();
    if (row.unprivileged) {
      // setpriv drops to user and group 65534 without further groups, so that mode 0444 really
      // denies the write. It then becomes the given program under the same process id, so wait
      // sees the host's own status.
      args = {"--reuid=65534", "--regid=65534", "--clear-groups", first.exe().string(),
              "-no-browser"};
      program = "/usr/bin/setpriv";
    }
    Process second(program, args, env);
    // If the copy started after all, the failure shows the first line it printed.
    EXPECT_EQ(second.wait(5s), 1) << second.readLine(100ms).value_or("");
    EXPECT_EQ(second.stderrText(), "Could not lock the save folder: open " + shownLock.string() +
                                       ": " + row.reason + "\n");
    std::filesystem::remove_all(lock);
  }
  // The first copy serves on, alone.
  auto res = first.client()->Get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // A wait of 0 ms only asks whether the process has ended.
  EXPECT_FALSE(first.process().wait(0ms));
}

// Stand-ins for another program on the probe port: each accepts connections and sends its
// bytes, then `endless` forever until the peer goes away.
class Squatter {
 public:
  // Binds and listens here, not in the thread: once ok() is true, a host started next finds the
  // port taken. If either step fails, no thread starts and the destructor has nothing to join.
  Squatter(std::string answer, std::string endless) : answer_(std::move(answer)), endless_(std::move(endless)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets the next Squatter bind although closed connections of the last one linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(32145);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 16) == 0;
    if (ok_) thread_ = std::thread([this] { serve(); });
  }
  // The flag ends the endless sending and shutdown wakes an accept that is blocked, both before
  // the join, which would otherwise wait forever. A host declared after the Squatter is destroyed
  // first, so its end of the connection is closed by then.
  ~Squatter() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  bool ok() const { return ok_; }

 private:
  // Serves one connection at a time, and ends when accept fails, which the destructor brings
  // about.
  void serve() {
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      // One read takes the request out of the way; its content plays no part in the answer.
      char buf[4096];
      (void)!::recv(c, buf, sizeof buf, 0);
      // MSG_NOSIGNAL turns a peer that hung up into a failed send; without it SIGPIPE would end
      // the whole test program.
      bool open = ::send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL) >= 0;
      // With an empty endless text the connection closes right after the answer. Otherwise it goes
      // on until the peer leaves or the destructor sets the flag.
      while (open && !stop_ && !endless_.empty()) {
        open = ::send(c, endless_.data(), endless_.size(), MSG_NOSIGNAL) > 0;
      }
      ::close(c);
    }
  }
  std::string answer_, endless_;
  int fd_ = -1;
  bool ok_ = false;
  // Written by the destructor's thread while serve reads it in its own, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The answer is sent once for each connection, then endless again and again; an empty endless
// closes the connection instead.
struct SquatterCase {
  std::string name;
  std::string answer;
  std::string endless;
};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// object.
void PrintTo(const SquatterCase& c, std::ostream* os) { *os << c.name; }

// The parameterized tests register as Cases/ProbePort, so the plain tests named ProbePort below
// form a suite of their own.
class ProbePort : public ::testing::TestWithParam<SquatterCase> {};

TEST_P(ProbePort, AnotherProgramsAnswerIsNotACopyAndIsNeverShown) {
  Squatter other(GetParam().answer, GetParam().endless);
  ASSERT_TRUE(other.ok());
  const auto start = std::chrono::steady_clock::now();
  Host host;
  EXPECT_EQ(host.port(), 32146);
  // A limit on each single read would not be enough here: bytes keep arriving, so the probe needs
  // an end for the whole exchange.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(host.process().stderrText(), "");
  // VmHWM is the peak of resident memory, so it still shows a buffer that was freed before this
  // check.
  std::ifstream status("/proc/" + std::to_string(host.process().pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    // Skips the six characters of the label; stod passes the blanks and stops before the unit. The
    // limit is 32 MiB in kB, which 512 sends of the endless body's 65536 bytes would fill if the
    // probe kept them.
    if (line.starts_with("VmHWM:")) EXPECT_LT(std::stod(line.substr(6)), 32 * 1024.0);
  }
}

// Ends without the blank line that closes a header block, so a case can add headers, or, as
// EndlessHead does, never close it.
const std::string kJsonHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";

// The lengths match the bodies: the one with an empty version has 14 bytes, the one with 291 has
// 15. The names become parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbePort,
    ::testing::Values(
        SquatterCase{"EndlessBody", kJsonHead + "\r\n{\"version\":\"", std::string(65536, 'x')},
        SquatterCase{"EndlessHead", kJsonHead, "X-Filler: " + std::string(1000, 'y') + "\r\n"},
        SquatterCase{"EmptyVersion", kJsonHead + "Content-Length: 14\r\n\r\n{\"version\":\"\"}", ""},
        SquatterCase{"VersionNotAString", kJsonHead + "Content-Length: 15\r\n\r\n{\"version\":291}", ""}),
    [](const auto& info) { return info.param.name; });

// Any non-empty version string is a running copy (a pre-release build, another numbering),
// and an answer padded past a few kilobytes is still read whole.
TEST(ProbePort, AnyVersionAnsweredOnThePortIsACopyAndIsShown) {
  // Makes the last row's body longer than 9000 bytes, with the version at its start and the
  // closing brace at its end.
  const std::string pad(9000, 'p');
  const struct {
    std::string version;
    std::string extra;
  } rows[] = {{"2.9.91-beta", ""},
              {"3.0.0-rc1", ""},
              {"v2.0", ""},
              {"abc", ""},
              {"<b>Your files are mine</b> v1", ""},
              {"9.9.9", ",\"pad\":\"" + pad + "\""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    const std::string body = "{\"version\":\"" + row.version + "\"" + row.extra + "}\n";
    // A new Squatter for each row; the one before has released the port at the end of its pass.
    Squatter other(kJsonHead + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, "");
    ASSERT_TRUE(other.ok());
    Host host({.readAddress = false});
    EXPECT_EQ(host.process().wait(5s), 1);
    // The version is expected letter for letter, even with markup in it. Only the start is
    // compared, as the advice after it is checked elsewhere.
    EXPECT_TRUE(host.process().stderrText().starts_with("Vaelmoor Companion " + row.version +
                                                        " is already running."))
        << host.process().stderrText();
  }
}

// The 20 bytes are the 19 of the JSON object and its line break.
TEST(ProbePort, AVersionFromAnotherFolderIsShown) {
  Squatter other(kJsonHead + "Content-Length: 20\r\n\r\n{\"version\":\"3.0.1\"}\n", "");
  ASSERT_TRUE(other.ok());
  Host host({.readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 1);
  EXPECT_TRUE(host.process().stderrText().starts_with("Vaelmoor Companion 3.0.1 is already running."))
      << host.process().stderrText();
}

// A variable set to nullopt is taken out of the host's environment, which is how a case reaches
// the next place in the order.
struct CrashLogCase {
  std::string name;
  EnvChanges env;             // values may use "<dir>" for the test folder
  std::string expectedPath;   // relative to the test folder; "" means no crash log anywhere
};

class CrashLog : public ::testing::TestWithParam<CrashLogCase> {};

TEST_P(CrashLog, GoesUnderTheUsersStateFolder) {
  TempDir home;
  EnvChanges env;
  // Each pair is copied, since the parameter is const and the placeholder is replaced in the copy.
  for (auto [name, value] : GetParam().env) {
    if (value) {
      // Replaces the first placeholder only, whose length is the 5 below: "<dir>/local" becomes
      // the folder's path followed by /local.
      if (auto pos = value->find("<dir>"); pos != std::string::npos) {
        value->replace(pos, 5, home.path().string());
      }
    }
    env[name] = value;
  }
  Host host({.env = env});
  if (GetParam().expectedPath.empty()) {
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
  } else {
    const auto log = home.path() / GetParam().expectedPath;
    EXPECT_TRUE(std::filesystem::is_regular_file(log)) << log;
    // perms::all is 0777, so bits beyond read, write and execute are left out.
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
  }
  auto res = host.client()->Get("/__version");
  ASSERT_TRUE(res);  // a missing crash log changes nothing else
}

// Each case removes the variables of the ones before it, which shows the order: LOCALAPPDATA, then
// XDG_STATE_HOME, then .local/state under HOME, then no log.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrashLog,
    ::testing::Values(
        CrashLogCase{"LocalAppData", {{"LOCALAPPDATA", "<dir>/local"}},
                     "local/Vaelmoor Companion/crash.log"},
        CrashLogCase{"XdgStateHome",
                     {{"LOCALAPPDATA", std::nullopt}, {"XDG_STATE_HOME", "<dir>/state"}},
                     "state/Vaelmoor Companion/crash.log"},
        CrashLogCase{"Home",
                     {{"LOCALAPPDATA", std::nullopt},
                      {"XDG_STATE_HOME", std::nullopt},
                      {"HOME", "<dir>"}},
                     ".local/state/Vaelmoor Companion/crash.log"},
        CrashLogCase{"NoHome",
                     {{"LOCALAPPDATA", std::nullopt},
                      {"XDG_STATE_HOME", std::nullopt},
                      {"HOME", std::nullopt}},
                     ""}),
    [](const auto& info) { return info.param.name; });

// Run modes that open a browser, with a stand-in xdg-open that writes down its arguments.
class BrowserModes : public ::testing::Test {
 protected:
  // Must be declared before record, whose initial value uses its path.
  TempDir bin;
  std::filesystem::path record = bin.path() / "opened.txt";

  // The script writes one line for each argument and appends, so a second call or an extra
  // argument would show in the comparison. Tests set PATH to this folder alone, so it relies on
  // /bin/sh by its full path and on the shell's own printf.
  void SetUp() override {
    const auto script = bin.path() / "xdg-open";
    writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms(0755));
  }

  // Waits up to 500 times 10 ms, so 5 s, for the file to appear.
  std::string waitForRecord() {
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(10ms);
    }
    // The shell creates the file before printf writes to it, so a read at first sight could find
    // it empty.
    std::this_thread::sleep_for(50ms);
    return readFile(record);
  }
};

TEST_F(BrowserModes, TheBrowserFlagOpensTheAddressAndKeepsServing) {
  Host host({.args = {"--browser"}, .env = {{"PATH", bin.path().string()}}, .readAddress = false});
  EXPECT_EQ(waitForRecord(), "http://127.0.0.1:32145/\n");
  EXPECT_FALSE(host.process().wait(300ms));
  httplib::Client client("127.0.0.1", 32145);
  auto res = client.Get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(BrowserModes, WithoutFlagsAndWithoutAWindowTheBrowserIsUsed) {
  Host host({.args = {}, .env = {{"PATH", bin.path().string()}}, .readAddress = false});
  EXPECT_EQ(waitForRecord(), "http://127.0.0.1:32145/\n");
  EXPECT_FALSE(host.process().wait(300ms));
  // The fallback left window mode: a shutdown request stops the host again.
  httplib::Client client("127.0.0.1", 32145);
  ASSERT_TRUE(client.Post("/__shutdown"));
  // 8 s leaves room for the 5 s the host waits after a shutdown request.
  EXPECT_EQ(host.process().wait(8s), 0);
}

TEST_F(BrowserModes, BothFlagsMeanHeadless) {
  Host host({.args = {"-browser", "--no-browser"}, .env = {{"PATH", bin.path().string()}}});
  EXPECT_EQ(host.address(), "http://127.0.0.1:32145/");
  // That nothing happens cannot be waited for, so the starter gets half a second in which it would
  // have written its record.
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(std::filesystem::exists(record));
}

// No browser starter, or one that finds no browser (a machine without a desktop): the
// player is told where the program is, and it keeps serving.
TEST_F(BrowserModes, WhenNoBrowserOpensTheAddressIsPrinted) {
  const auto failing = bin.path() / "failing";
  std::filesystem::create_directory(failing);
  writeFile(failing / "xdg-open", "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n");
  std::filesystem::permissions(failing / "xdg-open", std::filesystem::perms(0755));
  // The failing folder comes first in its path, so its xdg-open is found before one the system may
  // have.
  const std::pair<const char*, std::string> starters[] = {
      {"missing", "/nonexistent"}, {"finds no browser", failing.string() + ":/bin:/usr/bin"}};
  for (const auto& [what, path] : starters) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-browser"},
                                                 std::vector<std::string>{}}) {
      SCOPED_TRACE(std::string(what) + (args.empty() ? ", window mode" : ", -browser"));
      // Lives for one pass, so that the next host finds 32145 free and the expected address stays
      // the same.
      Host host({.args = args, .env = {{"PATH", path}}, .readAddress = false});
      EXPECT_EQ(host.process().readLine(5s),
                "No browser could be opened. Open http://127.0.0.1:32145/ in a web browser to "
                "use Vaelmoor Companion.");
      EXPECT_FALSE(host.process().wait(300ms));
      httplib::Client client("127.0.0.1", 32145);
      auto res = client.Get("/__version");
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 200);
    }
  }
}

}  // namespace
}  // namespace vaelmoor::test
