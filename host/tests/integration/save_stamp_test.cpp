// The save file's stamp (size and time of change) as the page sees it: the stamp route, the
// headers of the save read and the reply of a save, against the real executable.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "host_process.h"
#include "temp_dir.h"
#include "raw_http.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono;

// Checks that one stamp, the save file's size and its time of change in milliseconds, is told
// alike by the stamp route, the save read's headers and the save's reply. Each test starts its own
// host, changes the file through a POST or directly on disk, and compares the answers with the
// file itself. Requests are written out byte by byte, so that a test controls the headers it
// sends. A write moves the time of change, so setModified has to come after writeFile.
std::string request(const Host& host, const std::string& method, const std::string& target,
                    const std::string& body = "") {
  return rawExchange(host.port(), method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                      std::to_string(host.port()) + "\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                      body);
}

// The checks here do not stop the test, so an unexpected reply is reported before parse throws on
// a body that is not JSON.
nlohmann::json stampOf(const Host& host) {
  const std::string reply = request(host, "GET", "/__save_stamp");
  EXPECT_EQ(statusOf(reply), 200) << reply;
  EXPECT_EQ(headerOf(reply, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(headerOf(reply, "Cache-Control"), "no-store");
  EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
  return nlohmann::json::parse(bodyOf(reply));
}

// The file's time of change as the file system keeps it, in ms since 1970.
std::int64_t modifiedMs(const std::filesystem::path& path) {
  // The file clock may count from another epoch than 1970, so the time goes through the system
  // clock first.
  const auto sys = std::filesystem::file_time_type::clock::to_sys(std::filesystem::last_write_time(path));
  // The cast cuts the part below a millisecond: 5.1239 s counts as 5123. Comparisons with the host
  // hold only while it cuts in the same way.
  return duration_cast<milliseconds>(sys.time_since_epoch()).count();
}

// Takes whole milliseconds, so a test can compare the count it set with the host's answer exactly.
void setModified(const std::filesystem::path& path, sys_time<milliseconds> when) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(when));
}

// Turns each %XX back into one byte, so "%C3%A4" gives the two UTF-8 bytes of one letter. A "+"
// stays a "+", and stoi throws when no hex digit follows the percent sign.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two more characters must follow the percent sign. In "a%4" the test is 1 + 2 < 3, which is
    // false, and the sign is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Passes the two digits; the loop's own step passes the percent sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The name goes in unescaped, so it must hold no quote or backslash. All else is constant: two
// bodies are equally long exactly when their names are.
std::string save(const std::string& name) {
  return "{\"version\":2,\"characters\":[{\"id\":\"c1\",\"name\":\"" + name +
         "\"}],\"treasureVault\":[],\"savedAt\":\"2026-12-30T18:40:00.000Z\"}";
}

TEST(SaveStamp, FollowsThePagesOwnWritesAndEveryOutsideChange) {
  Host host;
  // The host answers with the resolved path, so symbolic links in the temporary folder's path are
  // resolved here too.
  const std::string folder = std::filesystem::canonical(host.folder()).string();
  // The whole object is compared, so a missing, renamed or additional field fails as well.
  EXPECT_EQ(stampOf(host), (nlohmann::json{{"ok", true}, {"exists", false}, {"size", 0},
                                           {"modified", 0}, {"folder", folder}}));

  // The page's own write: the reply's stamp is the one the route answers next.
  const std::string ours = save("Orrin");
  const std::string posted = request(host, "POST", "/__app_save", ours);
  ASSERT_EQ(statusOf(posted), 200) << posted;
  const auto reply = nlohmann::json::parse(bodyOf(posted));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["size"], ours.size());
  // Compared with the disk, not with a clock: the reply must tell the time the file really got.
  EXPECT_EQ(reply["modified"], modifiedMs(host.savePath()));
  auto stamp = stampOf(host);
  EXPECT_EQ(stamp["exists"], true);
  EXPECT_EQ(stamp["size"], reply["size"]);
  EXPECT_EQ(stamp["modified"], reply["modified"]);

  // Another program (a sync service, the same folder run on another computer) rewrites it.
  const auto base = sys_days{2026y / 12 / 30} + 18h + 40min;
  // Vale, Dale and Gale have four letters each, so between these rows only the time differs. The
  // last one lies before the others, which a host that looked only for newer times would miss.
  const struct {
    const char* what;
    std::string bytes;
    sys_time<milliseconds> when;
  } changes[] = {
      {"longer", save("Orrin of the Ashen Vale"), base + 5s + 123ms},
      {"same size, later", save("Orrin of the Ashen Dale"), base + 9s + 7ms},
      {"same size, earlier (a clock behind)", save("Orrin of the Ashen Gale"), base - 1h},
  };
  for (const auto& change : changes) {
    writeFile(host.savePath(), change.bytes);
    // Must follow the write, which would otherwise leave the current time on the file.
    setModified(host.savePath(), change.when);
    stamp = stampOf(host);
    EXPECT_EQ(stamp["exists"], true) << change.what;
    EXPECT_EQ(stamp["size"], change.bytes.size()) << change.what;
    EXPECT_EQ(stamp["modified"], change.when.time_since_epoch().count()) << change.what;
  }

  // Gone again: as before the first write. The read still names the folder, so that a folder
  // without a save file is known by its place.
  std::filesystem::remove(host.savePath());
  EXPECT_EQ(stampOf(host)["exists"], false);
  const std::string missing = request(host, "GET", "/__app_save");
  EXPECT_EQ(statusOf(missing), 404);
  EXPECT_EQ(percentDecoded(headerOf(missing, "X-Save-Folder")), std::filesystem::canonical(host.folder()).string());
}

