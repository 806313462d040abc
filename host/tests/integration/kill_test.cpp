// Crash safety, measured: the host is killed (SIGKILL) at random moments while large saves
// stream in, and restarted each time. The save file must always be exactly one of the
// bodies that were sent: never torn, never missing once one save was accepted.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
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

}  // namespace
}  // namespace vaelmoor::test
