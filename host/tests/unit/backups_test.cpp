// The backup schedule with a driven clock: names, the interval and roster-shrink rules,
// retention, and the counting of characters they rely on.

#include "backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <filesystem>
#include <string>
#include <vector>

#include "save_check.h"
#include "temp_dir.h"

namespace vaelmoor {
namespace {

using namespace std::chrono;
using test::readFile;
using test::TempDir;
using test::writeFile;

// 2026-12-30 plus the given time of day.
UtcSeconds dec30(int h, int m = 0, int s = 0) {
  // The sum of a day, hours, minutes and seconds has a precision of seconds, so it converts to
  // UtcSeconds without a cast. Tests add further durations to it: dec30(9) + seconds(79) is
  // 09:01:19.
  return sys_days{year{2026} / 12 / 30} + hours{h} + minutes{m} + seconds{s};
}

// Each row is checked in both directions, so the writer and the parser cannot drift apart. Copy
// number 1 gets no suffix and higher numbers get " (n)"; the third stamp value, when true, puts
// "damaged" before the time.
TEST(BackupName, IsWrittenAndReadBackExactly) {
  const struct {
    BackupStamp stamp;
    std::string name;
  } rows[] = {
      {{dec30(8, 15, 0), 1}, "Vaelmoor App Save 2026-12-30T08-15-00Z.json"},
      {{dec30(23, 59, 59), 2}, "Vaelmoor App Save 2026-12-30T23-59-59Z (2).json"},
      {{sys_days{year{2028} / 2 / 29}, 12}, "Vaelmoor App Save 2028-02-29T00-00-00Z (12).json"},
      {{dec30(8, 15, 0), 1, true}, "Vaelmoor App Save damaged 2026-12-30T08-15-00Z.json"},
      {{dec30(8, 15, 0), 3, true}, "Vaelmoor App Save damaged 2026-12-30T08-15-00Z (3).json"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(backupFileName(row.stamp), row.name);
    const auto parsed = parseBackupName(row.name);
    // Stops the test here on a name that was not parsed, since the next line dereferences the
    // optional.
    ASSERT_TRUE(parsed) << row.name;
    EXPECT_EQ(*parsed, row.stamp) << row.name;
  }
  // The readable form has colons where the file name has dashes; the parser refuses the colon form
  // as a name, as the next test shows.
  EXPECT_EQ(isoTime(dec30(8, 15, 0)), "2026-12-30T08:15:00Z");
}

// A name must be exactly what backupFileName would write. Copy numbers "(1)", "(02)" and "()" are
// refused because the writer gives copy 1 no suffix and pads nothing, so a stamp has one spelling
// only. Dates must exist: 29 February is refused for 2027 but accepted for 2028 in the test above.
// Names with path parts before or after the time are refused too.
TEST(BackupName, RefusesEveryOtherName) {
  for (const char* name : {
           "Vaelmoor App Save.json",
           "Vaelmoor App Save 2026-12-30T08:15:00Z.json",
           "Vaelmoor App Save 2026-12-30T08-15-00.json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z.JSON",
           "vaelmoor app save 2026-12-30T08-15-00Z.json",
           "Vaelmoor App Save 2026-13-01T08-15-00Z.json",
           "Vaelmoor App Save 2027-02-29T08-15-00Z.json",
           "Vaelmoor App Save 2026-12-30T24-00-00Z.json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z (1).json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z (02).json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z ().json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z(2).json",
           "Vaelmoor App Save Damaged 2026-12-30T08-15-00Z.json",
           "Vaelmoor App Save damaged  2026-12-30T08-15-00Z.json",
           "Vaelmoor App Save damaged.json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z.json.tmp",
           "Vaelmoor App Save 2026-12-30T08-15-00Z/../x.json",
           "../Vaelmoor App Save 2026-12-30T08-15-00Z.json",
           "Vaelmoor App Save 2026-12-30T08-15-00Z (2)/../../a.json",
           " Vaelmoor App Save 2026-12-30T08-15-00Z.json",
       }) {
    EXPECT_FALSE(parseBackupName(name)) << name;
  }
}

// Zero and nullopt mean different things here: an empty roster counts 0, while text that is cut
// short, malformed or without a characters array has no count. Only direct elements count, so the
// nested arrays in Orrin's tags add nothing and that row gives 2.
TEST(RosterSize, CountsCharactersOfBothFormsAndNothingElse) {
  const struct {
    std::string bytes;
    std::optional<std::size_t> count;
  } rows[] = {
      {R"({"characters":[],"treasureVault":[]})", 0},
      {R"({"characters":[{"name":"Orrin","tags":[1,[2]]},{"name":"Ysolde"}],"treasureVault":[{}]})", 2},
      {R"( { "version": 2, "characters" : [ "a" , "b", "c" ] } )", 3},
      // A repeated member: the last one counts, as in the shape check.
      {R"({"characters":[1,2,3],"treasureVault":[],"characters":[1]})", 1},
      {R"([{"name":"Orrin"},{"name":"Ysolde"},{"name":"Brand"}])", 3},  // the old bare array
      {"[]", 0},
      {R"({"characters":{},"treasureVault":[]})", std::nullopt},
      {R"({"treasureVault":[]})", std::nullopt},
      {R"({"characters":[{"name":"Orrin"},)", std::nullopt},  // cut short
      {R"([{"name":"Orrin"},])", std::nullopt},
      {"\"text\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(rosterSize(row.bytes), row.count) << row.bytes;
    // Fed in pieces of any size, as files and request bodies are.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}}) {
      // The scanner has to carry its state from one feed to the next, because pieces of one byte
      // split each key, string and bracket pair. For the empty row the loop feeds nothing, and
      // roster() must still give nullopt.
      SaveScanner scanner(true);
      for (std::size_t i = 0; i < row.bytes.size(); i += piece) {
        // substr shortens the last piece when fewer than `piece` bytes remain, so the loop needs
        // no special case for the end.
        scanner.feed(std::string_view(row.bytes).substr(i, piece));
      }
      EXPECT_EQ(scanner.roster(), row.count) << row.bytes << " in pieces of " << piece;
    }
  }
}

// As with the roster, only direct elements of the array count: the second row has 3 entries
// although the first of them holds two rolls. A vault inside a character does not stand in for a
// missing top-level one.
TEST(VaultSize, CountsTheTopLevelVaultEntriesOnly) {
  const struct {
    std::string bytes;
    std::optional<std::size_t> count;
  } rows[] = {
      {R"({"characters":[{"inventory":[1,2]}],"treasureVault":[]})", 0},
      {R"({"treasureVault":[{"rollLog":[{"t":1},{"t":2}]},{"effects":["a","b"]},3],"characters":[1]})", 3},
      {R"({"characters":[],"treasureVault":[1,2],"treasureVault":[1]})", 1},  // the last one counts
      {R"({"characters":[{"treasureVault":[1,2,3]}]})", std::nullopt},  // not the top-level member
      {R"([{"name":"Orrin"}])", std::nullopt},  // the old bare array has no vault
      {R"({"characters":[],"treasureVault":[1,)", std::nullopt},  // cut short
  };
  for (const auto& row : rows) {
    EXPECT_EQ(vaultSize(row.bytes), row.count) << row.bytes;
    SaveScanner scanner;
    for (std::size_t i = 0; i < row.bytes.size(); i += 2) scanner.feed(std::string_view(row.bytes).substr(i, 2));
    // The scanner's own vault count is compared only for input whose shape finish() accepts; for
    // the other rows vaultSize above is the only check.
    if (scanner.finish() == SaveShape::Ok) EXPECT_EQ(std::optional<std::size_t>(scanner.vaultEntries()), row.count) << row.bytes;
  }
}

// A backup is due when there is none yet, when ten minutes have passed, when the last one lies in
// the future, or when either count fell. Exactly ten minutes is enough: with now at 12:00:00 a
// last backup at 11:50:00 is due and one at 11:50:01 is not. The counts are compared one by one,
// so going from {3, 5} to {4, 4} is due for the vault although the roster grew. An old count of
// nullopt cannot fall.
TEST(BackupDue, FollowsTheIntervalAndTheShrinkRuleOfRosterAndVault) {
  const BackupSchedule schedule;
  const auto now = dec30(12);
  const auto none = std::nullopt;
  const struct {
    std::optional<UtcSeconds> last;
    // The first count is the characters and the second the vault entries, the order in which the
    // fixture's save() below fills them.
    SaveCounts oldCounts, newCounts;
    bool due;
    const char* why;
  } rows[] = {
      {std::nullopt, {3, 1}, {3, 1}, true, "no backup yet"},
      {now - minutes(10), {3, 1}, {3, 1}, true, "ten minutes since the last"},
      {now - minutes(9) - seconds(59), {3, 1}, {4, 2}, false, "less than ten minutes"},
      {now - seconds(1), {3, 1}, {2, 1}, true, "fewer characters"},
      {now, {1, 0}, {0, 0}, true, "fewer characters, same second"},
      {now - seconds(1), {none, none}, {0, 0}, false, "an unreadable old file cannot shrink"},
      {now + hours(1), {3, 1}, {3, 1}, true, "the clock was set back"},
      {now - seconds(1), {3, 5}, {3, 0}, true, "the vault cleared"},
      {now - seconds(1), {3, 5}, {4, 4}, true, "one vault entry fewer, a character more"},
      {now - seconds(1), {3, none}, {3, 0}, false, "an old file without a vault cannot shrink"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(backupDue(row.last, now, row.oldCounts, row.newCounts, schedule), row.due) << row.why;
  }
}

// sameSave looks past the moment only where savedAt stands at the end or just before folderId,
// past the open character only where it stands right before that moment, and past revision stamps
// inside records. Any other difference, even a trailing line break, makes two saves. The rows pin
// both sides, since looking past too much would drop a backup of real changes and too little would
// keep the same save twice.
TEST(SameSave, TellsSavesApartByWhatTheyHoldNotByWhenTheyWereWritten) {
  TempDir dir;
  const auto a = dir.path() / "a.json", b = dir.path() / "b.json";
  // Left open inside the savedAt string, so that a row adds its own moment, the closing quote and
  // the brace.
  const std::string save = R"({"version":2,"characters":[{"id":"c1"}],"treasureVault":[],"activeCharacterId":"c1","savedAt":")";
  const struct {
    std::string first, second;
    bool same;
    const char* why;
  } rows[] = {
      {save + "2026-12-30T08:00:00.000Z\"}", save + "2026-12-30T09:30:00.123Z\"}", true, "only the moment differs"},
      {save + "2026-12-30T08:00:00.000Z\"}\n", save + "2026-12-30T08:00:00.000Z\"}", false, "other bytes beside the moment (a line break)"},
      // Restored, then undone: the same roster saved with another character open.
      {save + "2026-12-30T08:00:00.000Z\"}", R"({"version":2,"characters":[{"id":"c1"}],"treasureVault":[],"activeCharacterId":"char_17_b2","savedAt":"2026-12-30T09:00:00.000Z"})", true, "only the open character and the moment differ"},
      {R"({"characters":[{"id":"c1"}],"activeCharacterId":"c1","savedAt":"1"})", R"({"characters":[{"id":"c2"}],"activeCharacterId":"c2","savedAt":"1"})", false, "another character, another open one"},
      {R"({"activeCharacterId":"c1","characters":[],"savedAt":"1"})", R"({"activeCharacterId":"c2","characters":[],"savedAt":"1"})", false, "the open character not beside the moment: the bytes decide"},
      {"{\n  \"characters\": [],\n  \"savedAt\": \"x\"\n}", "{\n  \"characters\": [],\n  \"savedAt\": \"later\"\n}", true, "indented"},
      {save + "2026-12-30T08:00:00.000Z\"}", R"({"version":2,"characters":[{"id":"c2"}],"treasureVault":[],"activeCharacterId":"c1","savedAt":"2026-12-30T08:00:00.000Z"})", false, "another character"},
      {R"({"savedAt":"1","characters":[]})", R"({"savedAt":"2","characters":[]})", false, "the moment not last: the bytes decide"},
      {R"({"savedAt":"1","characters":[]})", R"({"savedAt":"1","characters":[]})", true, "the same bytes"},
      {"{\"characters\":[]}", "{\"characters\":[1]}", false, "no moment, other bytes"},
      // The page's bodies today: revisions in the records, the folder's identity at the end.
      {R"({"characters":[{"id":"c1","revision":{"count":2,"at":"2026-12-30T08:00:00.000Z"}}],"treasureVault":[{"revision":{"count":1,"at":"2026-12-30T07:00:00.000Z"},"id":"t1"}],"activeCharacterId":"c1","savedAt":"1","folderId":"folder_1_abcdefgh"})",
       R"({"characters":[{"id":"c1","revision":{"count":5,"at":"2026-12-30T09:00:00.000Z"}}],"treasureVault":[{"revision":{"count":3,"at":"2026-12-30T09:00:00.000Z"},"id":"t1"}],"activeCharacterId":"c2","savedAt":"2","folderId":"folder_1_abcdefgh"})",
       true, "only revisions, the open character and the moment differ (brought back by an undo)"},
      {R"({"characters":[{"id":"c1","revision":{"count":2,"at":"x"}}],"savedAt":"1","folderId":"folder_1_abcdefgh"})",
       R"({"characters":[{"id":"c1"}],"savedAt":"1","folderId":"folder_1_abcdefgh"})", true, "one written before records carried revisions"},
      {R"({"characters":[{"id":"c1","revision":{"count":2,"at":"x","by":"browser_1_abcdefgh"},"hp":3}],"savedAt":"1"})",
       R"({"characters":[{"id":"c1","revision":{"count":7,"at":"y","by":"browser_2_zyxwvuts"},"hp":3}],"savedAt":"2"})", true, "stamps naming the browser that made them"},
      {R"({"characters":[{"id":"c1","revision":{"count":2,"at":"x","by":"b"},"hp":3}],"savedAt":"1"})",
       R"({"characters":[{"id":"c1","revision":{"count":2,"at":"x","by":"b"},"hp":4}],"savedAt":"1"})", false, "the same stamp, other content after it"},
      {R"({"characters":[{"id":"c1","hp":3,"revision":{"count":2,"at":"x"}}],"savedAt":"1","folderId":"f"})",
       R"({"characters":[{"id":"c1","hp":4,"revision":{"count":2,"at":"x"}}],"savedAt":"1","folderId":"f"})", false, "the same revision, other content"},
      {R"({"characters":[{"id":"c1","notes":"\"revision\":{\"count\":1,\"at\":\"x\"}"}],"savedAt":"1"})",
       R"({"characters":[{"id":"c1","notes":""}],"savedAt":"1"})", false, "a note that reads like a stamp is the player's text"},
  };
  for (const auto& row : rows) {
    writeFile(a, row.first);
    writeFile(b, row.second);
    EXPECT_EQ(sameSave(a, b), row.same) << row.why;
    // The files are also compared the other way round, because the answer must not depend on which
    // of the two is the older, as with the row where only one side has a revision.
    EXPECT_EQ(sameSave(b, a), row.same) << row.why;
  }
  // A file that cannot be found equals nothing; `a` still holds the last row's content here.
  EXPECT_FALSE(sameSave(a, dir.path() / "missing.json"));
}