TEST(SaveStamp, TheSaveReadTellsTheStampOfTheBytesItSends) {
  // A folder name with a quote, a non-ASCII letter, a '%' and a line break: the header must
  // carry it escaped, never raw.
  const std::string odd = "Ana's stick \xc3\xa4 100%\nline";
  // The file and its time are put in place by prepare, not by a POST, so the headers can only come
  // from what is on disk.
  Host host({.prepare = [](const std::filesystem::path& folder) {
               writeFile(folder / "Vaelmoor App Save.json", save("Ysolde"));
               std::filesystem::last_write_time(folder / "Vaelmoor App Save.json",
                                                std::filesystem::file_time_type::clock::from_sys(
                                                    sys_days{2026y / 12 / 29} + 21h + 40min + 5s + 250ms));
             },
             .subfolder = odd});
  const std::string reply = request(host, "GET", "/__app_save");
  ASSERT_EQ(statusOf(reply), 200);
  EXPECT_EQ(bodyOf(reply), save("Ysolde"));
  EXPECT_EQ(headerOf(reply, "X-Save-Size"), std::to_string(save("Ysolde").size()));
  const auto expected = sys_days{2026y / 12 / 29} + 21h + 40min + 5s + 250ms;
  // The 250 ms make the sum a count of milliseconds, the unit of the header.
  EXPECT_EQ(headerOf(reply, "X-Save-Modified"), std::to_string(expected.time_since_epoch().count()));
  const std::string folder = headerOf(reply, "X-Save-Folder");
  // Only the end is fixed, since the parent folder differs from run to run. The percent sign
  // itself becomes %25 and the line break %0A.
  EXPECT_TRUE(folder.ends_with("/Ana's%20stick%20%C3%A4%20100%25%0Aline")) << folder;
  EXPECT_EQ(percentDecoded(folder), std::filesystem::canonical(host.folder()).string());
  // In the JSON answer the same path stands without percent escapes.
  EXPECT_EQ(stampOf(host)["folder"], std::filesystem::canonical(host.folder()).string());
}

