// Crash safety, measured: the host is killed (SIGKILL) at random moments while large saves
// stream in, and restarted each time. The save file must always be exactly one of the
// bodies that were sent: never torn, never missing once one save was accepted.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>
#include <thread>

#include "host_process.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

// Bodies of 1 to 4 MiB, each with its own marker, shaped like real saves.
std::vector<std::string> makeBodies() {
  std::vector<std::string> bodies;
  const std::string character =
      "{\"id\":\"char_1700000000000_k3x9\",\"name\":\"Orrin Blackbarrow\",\"level\":5,"
      "\"notes\":\"Sworn to the Lantern Watch of Vaelmoor; carries a map of the drowned roads.\"},";
  for (int i = 0; i < 8; ++i) {
    const std::size_t size = (1u << 20) + static_cast<std::size_t>(i) * (3u << 20) / 7;
    std::string body = "{\"version\":2,\"savedAt\":\"body-" + std::to_string(i) + "\",\"characters\":[";
    while (body.size() + character.size() + 40 < size) body += character;
    body.pop_back();
    body += "],\"treasureVault\":[]}";
    bodies.push_back(std::move(body));
  }
  return bodies;
}

TEST(KillTest, TheSaveFileIsAlwaysOneCompleteBody) {
  const auto bodies = makeBodies();
  const std::set<std::string> sent(bodies.begin(), bodies.end());
  std::mt19937 rng(20250131);
  std::uniform_int_distribution<int> delayMs(5, 120);
  TempDir dir;
  std::filesystem::copy_file(VAELMOOR_EXE, dir.path() / "vaelmoor-companion");
  const auto savePath = dir.path() / "Vaelmoor App Save.json";
  bool accepted = false;
  int saves = 0;

  for (int round = 0; round < 30; ++round) {
    Process host(dir.path() / "vaelmoor-companion", {"-no-browser"},
                 {{"LOCALAPPDATA", (dir.path() / "appdata").string()}});
    auto address = host.readLine(10s);
    ASSERT_TRUE(address) << host.stderrText();
    const int port = std::stoi(address->substr(std::string("http://127.0.0.1:").size()));

    std::atomic<bool> stop{false};
    std::atomic<int> ok{0};
    std::thread writer([&, round] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(5, 0);
      for (std::size_t i = static_cast<std::size_t>(round); !stop; ++i) {
        auto res = client.Post("/__app_save", bodies[i % bodies.size()], "application/json");
        if (!res) break;  // killed
        if (res->status == 200) ++ok;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    host.kill(SIGKILL);
    ASSERT_EQ(host.wait(5s), 128 + SIGKILL);
    stop = true;
    writer.join();
    saves += ok;
    accepted = accepted || ok > 0;

    if (accepted) {
      ASSERT_TRUE(std::filesystem::exists(savePath)) << "round " << round;
    }
    if (std::filesystem::exists(savePath)) {
      ASSERT_TRUE(sent.count(readFile(savePath))) << "torn save file after round " << round;
    }
  }
  EXPECT_TRUE(accepted);
  RecordProperty("acceptedSaves", saves);

  // Temporary files of the killed copies are cleared by the next start.
  Process last(dir.path() / "vaelmoor-companion", {"-no-browser"},
               {{"LOCALAPPDATA", (dir.path() / "appdata").string()}});
  ASSERT_TRUE(last.readLine(10s));
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".vaelmoor-save-")) << e.path();
  }
}