TEST(BackupRetention, KeepsTheNewestThirtyAndOnePerDayForThirtyDays) {
  const BackupSchedule schedule;
  const auto now = dec30(12);
  auto minutesAgo = [&](int n) { return BackupStamp{now - minutes(n), 1}; };
  auto daysAgo = [&](int n, int hour) {
    // Counts whole calendar days back from midnight UTC, not spans of 24 hours: with now at noon
    // on 30 December, daysAgo(1, 13) is 29 December 13:00, only 23 hours back.
    return BackupStamp{floor<days>(now) - days(n) + hours(hour), 1};
  };
  struct Row {
    const char* what;
    std::vector<BackupStamp> stamps;
    std::vector<BackupStamp> deleted;  // newest first
  };
  std::vector<Row> rows;
  {
    // The stamps run from 12:00 back to 11:30. The thirty newest end at 11:31, and 11:30 is not
    // saved by the daily rule because today's newest is the one from 12:00.
    Row r{"31 today: the oldest goes", {}, {}};
    for (int i = 0; i < 31; ++i) r.stamps.push_back(minutesAgo(i));
    r.deleted = {minutesAgo(30)};
    rows.push_back(r);
  }
  {
    // Within one second the copy number decides the age, so copy 31 is the newest and copy 1 falls
    // outside the thirty.
    Row r{"31 in one second: copy 1 is the oldest", {}, {}};
    for (int i = 1; i <= 31; ++i) r.stamps.push_back({now, i});
    r.deleted = {{now, 1}};
    rows.push_back(r);
  }
  {
    Row r{"one a day for 40 days: the 10 oldest go", {}, {}};
    for (int i = 0; i < 40; ++i) r.stamps.push_back(daysAgo(i, 9));
    for (int i = 30; i < 40; ++i) r.deleted.push_back(daysAgo(i, 9));
    rows.push_back(r);
  }
  {
    // Today's thirty use up the places for the newest, so the older ones stay only as the newest
    // of their day. Yesterday keeps 18:00 and loses 13:00 and 08:00; the day 29 days back keeps
    // 01:00. The day 30 days back is already outside, even at 23:00, so the window is today and
    // the 29 days before it.
    Row r{"30 today, then the newest of each earlier day within 30 days", {}, {}};
    for (int i = 0; i < 30; ++i) r.stamps.push_back(minutesAgo(i));
    for (int hour : {8, 18, 13}) r.stamps.push_back(daysAgo(1, hour));
    r.stamps.push_back(daysAgo(29, 1));
    r.stamps.push_back(daysAgo(29, 0));
    r.stamps.push_back(daysAgo(30, 23));
    r.deleted = {daysAgo(1, 13), daysAgo(1, 8), daysAgo(29, 0), daysAgo(30, 23)};
    rows.push_back(r);
  }
  {
    // Age alone deletes nothing: two backups are both among the newest thirty, even the one from
    // 400 days ago.
    Row r{"few backups: nothing goes, however old", {daysAgo(400, 1), daysAgo(31, 1)}, {}};
    rows.push_back(r);
  }
  {
    // Damaged copies neither count among the saves' backups nor follow their rule.
    Row r{"damaged copies: the newest ten and those of 90 days stay", {}, {}};
    for (int i = 0; i < 31; ++i) r.stamps.push_back(minutesAgo(i));
    for (int i = 0; i < 14; ++i) {
      // The first twelve are 89 to 78 days old and the last two 212 and 213. The newest ten reach
      // back to 87 days; those of 88 and 89 days stay only through the 90-day limit, and the last
      // two meet neither rule.
      BackupStamp damaged = daysAgo(i < 12 ? 89 - i : 200 + i, 3);
      damaged.damaged = true;
      r.stamps.push_back(damaged);
      if (i >= 12) r.deleted.push_back(damaged);
    }
    // Goes to the front because the expected list runs from newest to oldest, and a save from
    // today is newer than the damaged copies. It is still deleted as the 31st of its kind, so the
    // damaged copies took none of the thirty places.
    r.deleted.insert(r.deleted.begin(), minutesAgo(30));
    rows.push_back(r);
  }
  for (const auto& row : rows) {
    std::vector<BackupCandidate> uncounted;
    // Without a count no backup can be the largest of its day, so this test sees only the rules
    // for the newest and for one a day.
    for (const auto& stamp : row.stamps) uncounted.push_back({stamp, std::nullopt});
    EXPECT_EQ(backupsToDelete(uncounted, now, schedule), row.deleted) << row.what;
  }
}