TEST(SaveStamp, ASaveExpectingAnotherFileThanTheOneOnDiskReplacesNothing) {
  Host host;
  const std::string port = std::to_string(host.port());
  // The headers are pasted in as raw lines, so each must bring its own line end. This also lets a
  // row send one header twice.
  const auto post = [&](const std::string& body, const std::string& headers) {
    return rawExchange(host.port(), "POST /__app_save HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n" + headers +
                                        "Content-Length: " + std::to_string(body.size()) +
                                        "\r\nConnection: close\r\n\r\n" + body);
  };
  // 0:0 is the stamp of an absent file, the same zeros the stamp route answers.
  const std::string first = post(save("Orrin"), "X-Save-Expect: 0:0\r\n");
  ASSERT_EQ(statusOf(first), 200) << "no file yet: nothing to lose";
  const auto mine = nlohmann::json::parse(bodyOf(first));
  const std::string expect = "X-Save-Expect: " + mine["size"].dump() + ":" + mine["modified"].dump() + "\r\n";
  // This save replaces the file that expect describes, so from here on expect is out of date, as
  // the first row below needs.
  ASSERT_EQ(statusOf(post(save("Orrin the Second"), expect)), 200) << "the file the page wrote itself";

  // Another computer's write arrives through the synced folder.
  const std::string theirs = save("Ysolde from the other computer");
  writeFile(host.savePath(), theirs);
  setModified(host.savePath(), sys_days{2026y / 12 / 30} + 20h);
  // The 1 is appended to the digits of the time: 123 would become 1231, which cannot equal the
  // file's time.
  const std::string stale = "X-Save-Expect: " + std::to_string(save("Orrin the Second").size()) + ":" +
                            stampOf(host)["modified"].dump() + "1\r\n";
  const struct {
    const char* what;
    std::string headers;
    int status;
  } rows[] = {
      {"the stamp the page knew before the outside write", expect, 409},
      {"a stamp of another time", stale, 409},
      {"a malformed stamp is no expectation", "X-Save-Expect: soon\r\n", 200},
      {"two stamps are no expectation", expect + expect, 200},
      {"no stamp (an earlier page): not checked", "", 200},
  };
  for (const auto& row : rows) {
    // Rows answered with 200 replace the file, so each row starts again from the other computer's
    // bytes and time.
    writeFile(host.savePath(), theirs);
    setModified(host.savePath(), sys_days{2026y / 12 / 30} + 20h);
    const std::string reply = post(save("Orrin the Third"), row.headers);
    EXPECT_EQ(statusOf(reply), row.status) << row.what << "\n" << reply;
    if (row.status == 409) {
      EXPECT_EQ(bodyOf(reply), "{\"error\":\"The save file was changed by another program since this page last read it.\"}\n");
      EXPECT_EQ(readFile(host.savePath()), theirs) << row.what;
    } else {
      EXPECT_EQ(readFile(host.savePath()), save("Orrin the Third")) << row.what;
    }
  }
}

TEST(SaveStamp, IsGetOnlyAndBehindTheGuard) {
  Host host;
  const std::string port = std::to_string(host.port());
  // The extra text is pasted between the Host and Content-Length lines, so it must be empty or end
  // with a line break.
  const struct {
    std::string method, extra;
    int status;
    std::string body;
  } rows[] = {
      {"POST", "", 405, "{\"error\":\"Method not allowed.\"}\n"},
      {"PUT", "", 405, "{\"error\":\"Method not allowed.\"}\n"},
      {"HEAD", "", 405, ""},
      {"GET", "Origin: http://evil.example\r\n", 403, "{\"error\":\"Cross-origin reads are not allowed.\"}\n"},
      {"GET", "Origin: null\r\n", 403, "{\"error\":\"Cross-origin reads are not allowed.\"}\n"},
  };
  for (const auto& row : rows) {
    const std::string reply =
        rawExchange(host.port(), row.method + " /__save_stamp HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                     "\r\n" + row.extra + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(reply), row.status) << row.method << " " << row.extra;
    // A reply to HEAD carries no body by the rules of HTTP, so only its status and header are
    // checked.
    if (row.method != "HEAD") EXPECT_EQ(bodyOf(reply), row.body) << row.method << " " << row.extra;
    EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
  }
  // The connection still goes to the host's own port; only the Host header names another machine,
  // so the refusal must rest on that header.
  const std::string foreign = rawExchange(
      host.port(), "GET /__save_stamp HTTP/1.1\r\nHost: evil.example:" + port + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(foreign), 403);
}

}  // namespace
}  // namespace vaelmoor::test