// Saves that keep shrinking the roster make a backup each, and rotation deletes the oldest:
// killed at any moment, the save file is one of the bodies, every backup is one of the bodies
// too, and the next start leaves no temporary file in either folder and prunes what a kill
// before the rotation left.
TEST(KillTest, BackupsAndTheirRotationAreNeverTorn) {
  std::vector<std::string> bodies;
  for (int i = 0; i < 6; ++i) {
    // Many characters, then few, in turn: every second save shrinks the roster.
    const int characters = i % 2 ? 1 + i : 2000 + 700 * i;
    std::string body = "{\"version\":2,\"savedAt\":\"body-" + std::to_string(i) + "\",\"characters\":[";
    for (int c = 0; c < characters; ++c) {
      body += std::string(c ? "," : "") +
              "{\"name\":\"Orrin Blackbarrow\",\"notes\":\"Keeper of the drowned roads' map.\"}";
    }
    bodies.push_back(body + "],\"treasureVault\":[]}");
  }
  const std::set<std::string> sent(bodies.begin(), bodies.end());
  std::mt19937 rng(20261230);
  std::uniform_int_distribution<int> delayMs(20, 200);
  TempDir dir;
  std::filesystem::copy_file(VAELMOOR_EXE, dir.path() / "vaelmoor-companion");
  const auto savePath = dir.path() / "Vaelmoor App Save.json";
  const auto backups = dir.path() / "saves" / "backups";
  const EnvChanges env{{"LOCALAPPDATA", (dir.path() / "appdata").string()}};
  int saves = 0;
  std::size_t mostBackups = 0;

  for (int round = 0; round < 25; ++round) {
    Process host(dir.path() / "vaelmoor-companion", {"-no-browser"}, env);
    auto address = host.readLine(10s);
    ASSERT_TRUE(address) << host.stderrText();
    const int port = std::stoi(address->substr(std::string("http://127.0.0.1:").size()));

    std::atomic<bool> stop{false};
    std::atomic<int> ok{0};
    std::thread writer([&, round] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(5, 0);
      for (std::size_t i = static_cast<std::size_t>(round); !stop; ++i) {
        auto res = client.Post("/__app_save", bodies[i % bodies.size()], "application/json");
        if (!res) break;  // killed
        if (res->status == 200) ++ok;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    host.kill(SIGKILL);
    ASSERT_EQ(host.wait(5s), 128 + SIGKILL);
    stop = true;
    writer.join();
    saves += ok;

    if (std::filesystem::exists(savePath)) {
      ASSERT_TRUE(sent.count(readFile(savePath))) << "torn save file after round " << round;
    } else {
      ASSERT_EQ(saves, 0) << "the save file is gone after round " << round;
    }
    std::size_t count = 0;
    if (std::filesystem::exists(backups)) {
      for (const auto& e : std::filesystem::directory_iterator(backups)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".vaelmoor-save-")) continue;  // a crashed write's, cleared below
        ++count;
        ASSERT_TRUE(sent.count(readFile(e.path()))) << "torn backup " << name << " after round " << round;
      }
    }
    mostBackups = std::max(mostBackups, count);
  }
  RecordProperty("acceptedSaves", saves);
  // Enough backups were made for rotation to delete some; killed between a backup and its
  // rotation, one more may stay until the next.
  EXPECT_GE(saves, 60);
  EXPECT_GE(mostBackups, 30u);
  EXPECT_LE(mostBackups, 32u);  // the newest 30, the largest roster, one more

  // What the next start must keep: the newest 30 and the largest roster (all of one day,
  // unless the test ran over midnight).
  struct Kept {
    std::string name;
    std::pair<std::time_t, int> when;  // UTC second, copy
    std::size_t characters;
  };
  std::vector<Kept> before;
  for (const auto& e : std::filesystem::directory_iterator(backups)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".vaelmoor-save-")) continue;
    std::tm utc{};
    const char* rest = strptime(name.c_str(), "Vaelmoor App Save %Y-%m-%dT%H-%M-%SZ", &utc);
    ASSERT_NE(rest, nullptr) << name;
    int copy = 1;
    std::sscanf(rest, " (%d)", &copy);
    const std::string bytes = readFile(e.path());
    const std::size_t characters = static_cast<std::size_t>(
        std::count(bytes.begin(), bytes.end(), '{') - 1);
    before.push_back({name, {timegm(&utc), copy}, characters});
  }
  std::sort(before.begin(), before.end(), [](const Kept& a, const Kept& b) { return a.when > b.when; });
  std::set<std::string> expected;
  const Kept* largest = nullptr;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i < 30) expected.insert(before[i].name);
    if (!largest || before[i].characters > largest->characters) largest = &before[i];
  }
  if (largest) expected.insert(largest->name);
  const bool oneDay = before.empty() || before.front().when.first / 86400 == before.back().when.first / 86400;

  Process last(dir.path() / "vaelmoor-companion", {"-no-browser"}, env);
  ASSERT_TRUE(last.readLine(10s));
  for (const auto& folder : {dir.path(), backups}) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      EXPECT_FALSE(e.path().filename().string().starts_with(".vaelmoor-save-")) << e.path();
    }
  }
  // The start prunes what a kill between a backup and its pruning left.
  std::set<std::string> after;
  for (int i = 0; i < 200; ++i) {
    after.clear();
    for (const auto& e : std::filesystem::directory_iterator(backups)) {
      after.insert(e.path().filename().string());
    }
    if (after.size() <= expected.size()) break;
    std::this_thread::sleep_for(25ms);
  }
  if (oneDay) EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace vaelmoor::test