// Beside the newest of a day, the one with the most characters stays as well, so a run of
// shrinking saves cannot push out the fullest roster. A backup without a count can still be kept
// as the newest of its day, but it does not compete for the largest.
TEST(BackupRetention, KeepsTheLargestRosterOfEachDayBesideTheNewest) {
  const BackupSchedule schedule;
  const auto now = dec30(12);
  auto minutesAgo = [&](int n) { return BackupStamp{now - minutes(n), 1}; };
  auto daysAgo = [&](int n, int hour) {
    return BackupStamp{floor<days>(now) - days(n) + hours(hour), 1};
  };
  std::vector<BackupCandidate> backups;
  // A burst of 40 saves today, each with one character fewer: the oldest holds the most.
  for (int i = 0; i < 40; ++i) backups.push_back({minutesAgo(i), static_cast<std::size_t>(i)});
  backups.push_back({daysAgo(1, 8), 5});
  backups.push_back({daysAgo(1, 13), 9});  // the day's largest
  backups.push_back({daysAgo(1, 18), 2});  // the day's newest
  backups.push_back({daysAgo(2, 8), 7});
  backups.push_back({daysAgo(2, 10), 7});  // a tie: the newer of the two
  backups.push_back({daysAgo(2, 12), 3});
  backups.push_back({daysAgo(3, 7), 1});   // the only count of the day
  backups.push_back({daysAgo(3, 9), std::nullopt});  // unreadable, but the newest
  backups.push_back({daysAgo(31, 1), 100});  // too old to be any day's keeper
  std::vector<BackupStamp> deleted;
  // Of today's forty, 0 to 29 minutes ago are the newest thirty, and 39 minutes ago stays for its
  // 39 characters. That leaves 30 to 38 to go.
  for (int i = 38; i >= 30; --i) deleted.push_back(minutesAgo(i));
  deleted.push_back(daysAgo(1, 8));
  deleted.push_back(daysAgo(2, 8));
  deleted.push_back(daysAgo(31, 1));
  // backupsToDelete gives its result newest first, and the vectors are compared element by
  // element.
  std::sort(deleted.begin(), deleted.end(), std::greater<>());
  EXPECT_EQ(backupsToDelete(backups, now, schedule), deleted);
}

