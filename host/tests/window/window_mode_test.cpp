// The real program in its default run mode on a private X display: its own window with the
// product's title, where only closing the window ends it.

#include <gtest/gtest.h>

#include <thread>

#include "desktop.h"
#include "host_process.h"
#include "window/window.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

TEST(WindowMode, OnlyClosingTheWindowEndsTheProgram) {
  Desktop desktop;
  TempDir home;
  Host host({.args = {},
             .env = {{"DISPLAY", desktop.display()}, {"GDK_BACKEND", "x11"},
                     {"GSETTINGS_BACKEND", "memory"},
                     {"HOME", home.path().string()}},
             .readAddress = false});
  const auto window = desktop.waitForWindow("Vaelmoor Companion 2.9.91", 30s);
  ASSERT_TRUE(window) << "no window titled \"Vaelmoor Companion 2.9.91\"; stderr: "
                      << host.process().stderrText();

  // A shutdown request that no heartbeat cancels would stop a browser copy after 5 s.
  httplib::Client client("127.0.0.1", 32145);
  client.set_connection_timeout(5, 0);
  for (const char* path : {"/__heartbeat", "/__shutdown"}) {
    auto res = client.Post(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 204) << path;
  }
  EXPECT_FALSE(host.process().wait(7s)) << "a shutdown request stopped the window's host";
  EXPECT_TRUE(desktop.windowExists("Vaelmoor Companion 2.9.91"));
  // Still serving the page.
  auto version = client.Get("/__version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);

  desktop.close(*window);
  const auto status = host.process().wait(15s);
  ASSERT_TRUE(status) << "still running after its window was closed";
  EXPECT_EQ(*status, 0);
  EXPECT_FALSE(host.process().readLine(100ms)) << "window mode printed something";
  EXPECT_TRUE(std::filesystem::is_directory(host.folder() / "appdata" / "Vaelmoor Companion" /
                                            "WebView2"));
}

}  // namespace
}  // namespace vaelmoor::test
