// Dated backups of the save file and the two paths that list and return them, against the
// real executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host_process.h"
#include "raw_http.h"

namespace vaelmoor::test {
namespace {

using namespace std::chrono_literals;

// Expected for a refused name and for a missing file alike, so the reply does not tell a caller
// which of the two it was.
const std::string kNoSuchBackup = "{\"error\":\"No such backup.\"}\n";

// Builds a version 2 save with the given number of identical characters. The mark lands in
// "savedAt", so two saves with equally large rosters still differ byte for byte. It is not escaped
// and must hold no quotes or backslashes.
std::string saveBody(int characters, const std::string& mark) {
  std::string b = "{\"version\":2,\"savedAt\":\"" + mark + "\",\"characters\":[";
  for (int i = 0; i < characters; ++i) {
    b += std::string(i ? "," : "") + "{\"name\":\"Brand of the Ashen Vale\",\"level\":3}";
  }
  return b + "],\"treasureVault\":[]}";
}

// What encodeURIComponent makes of a name.
std::string percentEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a table index between 0 and 15 after the shift. A
  // space, 0x20, becomes "%20" and a zero byte "%00".
  for (unsigned char c : text) {
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) !=
                               std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Sends one request with an empty body, by any method despite the name. A non-empty hostHeader
// replaces the loopback address in the Host line, which is how the tests address the server by a
// foreign name.
std::string get(const Host& host, const std::string& target, const std::string& method = "GET",
                const std::string& hostHeader = "") {
  const std::string name =
      hostHeader.empty() ? "127.0.0.1:" + std::to_string(host.port()) : hostHeader;
  return rawExchange(host.port(), method + " " + target + " HTTP/1.1\r\nHost: " + name +
                                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

// The names come in the order of the directory iterator, which is unspecified, so tests that
// compare several must sort them. A missing folder gives an empty list and no exception.
std::vector<std::string> backupNames(const Host& host) {
  std::vector<std::string> names;
  const auto folder = host.savesDir() / "backups";
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

// The time stands in the name with "-" in place of ":", which Windows forbids in file names. The
// listing reports this one as 2026-12-29T21:40:05Z.
const std::string kOld = "Vaelmoor App Save 2026-12-29T21-40-05Z.json";
const std::string kBare = "Vaelmoor App Save 2026-12-30T08-15-00Z.json";
// The same second as kBare with a number added, so the order of the two in the listing cannot come
// from the time alone.
const std::string kBroken = "Vaelmoor App Save 2026-12-30T08-15-00Z (2).json";
const std::string kLinkOut = "Vaelmoor App Save 2026-12-28T00-00-00Z.json";
// The latest time of all the fixtures: if folders were listed, this one would come first.
const std::string kFolder = "Vaelmoor App Save 2026-12-31T00-00-00Z.json";
// A bare array without the object around it; the listing is expected to count its three characters
// as well.
const std::string kBareBytes = "[{\"name\":\"Orrin\"},{\"name\":\"Ysolde\"},{\"name\":\"Wren\"}]";
// Cut off inside a string, so it does not parse. The listing marks it unreadable, yet its bytes
// can still be fetched.
const std::string kBrokenBytes = "{\"characters\":[{\"name\":\"Orr";

// Three backups (one not a readable save) among files that are not backups.
void prepareBackups(const std::filesystem::path& folder) {
  const auto dir = folder / "saves" / "backups";
  // Creates the whole chain of folders and, as its last part, a folder that carries a backup's
  // name.
  std::filesystem::create_directories(dir / kFolder);
  writeFile(folder / "Vaelmoor App Save.json", saveBody(4, "current"));
  writeFile(dir / kOld, saveBody(2, "yesterday"));
  writeFile(dir / kBare, kBareBytes);
  writeFile(dir / kBroken, kBrokenBytes);
  writeFile(dir / "notes.txt", "not a backup");
  // The number 1 is not part of the name scheme, while the 2 of kBroken is: this file must be
  // neither listed nor returned.
  writeFile(dir / "Vaelmoor App Save 2026-12-30T08-15-00Z (1).json", saveBody(1, "foreign"));
  writeFile(dir / "Vaelmoor App Save.json", saveBody(1, "foreign"));
  // The target is relative to the folder holding the link: two levels up from saves/backups lies
  // the current save file.
  std::filesystem::create_symlink("../../Vaelmoor App Save.json", dir / kLinkOut);
}

// Compares the whole listing as one text, which fixes the order of the entries, the order of their
// keys and the final line break, and shows that none of the look-alike files slipped in.
TEST(BackupPaths, ListNewestFirstAndReturnEachBackupByteForByte) {
  Host host({.prepare = prepareBackups});
  const std::string reply = get(host, "/__backups");
  EXPECT_EQ(statusOf(reply), 200) << reply;
  // An empty `characters` stands for a file that cannot be read as a save: the count is left out
  // and "unreadable" is added at the end. With "3" the entry begins with {"characters":3,"name":.
  auto entry = [](const std::string& name, const std::string& savedAt, std::size_t size,
                  const std::string& characters) {
    return "{" + (characters.empty() ? "" : "\"characters\":" + characters + ",") + "\"name\":\"" +
           name + "\",\"savedAt\":\"" + savedAt + "\",\"size\":" + std::to_string(size) +
           (characters.empty() ? ",\"unreadable\":true" : "") + "}";
  };
  EXPECT_EQ(bodyOf(reply),
            "{\"backups\":[" + entry(kBroken, "2026-12-30T08:15:00Z", kBrokenBytes.size(), "") +
                "," + entry(kBare, "2026-12-30T08:15:00Z", kBareBytes.size(), "3") + "," +
                entry(kOld, "2026-12-29T21:40:05Z", saveBody(2, "yesterday").size(), "2") +
                "]}\n");
  EXPECT_EQ(headerOf(reply, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(headerOf(reply, "Cache-Control"), "no-store");
  EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");

  const struct {
    std::string name;
    std::string bytes;
  } files[] = {{kOld, saveBody(2, "yesterday")}, {kBare, kBareBytes}, {kBroken, kBrokenBytes}};
  // The damaged file is among them: fetching a backup returns its bytes and does not depend on
  // whether they parse.
  for (const auto& f : files) {
    const std::string got = get(host, "/__backup?name=" + percentEncoded(f.name));
    EXPECT_EQ(statusOf(got), 200) << f.name;
    EXPECT_EQ(bodyOf(got), f.bytes) << f.name;
    EXPECT_EQ(headerOf(got, "Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(headerOf(got, "Cache-Control"), "no-store");
    EXPECT_EQ(headerOf(got, "X-Content-Type-Options"), "nosniff");
  }
  // A form-encoded blank works too.
  std::string plus = kOld;
  for (char& c : plus) {
    if (c == ' ') c = '+';
  }
  // The parameter in front shows that the name is found by its key and not by its position in the
  // query.
  EXPECT_EQ(bodyOf(get(host, "/__backup?x=1&name=" + plus)), saveBody(2, "yesterday"));
}

// Covers names that climb out of the folder, name a subfolder, use either kind of slash, or belong
// to something that is not a regular backup file. Each has to get the same 404 as a backup that
// does not exist.
TEST(BackupPaths, ANameThatIsNotAListedBackupIsNotFound) {
  Host host({.prepare = prepareBackups});
  const std::string names[] = {
      "",
      "../Vaelmoor App Save.json",
      "Vaelmoor App Save.json",
      "notes.txt",
      "/etc/passwd",
      "saves/backups/" + kBare,
      "./" + kBare,
      kBare + "/../../Vaelmoor App Save.json",
      "..\\" + kBare,
      kBare + std::string(1, '\0'),
      " " + kBare,
      kLinkOut,  // a link with a backup's name, leading out of the folder
      kFolder,   // a folder with a backup's name
      "Vaelmoor App Save 2026-12-30T08-15-00Z (1).json",
      "Vaelmoor App Save 2020-01-01T00-00-00Z.json",  // well formed, but no such file
  };
  for (const auto& name : names) {
    // Encoding turns "/" into "%2F" and the zero byte into "%00", so these characters arrive as
    // part of the name and do not change the request's path.
    const std::string reply = get(host, "/__backup?name=" + percentEncoded(name));
    EXPECT_EQ(statusOf(reply), 404) << name;
    EXPECT_EQ(bodyOf(reply), kNoSuchBackup) << name;
    EXPECT_EQ(headerOf(reply, "Content-Type"), "application/json; charset=utf-8");
  }
  // Near misses in the query itself: no name, a misspelled key, a name encoded twice and a
  // climbing path with escaped slashes. The doubly encoded name must fail because one decoding
  // leaves "%20" where the blanks should be.
  for (const std::string target : {std::string("/__backup"), "/__backup?nam=" + percentEncoded(kBare),
                                   "/__backup?name=" + percentEncoded(percentEncoded(kBare)),
                                   std::string("/__backup?name=..%2F..%2FVaelmoor%20App%20Save.json")}) {
    const std::string reply = get(host, target);
    EXPECT_EQ(statusOf(reply), 404) << target;
    EXPECT_EQ(bodyOf(reply), kNoSuchBackup) << target;
  }
}

TEST(BackupPaths, AreGetOnlyAndBehindTheGuard) {
  Host host({.prepare = prepareBackups});
  const std::string read = "/__backup?name=" + percentEncoded(kBare);
  const std::string port = std::to_string(host.port());
  // An empty hostHeader means the right loopback address. The rows with a foreign host use valid
  // targets and GET, so only the host can be the reason for their 403.
  const struct {
    std::string method, target, hostHeader;
    int status;
    std::string body;
  } rows[] = {
      {"POST", "/__backups", "", 405, "{\"error\":\"Method not allowed.\"}\n"},
      {"PUT", read, "", 405, "{\"error\":\"Method not allowed.\"}\n"},
      {"DELETE", read, "", 405, "{\"error\":\"Method not allowed.\"}\n"},
      {"HEAD", "/__backups", "", 405, ""},
      {"GET", "/__backups", "evil.example:" + port, 403,
       "{\"error\":\"Requests must be addressed to this computer's loopback address.\"}\n"},
      {"GET", read, "evil.example:" + port, 403,
       "{\"error\":\"Requests must be addressed to this computer's loopback address.\"}\n"},
      {"GET", "/__backups/", "", 404, "404 page not found\n"},
  };
  for (const auto& row : rows) {
    const std::string reply = get(host, row.target, row.method, row.hostHeader);
    EXPECT_EQ(statusOf(reply), row.status) << row.method << " " << row.target;
    // A reply to HEAD carries no body, so only its status and headers are checked.
    if (row.method != "HEAD") EXPECT_EQ(bodyOf(reply), row.body) << row.method << " " << row.target;
    EXPECT_EQ(headerOf(reply, "X-Content-Type-Options"), "nosniff");
  }
  // The guard's origin rule runs before the route's own method rule.
  const std::string reply = rawExchange(
      host.port(), "POST /__backups HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                       "\r\nOrigin: http://evil.example\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(statusOf(reply), 403);
  EXPECT_EQ(bodyOf(reply), "{\"error\":\"Cross-origin writes are not allowed.\"}\n");
}

// Starts without any prepared files: a backups folder that does not exist yet is an empty list,
// not an error.
TEST(BackupPaths, AMissingFolderListsNothing) {
  Host host;
  const std::string reply = get(host, "/__backups");
  EXPECT_EQ(statusOf(reply), 200);
  EXPECT_EQ(bodyOf(reply), "{\"backups\":[]}\n");
}

TEST(Backups, ASaveWithFewerCharactersKeepsTheFileItReplaces) {
  Host host;
  auto client = host.client();
  // Rosters of 2, 1, 1 and 3 characters: only the step from the first to the second save shrinks
  // the roster.
  const std::string bodies[] = {saveBody(2, "a"), saveBody(1, "b"), saveBody(1, "c"),
                                saveBody(3, "d")};
  const auto before = std::chrono::system_clock::now();
  for (const auto& body : bodies) {
    auto res = client->Post("/__app_save", body, "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(readFile(host.savePath()), body);
  }
  // The first save had nothing to keep; the second kept the first; the next two came within
  // ten minutes and did not shrink the roster.
  const auto names = backupNames(host);
  ASSERT_EQ(names.size(), 1u);
  // The backup holds what was replaced, the save with two characters, and not the save that caused
  // it.
  EXPECT_EQ(readFile(host.savesDir() / "backups" / names[0]), bodies[0]);

  // Named after the UTC time it was made.
  const auto after = std::chrono::system_clock::now();
  std::tm utc{};
  ASSERT_NE(strptime(names[0].c_str(), "Vaelmoor App Save %Y-%m-%dT%H-%M-%SZ.json", &utc), nullptr)
      << names[0];
  // timegm reads the fields as UTC. mktime would take them as local time and shift the result by
  // the machine's time zone.
  const auto made = std::chrono::system_clock::from_time_t(timegm(&utc));
  // The name holds whole seconds only. A backup made at 12:00:00.7 is named 12:00:00, which lies
  // before the moment taken above, so the lower bound is rounded down too.
  EXPECT_GE(made, std::chrono::floor<std::chrono::seconds>(before)) << names[0];
  EXPECT_LE(made, after) << names[0];

  const std::string reply = get(host, "/__backups");
  EXPECT_NE(bodyOf(reply).find("\"characters\":2,\"name\":\"" + names[0] + "\""),
            std::string::npos)
      << bodyOf(reply);
}

TEST(Backups, AFailingBackupIsLoggedAndTheSaveGoesOn) {
  Host host({.prepare = [](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "saves");
    // With a plain file in its place the backups folder cannot be created. The second save below
    // shrinks the roster from two to one, so a backup is due and has to fail.
    writeFile(folder / "saves" / "backups", "a file where the backups folder should be");
  }});
  auto client = host.client();
  for (const auto& body : {saveBody(2, "a"), saveBody(1, "b")}) {
    auto res = client->Post("/__app_save", body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("\"ok\":true"), std::string::npos) << res->body;
    EXPECT_EQ(readFile(host.savePath()), body);
  }
  const std::string log = readFile(host.folder() / "appdata" / "Vaelmoor Companion" / "crash.log");
  EXPECT_NE(log.find("backup: cannot create the backups folder"), std::string::npos) << log;
  // The listing treats the file in the folder's place like a missing folder.
  EXPECT_EQ(bodyOf(get(host, "/__backups")), "{\"backups\":[]}\n");
}

TEST(Backups, ADamagedSaveFileIsKeptAtStartAndNamedToThePage) {
  const std::string damaged = "{\"version\":2,\"characters\":[{\"name\":\"Orrin\"},{\"name\":\"Ys";
  Host host({.prepare = [&](const std::filesystem::path& folder) {
    writeFile(folder / "Vaelmoor App Save.json", damaged);
  }});
  // Kept before any request came.
  auto names = backupNames(host);
  ASSERT_EQ(names.size(), 1u);
  const std::string kept = names[0];
  // The word "damaged" in the name sets this copy apart from the ordinary dated backups.
  EXPECT_TRUE(kept.starts_with("Vaelmoor App Save damaged ")) << kept;
  EXPECT_EQ(readFile(host.savesDir() / "backups" / kept), damaged);

  const std::string read = get(host, "/__app_save");
  EXPECT_EQ(statusOf(read), 200);
  // The page gets the damaged bytes as they are; only the two headers tell it about the state and
  // the name of the kept copy.
  EXPECT_EQ(bodyOf(read), damaged);
  EXPECT_EQ(headerOf(read, "X-Save-Damaged"), "kept");
  EXPECT_EQ(headerOf(read, "X-Save-Kept-As"), kept);

  const std::string list = bodyOf(get(host, "/__backups"));
  // Two separate searches, because the time and the size stand between these keys and the time is
  // not known beforehand.
  EXPECT_NE(list.find("\"damaged\":true,\"name\":\"" + kept + "\""), std::string::npos) << list;
  EXPECT_NE(list.find("\"unreadable\":true"), std::string::npos) << list;
  EXPECT_EQ(bodyOf(get(host, "/__backup?name=" + percentEncoded(kept))), damaged);

  // Replacing it makes no second copy; the readable file carries no mark.
  auto client = host.client();
  auto res = client->Post("/__app_save", saveBody(1, "salvaged"), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The roster shrinks from a file that cannot be counted to one character; the copy made at the
  // start must remain the only one.
  EXPECT_EQ(backupNames(host), std::vector<std::string>{kept});
  EXPECT_EQ(headerOf(get(host, "/__app_save"), "X-Save-Damaged"), "");
}

TEST(Backups, ADamagedSaveFileThatCannotBeKeptIsNotReplaced) {
  // Valid JSON, but without a list of characters, which is enough to count as damaged.
  const std::string damaged = "{}";
  Host host({.prepare = [&](const std::filesystem::path& folder) {
    writeFile(folder / "Vaelmoor App Save.json", damaged);
    std::filesystem::create_directories(folder / "saves");
    writeFile(folder / "saves" / "backups", "a file where the backups folder should be");
  }});
  EXPECT_EQ(headerOf(get(host, "/__app_save"), "X-Save-Damaged"), "not-kept");
  auto client = host.client();
  auto res = client->Post("/__app_save", saveBody(1, "default"), "application/json");
  ASSERT_TRUE(res);
  // Here the failed backup does stop the save, unlike with a readable file: the damaged file is
  // the only copy of its content, and writing over it would lose it.
  EXPECT_EQ(res->status, 500);
  EXPECT_NE(res->body.find("Cannot write save file: the damaged save file could not be kept"),
            std::string::npos)
      << res->body;
  EXPECT_EQ(readFile(host.savePath()), damaged);
}

// "Vaelmoor App Save 2026-12-30T08-15-00Z.json" for a UTC time.
std::string backupName(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // The finished name has 43 characters, so it fits with its terminating zero.
  char name[64];
  std::strftime(name, sizeof name, "Vaelmoor App Save %Y-%m-%dT%H-%M-%SZ.json", &utc);
  return name;
}

// A save of about `bytes` bytes: one character and a long note beside the roster.
std::string paddedSave(std::size_t bytes) {
  std::string b = saveBody(1, "padded");
  // Inserts before the closing brace. The key and its quotes add 11 bytes, so 1048576 gives a save
  // of 1048587. `bytes` must not be smaller than the plain save, or the unsigned subtraction wraps
  // round to a huge count.
  b.insert(b.size() - 1, ",\"notes\":\"" + std::string(bytes - b.size(), 'n') + "\"");
  return b;
}

// Takes a copy, since sorting would reorder the caller's list, and needs at least one value. Of 15
// times it returns the eighth smallest, so a single slow save does not decide the result.
double medianMs(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Six listings of 30 backups of 32 MiB each, never counted before, beside a save of 1 MiB:
// the save does not wait for them.
TEST(Backups, ASaveNeverWaitsForListings) {
  const auto now = std::chrono::system_clock::now();
  Host host({.prepare = [&](const std::filesystem::path& folder) {
    const auto dir = folder / "saves" / "backups";
    std::filesystem::create_directories(dir);
    // Ends up just below 32 MiB, even with the bytes that paddedSave() adds.
    const std::string big = paddedSave((32u << 20) - 4096);
    const auto first = dir / backupName(now - std::chrono::minutes(5));
    writeFile(first, big);
    // Names of the last minutes: no save of this test is due to make a backup.
    for (int i = 1; i < 30; ++i) {
      // Hard links give thirty names to one set of bytes: the disk holds about 32 MiB and not 960,
      // while each name still lists as a full-sized file. The names run from 5:00 to 4:31 minutes
      // before now.
      std::filesystem::create_hard_link(first, dir / backupName(now - std::chrono::minutes(5) +
                                                                std::chrono::seconds(i)));
    }
  }});
  auto client = host.client();
  // One character, like the prepared backups, and the same body each time, so the roster never
  // shrinks during the measurement.
  const std::string body = paddedSave(1u << 20);
  auto timeSaves = [&](int n) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      auto res = client->Post("/__app_save", body, "application/json");
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      EXPECT_TRUE(res && res->status == 200);
    }
    return medianMs(times);
  };
  // The result is dropped: these saves take the cost of the first requests out of the measurement
  // that follows.
  timeSaves(3);
  const double alone = timeSaves(15);

  // Read by the listing threads while this thread changes it, hence atomic; the counter is raised
  // by all six.
  std::atomic<bool> listing{true};
  std::atomic<int> listed{0};
  std::vector<std::thread> listings;
  for (int i = 0; i < 6; ++i) {
    listings.emplace_back([&] {
      // Asks again as soon as a reply is in, so that listings keep running for as long as the
      // saves are being timed.
      while (listing) {
        const std::string reply = rawExchange(
            host.port(), "GET /__backups HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(host.port()) +
                             "\r\nConnection: close\r\n\r\n", 1, std::chrono::seconds(60));
        if (statusOf(reply) == 200) ++listed;
      }
    });
  }
  // Gives the threads time to get their first requests under way before the timing begins.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const double beside = timeSaves(15);
  // Must come before the joins, because the threads loop until they see it.
  listing = false;
  for (auto& t : listings) t.join();
  // Without a completed listing the comparison below would prove nothing.
  EXPECT_GT(listed, 0);
  // The limit is relative to the same machine without listings, so it holds on slow and fast ones:
  // with 20 ms alone, the median beside the listings must stay below 40 ms.
  EXPECT_LT(beside, 2 * alone) << "alone " << alone << " ms, beside six listings " << beside << " ms";
}

// What one injected script could do: a burst of saves, each with one character fewer, makes a
// backup each; the backup of the largest roster stays whatever the newest thirty are.
TEST(Backups, ABurstOfShrinkingSavesLeavesTheLargestRoster) {
  Host host;
  auto client = host.client();
  const std::string full = saveBody(45, "the whole roster");
  ASSERT_EQ(client->Post("/__app_save", full, "application/json")->status, 200);
  // 41 saves, from 44 characters down to 4. Each replaces a larger roster, so the ten-minute rule
  // does not hold its backup back.
  for (int n = 44; n >= 4; --n) {
    ASSERT_EQ(client->Post("/__app_save", saveBody(n, "fewer"), "application/json")->status, 200);
  }
  const auto names = backupNames(host);
  // The backups hold rosters from 45 down to 5. The newest thirty are those of 34 to 5, and the
  // one of 45 is kept beside them; the ten from 44 to 35 are pruned.
  EXPECT_EQ(names.size(), 31u);
  bool kept = false;
  // Looks for the content, as the name depends on when the backup was made.
  for (const auto& name : names) kept = kept || readFile(host.savesDir() / "backups" / name) == full;
  EXPECT_TRUE(kept);
}

// A sparse file of 64 GB with a backup's name: its size comes from the file system, and it is
// listed as too large without being read.
TEST(BackupPaths, AHugeFileIsListedAsTooLargeWithoutBeingRead) {
  const std::string huge = "Vaelmoor App Save 2026-12-30T09-00-00Z.json";
  const std::uint64_t size = 64ull << 30;
  Host host({.prepare = [&](const std::filesystem::path& folder) {
    const auto dir = folder / "saves" / "backups";
    std::filesystem::create_directories(dir);
    writeFile(dir / huge, "");
    // Sets the length without writing data, so on a file system with sparse files it takes up
    // almost no space.
    std::filesystem::resize_file(dir / huge, size);
  }});
  const auto t0 = std::chrono::steady_clock::now();
  const std::string reply = rawExchange(
      host.port(), "GET /__backups HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(host.port()) +
                       "\r\nConnection: close\r\n\r\n", 1, std::chrono::seconds(10));
  // Far too short a time to read 64 GB, so a listing that opened and counted the file would miss
  // it.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
  EXPECT_EQ(bodyOf(reply), "{\"backups\":[{\"name\":\"" + huge +
                               "\",\"savedAt\":\"2026-12-30T09:00:00Z\",\"size\":" +
                               std::to_string(size) + ",\"tooLarge\":true,\"unreadable\":true}]}\n");
  const std::string one = get(host, "/__backup?name=" + percentEncoded(huge));
  // Being listed is not enough here: a file marked too large is answered like one that does not
  // exist.
  EXPECT_EQ(statusOf(one), 404);
  EXPECT_EQ(bodyOf(one), kNoSuchBackup);
}

// ---- the sync services' conflict copies beside the save file ----

const std::string kDropboxCopy = "Vaelmoor App Save (Ana's conflicted copy 2026-12-30).json";
const std::string kSyncthingCopy = "Vaelmoor App Save.sync-conflict-20261230-101010-ABCDEFG.json";
// Follows the pattern of a conflict copy except for the two dots inside the brackets, which are
// refused wherever they stand.
const std::string kDottedCopy = "Vaelmoor App Save (Bo's conflicted copy ..).json";
const std::string kFolderCopy = "Vaelmoor App Save (Cy's conflicted copy 2026-12-31).json";
const std::string kLinkCopy = "Vaelmoor App Save (Di's conflicted copy 2026-12-31).json";
const std::string kNestedCopy = "Vaelmoor App Save (Ed's conflicted copy 2026-12-31).json";

// Conflict copies carry no full time in a form the listing uses; their "savedAt" is expected to be
// the file's modification time, so the tests have to set it.
void setModified(const std::filesystem::path& path, std::chrono::sys_seconds when) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(when));
}

// Two copies of both name styles among look-alikes that are no conflict copies of ours.
void prepareConflictCopies(const std::filesystem::path& folder) {
  using namespace std::chrono;
  writeFile(folder / "Vaelmoor App Save.json", saveBody(4, "current"));
  writeFile(folder / kDropboxCopy, saveBody(3, "on Ana's laptop"));
  setModified(folder / kDropboxCopy, sys_days{2026y / 12 / 30} + 18h + 40min);
  writeFile(folder / kSyncthingCopy, kBrokenBytes);
  setModified(folder / kSyncthingCopy, sys_days{2026y / 12 / 30} + 10h + 10min + 10s);
  writeFile(folder / kDottedCopy, saveBody(1, "dots"));
  std::filesystem::create_directories(folder / kFolderCopy);
  // Points at the real save file in the same folder, so following the link would return valid
  // content under a copy's name.
  std::filesystem::create_symlink("Vaelmoor App Save.json", folder / kLinkCopy);
  std::filesystem::create_directories(folder / "saves");
  writeFile(folder / "saves" / kNestedCopy, saveBody(1, "nested"));
  // This file and the next two each miss one part of the pattern: the .json ending, the save
  // file's name in front, and the word "conflicted".
  writeFile(folder / "Vaelmoor App Save (conflicted copy).txt", saveBody(1, "text"));
  writeFile(folder / "Notes (Ana's conflicted copy).json", saveBody(1, "notes"));
  writeFile(folder / "Vaelmoor App Save (Ana's copy).json", saveBody(1, "plain copy"));
  const auto dir = folder / "saves" / "backups";
  std::filesystem::create_directories(dir);
  writeFile(dir / kBare, kBareBytes);
}

TEST(ConflictCopies, AreListedFirstAndReadByteForByte) {
  Host host({.prepare = prepareConflictCopies});
  const std::string reply = get(host, "/__backups");
  ASSERT_EQ(statusOf(reply), 200) << reply;
  // The copies come by modification time, 18:40:00 before 10:10:10, followed by the backup of
  // 08:15:00. Both carry "conflictCopy", and the broken one has no count but is marked unreadable.
  EXPECT_EQ(bodyOf(reply),
            "{\"backups\":["
            "{\"characters\":3,\"conflictCopy\":true,\"name\":\"" + kDropboxCopy +
                "\",\"savedAt\":\"2026-12-30T18:40:00Z\",\"size\":" +
                std::to_string(saveBody(3, "on Ana's laptop").size()) + "},"
            "{\"conflictCopy\":true,\"name\":\"" + kSyncthingCopy +
                "\",\"savedAt\":\"2026-12-30T10:10:10Z\",\"size\":" +
                std::to_string(kBrokenBytes.size()) + ",\"unreadable\":true},"
            "{\"characters\":3,\"name\":\"" + kBare + "\",\"savedAt\":\"2026-12-30T08:15:00Z\",\"size\":" +
                std::to_string(kBareBytes.size()) + "}]}\n");
  const struct {
    std::string name, bytes;
  } files[] = {{kDropboxCopy, saveBody(3, "on Ana's laptop")}, {kSyncthingCopy, kBrokenBytes}};
  for (const auto& f : files) {
    const std::string got = get(host, "/__backup?name=" + percentEncoded(f.name));
    EXPECT_EQ(statusOf(got), 200) << f.name;
    EXPECT_EQ(bodyOf(got), f.bytes) << f.name;
    EXPECT_EQ(headerOf(got, "Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(headerOf(got, "Cache-Control"), "no-store");
  }
  // A save of the page goes on beside them and leaves them as they were.
  auto client = host.client();
  // Shrinks the roster from four to one, so this save also makes a backup; neither that nor the
  // write may touch the copies.
  auto res = client->Post("/__app_save", saveBody(1, "fewer"), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(readFile(host.folder() / kDropboxCopy), saveBody(3, "on Ana's laptop"));
  EXPECT_EQ(readFile(host.folder() / kSyncthingCopy), kBrokenBytes);
}

// Conflict copies lie beside the save file, one level above saves, so fetching them by name must
// not open a way to the save file itself or to the folders around it.
TEST(ConflictCopies, NoNameReachesAFileOutsideTheFoldersListing) {
  Host host({.prepare = prepareConflictCopies});
  const std::string names[] = {
      "../" + kDropboxCopy,
      "..\\" + kDropboxCopy,
      "saves/" + kNestedCopy,    // a real file, one folder down
      "saves\\" + kNestedCopy,
      "./" + kDropboxCopy,
      kDropboxCopy + "/../Vaelmoor App Save.json",
      "Vaelmoor App Save (Ana's conflicted copy 2027-01-01).json",  // well formed, no such file
      kDottedCopy,   // a real file, but ".." is never taken
      kFolderCopy,   // a folder named like a copy
      kLinkCopy,     // a link named like a copy, to the save file
      "Vaelmoor App Save.json",
      "Vaelmoor App Save (Ana's copy).json",
      "Notes (Ana's conflicted copy).json",
      kDropboxCopy + std::string(1, '\0'),
      " " + kDropboxCopy,
  };
  for (const auto& name : names) {
    const std::string reply = get(host, "/__backup?name=" + percentEncoded(name));
    EXPECT_EQ(statusOf(reply), 404) << name;
    EXPECT_EQ(bodyOf(reply), kNoSuchBackup) << name;
  }
}

// A run killed between a backup and its pruning leaves one too many: the next start prunes,
// keeping the newest thirty and the largest roster of the day.
TEST(Backups, TheStartPrunesWhatAKilledRunLeft) {
  // All on one UTC day, today.
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  // Filled while the host prepares its folder, so it has to be declared before the host. The names
  // go in from oldest to newest, and the expectation below counts on that order.
  std::vector<std::string> made;
  Host host({.prepare = [&](const std::filesystem::path& folder) {
    const auto dir = folder / "saves" / "backups";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 33; ++i) {
      made.push_back(backupName(day + std::chrono::hours(1) + std::chrono::minutes(i)));
      // Names run from 01:00 to 01:32 UTC. The second oldest gets seven characters and the others
      // two, so it is the largest roster of the day without being among the newest thirty.
      writeFile(dir / made.back(), saveBody(i == 1 ? 7 : 2, "made " + std::to_string(i)));
    }
    // The sync services' files are theirs: no rule of ours deletes them, however old.
    writeFile(folder / kDropboxCopy, saveBody(1, "a year old"));
    setModified(folder / kDropboxCopy, std::chrono::floor<std::chrono::seconds>(day - std::chrono::days(365)));
    writeFile(dir / kSyncthingCopy, saveBody(1, "among the backups"));
  }});
  // Of the 33 files, numbers 3 to 32 are the newest thirty. Number 1 is put back for its roster,
  // so only 0 and 2 are expected to go.
  std::vector<std::string> expected(made.begin() + 3, made.end());
  expected.insert(expected.begin(), made[1]);
  std::vector<std::string> names;
  // The pruning may still be at work when the host is ready to answer, so the folder is read up to
  // 200 times, 25 ms apart, which is about five seconds.
  for (int i = 0; i < 200; ++i) {
    names = backupNames(host);
    std::sort(names.begin(), names.end());
    if (names.size() <= expected.size()) break;
    std::this_thread::sleep_for(25ms);
  }
  // The sync copy in the backups folder is neither counted among the thirty nor deleted, so it is
  // expected on top of the 31 backups.
  expected.insert(expected.end(), kSyncthingCopy);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(readFile(host.folder() / kDropboxCopy), saveBody(1, "a year old"));
}

}  // namespace
}  // namespace vaelmoor::test