// The backups of one folder as the save file is replaced again and again.
class BackupSequence : public ::testing::Test {
 protected:
  // The mark makes each body unique, so a backup can be traced to the save it came from. Because
  // savedAt stands first here and not at the end, sameSave lets the bytes decide, and two bodies
  // with different marks count as different saves.
  std::string body(int characters, const std::string& mark) {
    std::string b = "{\"savedAt\":\"" + mark + "\",\"characters\":[";
    for (int i = 0; i < characters; ++i) b += std::string(i ? "," : "") + "{\"name\":\"Orrin\"}";
    return b + "],\"treasureVault\":[]}";
  }
  // What the save path does: keep a copy if due, replace the file, note its roster.
  void save(const std::string& bytes) {
    // Must run while the old file is still in place, since that file is what gets copied; the
    // counts passed are those of the new bytes. The returned message is ignored here, so tests
    // about a refused save call beforeReplace themselves.
    backups->beforeReplace({rosterSize(bytes), vaultSize(bytes)});
    writeFile(savePath, bytes);
    backups->replaced({rosterSize(bytes), vaultSize(bytes)});
  }
  // A save as the page writes it: the moment it was written last.
  static std::string pageSave(int characters, int vault, const std::string& at) {
    // The open character and the moment stand last, so two saves that differ only in `at` are the
    // same to sameSave. Characters get the ids c0, c1 and so on, vault entries v0, v1 and so on.
    std::string b = "{\"version\":2,\"characters\":[";
    for (int i = 0; i < characters; ++i) b += std::string(i ? "," : "") + "{\"id\":\"c" + std::to_string(i) + "\"}";
    b += "],\"treasureVault\":[";
    for (int i = 0; i < vault; ++i) b += std::string(i ? "," : "") + "{\"id\":\"v" + std::to_string(i) + "\"}";
    return b + "],\"activeCharacterId\":\"c0\",\"savedAt\":\"" + at + "\"}";
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // The folder need not exist before the first backup, and directory_iterator would throw on a
    // missing one.
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      out.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order. Times of fixed width make the name order the time
    // order, but " (2)" sorts before the plain name of the same second, because a space comes
    // before a dot.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Stands for a new run of the program: a fresh Backups that can know earlier backups only from
  // the folder. The clock reads `now` through `this` at each call, so a test moves time by
  // assigning `now`. Each test must call this before save(), because `backups` starts out null.
  void restart() {
    backups = std::make_unique<Backups>(savePath, folder, BackupSchedule{}, [this] {
      return WallClock::time_point(now);
    });
  }

  // Declared first because savePath and folder are built from it. Members are destroyed in reverse
  // order, so `backups` is gone before the directory.
  TempDir dir;
  std::filesystem::path savePath = dir.path() / "Vaelmoor App Save.json";
  std::filesystem::path folder = dir.path() / "saves" / "backups";
  UtcSeconds now = dec30(8);
  std::unique_ptr<Backups> backups;
};

// One history is played step by step, each step depending on the backups and counts the earlier
// ones left. At 08:19 the file was rewritten outside with 5 characters while the last save noted
// 0; going to 4 is a backup only if the file itself is counted. It cannot be due by time, as 08:16
// is three minutes back.
TEST_F(BackupSequence, KeepsTheReplacedFileWhenDue) {
  restart();
  const std::string none;
  const struct {
    int minute;
    int second;
    int characters;
    std::string expect;  // the backup this save made ("" none), holding the previous body
    bool restartFirst = false;
    bool changedOutside = false;  // another program rewrote the file with 5 characters first
  } steps[] = {
      {0, 0, 2, none},  // no file to keep yet
      {1, 0, 3, "Vaelmoor App Save 2026-12-30T08-01-00Z.json"},  // the first backup
      {5, 0, 3, none},
      {6, 0, 1, "Vaelmoor App Save 2026-12-30T08-06-00Z.json"},  // fewer characters
      {7, 0, 1, none},
      {16, 0, 1, "Vaelmoor App Save 2026-12-30T08-16-00Z.json"},  // ten minutes on
      {16, 0, 0, "Vaelmoor App Save 2026-12-30T08-16-00Z (2).json"},  // fewer, same second
      {17, 0, 0, none, true},  // a new run knows the last backup from the folder
      {19, 0, 4, "Vaelmoor App Save 2026-12-30T08-19-00Z.json", false, true},  // 5 → 4
      {29, 0, 9, "Vaelmoor App Save 2026-12-30T08-29-00Z.json", true},
  };
  std::string previous;
  std::vector<std::string> expected;
  int n = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(n));
    now = dec30(8, step.minute, step.second);
    // Happens before the file is changed or saved, so the new run has to find the last backup by
    // itself. At 08:17 it must see the one from 08:16 and make none; at 08:29 ten minutes have
    // passed since 08:19.
    if (step.restartFirst) restart();
    if (step.changedOutside) {
      previous = body(5, "outside " + std::to_string(n));
      writeFile(savePath, previous);
    }
    const std::string next = body(step.characters, "save " + std::to_string(n++));
    save(next);
    if (!step.expect.empty()) {
      expected.push_back(step.expect);
      std::sort(expected.begin(), expected.end());
      // The backup must hold the body that was replaced, not the one just written.
      EXPECT_EQ(readFile(folder / step.expect), previous);
    }
    // Comparing the whole list also catches a backup that was made without being due, or one that
    // disappeared.
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(readFile(savePath), next);
    previous = next;
  }
}

