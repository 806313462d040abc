// Start-up: flags, the single-instance probe, the port choice, the folders beside the
// executable, the crash log and the run modes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "host_process.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

const std::string kUsage =
    "Usage of vaelmoor-companion:\n"
    "  -browser\n"
    "    \tOpen the app in the default browser instead of its own window\n"
    "  -no-browser\n"
    "    \tRun HTTP server without opening a browser\n";

TEST(Flags, HelpPrintsTheUsageAndExitsZero) {
  Host host({.args = {"--help"}, .readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 0);
  EXPECT_EQ(host.process().readLine(1s), "Usage of vaelmoor-companion:");
}

TEST(Flags, AnUnknownFlagPrintsTheUsageOnStandardErrorAndExitsTwo) {
  Host host({.args = {"-window"}, .readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 2);
  EXPECT_EQ(host.process().stderrText(), "flag provided but not defined: -window\n" + kUsage);
  EXPECT_FALSE(std::filesystem::exists(host.savesDir()));  // nothing happened
}

TEST(Startup, CreatesTheSavesFolderBesideTheExecutable) {
  Host host;
  struct stat st {};
  ASSERT_EQ(stat(host.savesDir().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(Startup, ASavesFolderThatCannotBeCreatedEndsTheStart) {
  Host host({.prepare = [](const std::filesystem::path& dir) { writeFile(dir / "saves", "x"); },
             .readAddress = false});
  EXPECT_EQ(host.process().wait(5s), 1);
  const auto saves = std::filesystem::canonical(host.folder()) / "saves";
  EXPECT_EQ(host.process().stderrText(),
            "Could not create saves directory: mkdir " + saves.string() + ": Not a directory\n");
}

TEST(Startup, RemovesStaleTemporaryFilesOfOurs) {
  const std::string stale = ".vaelmoor-save-2147483646-0f0f.tmp";
  Host host({.prepare = [&](const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "saves");
    writeFile(dir / stale, "half a save");
    writeFile(dir / "saves" / stale, "half an export");
    writeFile(dir / "keep.tmp", "not ours");
  }});
  EXPECT_FALSE(std::filesystem::exists(host.folder() / stale));
  EXPECT_FALSE(std::filesystem::exists(host.savesDir() / stale));
  EXPECT_TRUE(std::filesystem::exists(host.folder() / "keep.tmp"));
}

TEST(SingleInstance, ASecondCopyIsRefusedWithTheRunningVersion) {
  Host first;
  ASSERT_EQ(first.port(), 32145);
  Host second({.readAddress = false});
  EXPECT_EQ(second.process().wait(5s), 1);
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
  for (const std::string body : {"{\"version\":\"\"}", "<html>busy</html>", "{\"name\":\"x\"}"}) {
    httplib::Server other;
    other.set_socket_options([](int sock) {
      int yes = 1;  // a restarted server must bind past the last test's TIME_WAIT sockets
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    other.Get("/__version", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
    ASSERT_TRUE(other.bind_to_port("127.0.0.1", 32145));
    std::thread serving([&] { other.listen_after_bind(); });
    {
      Host host;
      EXPECT_EQ(host.port(), 32146) << body;
    }
    other.stop();
    serving.join();
  }
}

struct CrashLogCase {
  std::string name;
  EnvChanges env;             // values may use "<dir>" for the test folder
  std::string expectedPath;   // relative to the test folder; "" means no crash log anywhere
};

class CrashLog : public ::testing::TestWithParam<CrashLogCase> {};

TEST_P(CrashLog, GoesUnderTheUsersStateFolder) {
  TempDir home;
  EnvChanges env;
  for (auto [name, value] : GetParam().env) {
    if (value) {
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
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
  }
  auto res = host.client()->Get("/__version");
  ASSERT_TRUE(res);  // a missing crash log changes nothing else
}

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
  TempDir bin;
  std::filesystem::path record = bin.path() / "opened.txt";

  void SetUp() override {
    const auto script = bin.path() / "xdg-open";
    writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms(0755));
  }

  std::string waitForRecord() {
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(10ms);
    }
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
  EXPECT_EQ(host.process().wait(8s), 0);
}

TEST_F(BrowserModes, BothFlagsMeanHeadless) {
  Host host({.args = {"-browser", "--no-browser"}, .env = {{"PATH", bin.path().string()}}});
  EXPECT_EQ(host.address(), "http://127.0.0.1:32145/");
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(BrowserModes, AMissingBrowserStarterIsIgnored) {
  Host host({.args = {"-browser"}, .env = {{"PATH", "/nonexistent"}}, .readAddress = false});
  EXPECT_FALSE(host.process().wait(500ms));
  httplib::Client client("127.0.0.1", 32145);
  auto res = client.Get("/__version");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

}  // namespace
}  // namespace vaelmoor::test