TEST_F(BackupSequence, ClearingTheVaultKeepsTheFileAndAnUndoDoesNotKeepTheSameSaveTwice) {
  restart();
  save(pageSave(3, 4, "08:00"));
  now = dec30(8, 11);
  save(pageSave(4, 4, "08:11"));  // ten minutes on: the first backup
  ASSERT_EQ(names().size(), 1u);
  now = dec30(8, 12);
  save(pageSave(4, 0, "08:12"));  // Clear Vault: the full vault is kept
  EXPECT_EQ(names().size(), 2u);
  EXPECT_EQ(readFile(folder / "Vaelmoor App Save 2026-12-30T08-12-00Z.json"), pageSave(4, 4, "08:11"));
  now = dec30(8, 13);
  // Going from 0 to 4 vault entries is no loss, and only one minute has passed since the last
  // backup, so neither rule asks for a copy.
  save(pageSave(4, 4, "08:13"));  // its undo: more entries, nothing kept
  now = dec30(8, 14);
  // The vault shrinks from 4 to 0, so a backup is due by the counts. The file from 08:13 differs
  // from the newest backup, the save of 08:11, only in its moment, so sameSave stops a second
  // copy.
  save(pageSave(4, 0, "08:14"));  // redo: the file holds the save the newest backup holds
  EXPECT_EQ(names().size(), 2u);
  now = dec30(8, 15);
  save(pageSave(3, 0, "08:15"));  // a character fewer: kept, the file holds something new
  EXPECT_EQ(names().size(), 3u);
  EXPECT_EQ(readFile(folder / "Vaelmoor App Save 2026-12-30T08-15-00Z.json"), pageSave(4, 0, "08:14"));
}

// The 80 saves span 79 seconds, so after the first backup only the shrinking from 2 characters to
// 1 makes one due. Each backup holds 2 characters; in such a tie the newest counts as the largest,
// so the rule for the largest roster keeps nothing beyond the thirty.
TEST_F(BackupSequence, RotatesToTheNewestThirtyWhenTheRosterKeepsShrinking) {
  restart();
  for (int i = 0; i < 80; ++i) {
    now = dec30(9) + seconds(i);
    save(body(i % 2 ? 1 : 2, std::to_string(i)));  // every other save has fewer characters
  }
  // Saves 1, 3, ... 79 made 40 backups (of saves 0, 2, ... 78); those of saves 21 to 79 stay.
  const auto kept = names();
  ASSERT_EQ(kept.size(), 30u);
  EXPECT_EQ(kept.front(), "Vaelmoor App Save 2026-12-30T09-00-21Z.json");
  EXPECT_EQ(kept.back(), "Vaelmoor App Save 2026-12-30T09-01-19Z.json");
  EXPECT_EQ(readFile(folder / kept.back()), body(2, "78"));
}

// Damaged means that the shape does not fit, not only broken JSON: an empty object and a null
// characters member are rows too. The binary row gives its length, 12, because the zero bytes
// inside would otherwise end the string early.
TEST_F(BackupSequence, KeepsADamagedFileOnceByteForByteBeforeItIsReplaced) {
  const struct {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"stray byte", "{\"characters\":[{\"name\":\"Orrin\"}\x07,],\"treasureVault\":[]}"},
      {"truncated", "{\"characters\":[{\"name\":\"Orrin\"},{\"name\":\"Ysol"},
      {"empty", ""},
      {"empty object", "{}"},
      {"characters null", "{\"characters\":null,\"treasureVault\":[]}"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12)},
  };
  const std::string kept = "Vaelmoor App Save damaged 2026-12-30T08-00-00Z.json";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the copy left by the row before, which would have the same name; the new run after it
    // starts without knowledge of that row.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    restart();
    writeFile(savePath, row.bytes);
    const DamagedSave first = backups->keepIfDamaged();
    EXPECT_TRUE(first.damaged);
    EXPECT_EQ(first.keptAs, kept);
    EXPECT_EQ(readFile(folder / kept), row.bytes);
    // Seen again, by this run or the next, it is the same copy.
    now += minutes(1);
    // The clock is a minute further, so a second copy would be named 08-01-00Z. Getting the old
    // name back shows that the existing copy was recognised, and after the restart it can be found
    // only in the folder.
    EXPECT_EQ(backups->keepIfDamaged().keptAs, kept);
    restart();
    EXPECT_EQ(backups->keepIfDamaged().keptAs, kept);
    EXPECT_EQ(names(), std::vector<std::string>{kept});
    // The save that replaces it makes no second copy; the readable file is no longer damaged.
    save(body(1, "after"));
    // No ordinary backup exists yet, so one would be due by the schedule; the damaged file must
    // not be kept again under an ordinary name.
    EXPECT_EQ(names(), std::vector<std::string>{kept});
    EXPECT_FALSE(backups->keepIfDamaged().damaged);
    // The expected name carries 08-00-00Z, so the next row has to start from that time again.
    now = dec30(8);
  }
}

// beforeReplace returns an empty string when the file may be replaced and a message when it may
// not. It is called directly because save() would write the new bytes whatever it returned.
TEST_F(BackupSequence, ADamagedFileReplacedBeforeAnyReadIsKeptFirst) {
  restart();
  writeFile(savePath, "{\"characters\":[{\"name\":\"Orr");
  EXPECT_EQ(backups->beforeReplace({1, std::nullopt}), "");
  EXPECT_EQ(readFile(folder / "Vaelmoor App Save damaged 2026-12-30T08-00-00Z.json"),
            "{\"characters\":[{\"name\":\"Orr");
  // Where no copy can be made, the damaged file must stay: the save is refused.
  restart();
  std::filesystem::remove_all(folder);
  writeFile(folder, "a file where the backups folder should be");
  EXPECT_FALSE(backups->keepIfDamaged().error.empty());
  EXPECT_NE(backups->beforeReplace({1, std::nullopt}), "");
  EXPECT_EQ(readFile(savePath), "{\"characters\":[{\"name\":\"Orr");
}

// The save at 09:00:00 backs up the 40 characters, and the next 39 each lose one, down to 0. At i
// = 40 the roster jumps back to 39, which makes no backup; the last four shrink again. Of these 44
// backups the newest thirty stay, and the full roster stays as the largest of the day.
TEST_F(BackupSequence, KeepsTheLargestRosterThroughABurstOfShrinkingSaves) {
  restart();
  save(body(40, "full roster"));
  for (int i = 0; i < 45; ++i) {
    now = dec30(9) + seconds(i);
    save(body(39 - i % 40, std::to_string(i)));  // one character fewer each time
  }
  const auto kept = names();
  ASSERT_EQ(kept.size(), 31u);
  EXPECT_EQ(readFile(folder / kept.front()), body(40, "full roster"));
}

// The files cover 07:00 to 07:34. The thirty newest begin at 07:05, and 07:02 stays for its 9
// characters, so 07:00, 07:01, 07:03 and 07:04 go. No save has run, so the counts can come only
// from the files themselves.
TEST_F(BackupSequence, ThePruningAtStartDeletesWhatAKilledRunLeft) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 35; ++i) {
    writeFile(folder / backupFileName({dec30(7) + minutes(i), 1}), body(i == 2 ? 9 : 1, "x"));
  }
  restart();
  std::mutex saveMu;
  backups->pruneAtStart(saveMu);
  const auto kept = names();
  ASSERT_EQ(kept.size(), 31u);  // the largest roster and the newest 30
  EXPECT_EQ(kept[0], backupFileName({dec30(7) + minutes(2), 1}));
  EXPECT_EQ(kept[1], backupFileName({dec30(7) + minutes(5), 1}));
}

// The file being replaced is readable here, so a backup that cannot be made is no reason to refuse
// the save, unlike with a damaged file. One is certainly due: there is none yet, and the roster
// shrinks from 2 to 1.
TEST_F(BackupSequence, AFailingBackupNeitherThrowsNorStopsTheSave) {
  restart();
  save(body(2, "first"));
  std::filesystem::create_directories(folder.parent_path());
  writeFile(folder, "a file where the backups folder should be");
  now += minutes(1);
  EXPECT_NO_THROW(save(body(1, "second")));
  EXPECT_EQ(readFile(savePath), body(1, "second"));
  // The file standing in the folder's place is left as it was; making room for a backup must not
  // delete what is there.
  EXPECT_EQ(readFile(folder), "a file where the backups folder should be");
}

}  // namespace
}  // namespace vaelmoor
