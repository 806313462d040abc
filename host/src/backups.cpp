#include "backups.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "atomic_write.h"
#include "log.h"
#include "paths.h"
#include "platform/platform.h"
#include "save_check.h"

namespace vaelmoor {
namespace {

using namespace std::chrono;

constexpr std::string_view kStem = "Vaelmoor App Save ";
constexpr std::string_view kDamaged = "damaged ";
constexpr std::string_view kExtension = ".json";
constexpr int kMaxCopy = 999999;

std::string twoDigits(unsigned v) {
  return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// "2026-12-30", "08", "15", "00" with the given separators.
std::string formatTime(UtcSeconds time, char timeSeparator) {
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  const int year = static_cast<int>(date.year());
  std::string out = std::to_string(year);
  while (out.size() < 4) out.insert(out.begin(), '0');
  out += '-' + twoDigits(static_cast<unsigned>(date.month())) + '-' +
         twoDigits(static_cast<unsigned>(date.day())) + 'T' +
         twoDigits(static_cast<unsigned>(clock.hours().count())) + timeSeparator +
         twoDigits(static_cast<unsigned>(clock.minutes().count())) + timeSeparator +
         twoDigits(static_cast<unsigned>(clock.seconds().count())) + 'Z';
  return out;
}

// The number made of exactly `n` digits at `pos`, or -1.
int digitsAt(std::string_view text, std::size_t pos, std::size_t n) {
  if (pos + n > text.size()) return -1;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

struct ScannedFile {
  std::uint64_t size = 0;
  std::optional<std::size_t> characters;
  std::optional<std::size_t> vault;
};

// Reads a save file in pieces (a save may be 32 MiB: never held whole), counting its
// characters and handing each piece to `each` when given. Nothing when it cannot be read.
std::optional<ScannedFile> scanFile(const std::filesystem::path& path,
                                    const std::function<void(std::string_view)>& each = {}) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  SaveScanner scanner(true);
  bool scanning = true;
  ScannedFile out;
  std::vector<char> piece(256 * 1024);
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    const std::string_view bytes(piece.data(), n);
    out.size += n;
    if (scanning) scanning = scanner.feed(bytes);
    if (each) each(bytes);
  }
  if (in.bad()) return std::nullopt;
  if (scanning) {
    out.characters = scanner.roster();
    out.vault = scanner.vault();
  }
  return out;
}

// The folder's regular files, by name: never a link (it could lead out of the folder) nor a folder.
template <class Fn>
void forEachRegularFile(const std::filesystem::path& folder, Fn fn) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code statEc;
    if (!it->is_regular_file(statEc) || it->is_symlink(statEc)) continue;
    fn(utf8FromPath(it->path().filename()), it->path());
  }
}

// Our own backups only.
template <class Fn>
void forEachBackupFile(const std::filesystem::path& folder, Fn fn) {
  forEachRegularFile(folder, [&](const std::string& name, const std::filesystem::path& path) {
    if (auto stamp = parseBackupName(name)) fn(name, *stamp, path);
  });
}

// Whether two files hold the same bytes (read in pieces).
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(64 * 1024), q(64 * 1024);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount()) return false;
    const auto n = static_cast<std::size_t>(x.gcount());
    if (n == 0) return !x.bad() && !y.bad();
    if (!std::equal(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(n), q.begin())) return false;
  }
}

}  // namespace

std::string backupFileName(const BackupStamp& stamp) {
  std::string name = std::string(kStem) + std::string(stamp.damaged ? kDamaged : "") +
                     formatTime(stamp.time, '-');
  if (stamp.copy > 1) name += " (" + std::to_string(stamp.copy) + ")";
  return name + std::string(kExtension);
}

std::string isoTime(UtcSeconds time) { return formatTime(time, ':'); }

std::optional<BackupStamp> parseBackupName(std::string_view name) {
  // "Vaelmoor App Save " "2026-12-30T08-15-00Z" [" (2)"] ".json"
  if (!name.starts_with(kStem) || !name.ends_with(kExtension)) return std::nullopt;
  const bool damaged = name.substr(kStem.size()).starts_with(kDamaged);
  const std::size_t at = kStem.size() + (damaged ? kDamaged.size() : 0);
  if (name.size() < at + 20 + kExtension.size()) return std::nullopt;
  const std::string_view t = name.substr(at, 20);
  if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != '-' || t[16] != '-' || t[19] != 'Z') {
    return std::nullopt;
  }
  const int y = digitsAt(t, 0, 4), mo = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
  const int h = digitsAt(t, 11, 2), mi = digitsAt(t, 14, 2), s = digitsAt(t, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
    return std::nullopt;
  }
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  BackupStamp stamp;
  stamp.damaged = damaged;
  stamp.time = sys_days{date} + hours{h} + minutes{mi} + seconds{s};

  std::string_view rest = name.substr(at + 20, name.size() - at - 20 - kExtension.size());
  if (!rest.empty()) {
    // " (2)": a number from 2 up, without leading zeros.
    if (rest.size() < 4 || !rest.starts_with(" (") || !rest.ends_with(')')) return std::nullopt;
    const std::string_view digits = rest.substr(2, rest.size() - 3);
    if (digits.size() > 6 || digits[0] == '0') return std::nullopt;
    const int copy = digitsAt(digits, 0, digits.size());
    if (copy < 2) return std::nullopt;
    stamp.copy = copy;
  }
  return stamp;
}

bool backupDue(std::optional<UtcSeconds> lastBackup, UtcSeconds now, SaveCounts oldCounts,
               SaveCounts newCounts, const BackupSchedule& schedule) {
  const auto shrinks = [](const std::optional<std::size_t>& before, const std::optional<std::size_t>& after) {
    return before && after && *after < *before;
  };
  if (shrinks(oldCounts.characters, newCounts.characters) || shrinks(oldCounts.vault, newCounts.vault)) {
    return true;
  }
  if (!lastBackup) return true;
  // A clock set back would otherwise hold every backup off until it caught up again.
  return now < *lastBackup || now - *lastBackup >= schedule.interval;
}

std::vector<BackupStamp> backupsToDelete(std::vector<BackupCandidate> backups, UtcSeconds now,
                                         const BackupSchedule& schedule) {
  std::sort(backups.begin(), backups.end(),
            [](const BackupCandidate& a, const BackupCandidate& b) { return a.stamp > b.stamp; });
  const auto today = floor<days>(now);
  const auto recent = [&](sys_days day) {
    return day <= today && (today - day).count() < schedule.keepDays;
  };
  // Newest first: the first one seen of a day is that day's newest, and a larger roster has
  // to be strictly larger to take the place of a newer one.
  std::map<sys_days, std::size_t> newest, largest;
  for (std::size_t i = 0; i < backups.size(); ++i) {
    const auto day = floor<days>(backups[i].stamp.time);
    if (backups[i].stamp.damaged || !recent(day)) continue;
    newest.try_emplace(day, i);
    if (!backups[i].characters) continue;
    auto [at, added] = largest.try_emplace(day, i);
    if (!added && *backups[i].characters > *backups[at->second].characters) at->second = i;
  }
  std::vector<BackupStamp> drop;
  std::size_t regular = 0, damaged = 0;
  for (std::size_t i = 0; i < backups.size(); ++i) {
    const auto& stamp = backups[i].stamp;
    const auto day = floor<days>(stamp.time);
    if (stamp.damaged) {
      // A damaged copy may be the only one of a campaign: kept long, whatever the saves do.
      const bool recentDamaged = day <= today && (today - day).count() < schedule.keepDamagedDays;
      if (damaged++ < schedule.keepDamaged || recentDamaged) continue;
      drop.push_back(stamp);
      continue;
    }
    const auto isKeeper = [&](const std::map<sys_days, std::size_t>& keepers) {
      const auto it = keepers.find(day);
      return it != keepers.end() && it->second == i;
    };
    if (regular++ < schedule.keepNewest || isKeeper(newest) || isKeeper(largest)) continue;
    drop.push_back(stamp);
  }
  return drop;
}

std::optional<BackupCounts::Count> BackupCounts::of(const std::filesystem::path& file) {
  std::error_code sizeEc, timeEc;
  const auto size = std::filesystem::file_size(file, sizeEc);
  const auto changed = std::filesystem::last_write_time(file, timeEc);
  if (sizeEc || timeEc) return std::nullopt;
  if (size > kLargestSave) return Count{size, std::nullopt, true};
  {
    std::lock_guard lock(mu_);
    if (auto it = known_.find(file);
        it != known_.end() && it->second.size == size && it->second.changed == changed) {
      return Count{size, it->second.characters, false};
    }
  }
  // Read outside the lock: another listing or the save path may count other files meanwhile.
  const auto scanned = scanFile(file);
  if (!scanned) return std::nullopt;
  std::lock_guard lock(mu_);
  known_[file] = Known{size, changed, scanned->characters};
  return Count{size, scanned->characters, false};
}

void BackupCounts::remember(const std::filesystem::path& file,
                            std::optional<std::size_t> characters) {
  std::error_code sizeEc, timeEc;
  const auto size = std::filesystem::file_size(file, sizeEc);
  const auto changed = std::filesystem::last_write_time(file, timeEc);
  if (sizeEc || timeEc) return;
  std::lock_guard lock(mu_);
  known_[file] = Known{size, changed, characters};
}

void BackupCounts::forget(const std::filesystem::path& file) {
  std::lock_guard lock(mu_);
  known_.erase(file);
}

std::vector<BackupEntry> listBackups(const std::filesystem::path& folder, BackupCounts& counts) {
  std::vector<BackupEntry> out;
  forEachBackupFile(folder, [&](const std::string& name, const BackupStamp& stamp,
                                const std::filesystem::path& path) {
    // Deleted since the folder was read (a newer backup pruned it): not listed.
    const auto count = counts.of(path);
    if (!count) return;
    out.push_back(BackupEntry{name, stamp, count->size, count->characters, count->tooLarge});
  });
  std::sort(out.begin(), out.end(),
            [](const BackupEntry& a, const BackupEntry& b) { return a.stamp > b.stamp; });
  return out;
}

bool isConflictCopyName(std::string_view name) {
  constexpr std::string_view kSaveStem = "Vaelmoor App Save";
  if (!name.starts_with(kSaveStem) || !name.ends_with(kExtension)) return false;
  if (name.find(" conflicted copy") == std::string_view::npos &&
      name.find(".sync-conflict-") == std::string_view::npos) {
    return false;
  }
  if (name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f;
  });
}

namespace {

// The folder's regular files of a conflict copy's name.
template <class Fn>
void forEachConflictCopy(const std::filesystem::path& folder, Fn fn) {
  forEachRegularFile(folder, [&](const std::string& name, const std::filesystem::path& path) {
    if (isConflictCopyName(name)) fn(name, path);
  });
}

}  // namespace

std::vector<BackupEntry> listConflictCopies(const std::filesystem::path& folder, BackupCounts& counts) {
  std::vector<BackupEntry> out;
  forEachConflictCopy(folder, [&](const std::string& name, const std::filesystem::path& path) {
    platform::FileStamp stamp;
    if (!platform::statFile(path, stamp)) return;  // gone meanwhile
    const auto count = counts.of(path);
    if (!count) return;
    BackupEntry entry{name, {}, count->size, count->characters, count->tooLarge, true};
    entry.stamp.time = UtcSeconds(floor<seconds>(milliseconds(stamp.modifiedMs)));
    out.push_back(std::move(entry));
  });
  std::sort(out.begin(), out.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.stamp.time != b.stamp.time ? a.stamp.time > b.stamp.time : a.name < b.name;
  });
  return out;
}

std::optional<std::filesystem::path> findConflictCopy(const std::filesystem::path& folder,
                                                      std::string_view name) {
  if (!isConflictCopyName(name)) return std::nullopt;
  std::optional<std::filesystem::path> found;
  forEachConflictCopy(folder, [&](const std::string& listed, const std::filesystem::path& path) {
    if (!found && listed == name) found = path;
  });
  return found;
}

namespace {

// The byte range of the value of a last top-level "savedAt" member, found from the file's end
// ("savedAt": "…" } with any blanks between), reaching back over an "activeCharacterId" member
// just before it; nothing when the file does not end so.
std::optional<std::pair<std::uint64_t, std::uint64_t>> savedAtRange(std::ifstream& in, std::uint64_t size) {
  constexpr std::uint64_t kTail = 256;
  const std::uint64_t from = size > kTail ? size - kTail : 0;
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.clear();
  in.seekg(static_cast<std::streamoff>(from));
  if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
  std::size_t i = tail.size();
  const auto skipBlanks = [&] {
    while (i > 0 && (tail[i - 1] == ' ' || tail[i - 1] == '\n' || tail[i - 1] == '\r' || tail[i - 1] == '\t')) --i;
  };
  skipBlanks();
  if (i == 0 || tail[--i] != '}') return std::nullopt;
  skipBlanks();
  if (i == 0 || tail[i - 1] != '"') return std::nullopt;
  std::size_t valueEnd = i;
  --i;
  while (i > 0 && tail[i - 1] != '"' && tail[i - 1] != '\\') --i;
  if (i == 0 || tail[i - 1] != '"') return std::nullopt;
  std::size_t valueStart = --i;
  skipBlanks();
  if (i == 0 || tail[--i] != ':') return std::nullopt;
  skipBlanks();
  // The save folder's identity after the moment says nothing about what the save holds either:
  // it is left out with it.
  constexpr std::string_view kFolder = "\"folderId\"";
  if (i >= kFolder.size() && std::string_view(tail).substr(i - kFolder.size(), kFolder.size()) == kFolder) {
    i -= kFolder.size();
    skipBlanks();
    if (i == 0 || tail[--i] != ',') return std::nullopt;
    skipBlanks();
    if (i == 0 || tail[i - 1] != '"') return std::nullopt;
    --i;
    while (i > 0 && tail[i - 1] != '"' && tail[i - 1] != '\\') --i;
    if (i == 0 || tail[i - 1] != '"') return std::nullopt;
    valueStart = --i;
    skipBlanks();
    if (i == 0 || tail[--i] != ':') return std::nullopt;
    skipBlanks();
  }
  constexpr std::string_view kKey = "\"savedAt\"";
  if (i < kKey.size() || std::string_view(tail).substr(i - kKey.size(), kKey.size()) != kKey) return std::nullopt;
  i -= kKey.size();
  // Which character was open when the page saved tells no save apart either: an "activeCharacterId"
  // member just before the moment is left out with it.
  skipBlanks();
  if (i > 0 && tail[i - 1] == ',') {
    --i;
    skipBlanks();
    if (i > 0 && tail[i - 1] == '"') {
      --i;
      while (i > 0 && tail[i - 1] != '"' && tail[i - 1] != '\\') --i;
      if (i > 0 && tail[i - 1] == '"') {
        const std::size_t activeStart = --i;
        skipBlanks();
        constexpr std::string_view kActive = "\"activeCharacterId\"";
        if (i > 0 && tail[--i] == ':') {
          skipBlanks();
          if (i >= kActive.size() && std::string_view(tail).substr(i - kActive.size(), kActive.size()) == kActive) {
            return std::make_pair(from + activeStart, from + valueEnd);
          }
        }
      }
    }
  }
  return std::make_pair(from + valueStart, from + valueEnd);
}

// The spans of the revision stamps the page writes into every record ("revision":{"count":3,
// "at":"…","by":"…"}, the last member optional, with the comma that joins it to its neighbour): a record brought back by an undo or a
// restore holds what it held before under a newer stamp. Outside a string such a key can only be
// a member, and inside one its quotes would be escaped.
std::vector<std::pair<std::uint64_t, std::uint64_t>> revisionSpans(std::ifstream& in, std::uint64_t size) {
  constexpr std::string_view kHead = "\"revision\":{\"count\":";
  constexpr std::string_view kAt = ",\"at\":\"";
  constexpr std::string_view kBy = ",\"by\":\"";
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  enum class State { Head, Digits, At, Time, Close, By, Mark, End };
  State state = State::Head;
  std::size_t matched = 0;
  std::uint64_t start = 0;
  char before = '\0', previous = '\0';
  bool joinNext = false;  // the span began after "{": the comma after it goes with it
  std::vector<char> buffer(256 * 1024);
  in.clear();
  in.seekg(0);
  std::uint64_t position = 0;
  while (position < size) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - position, buffer.size()));
    if (!in.read(buffer.data(), static_cast<std::streamsize>(n))) return {};
    for (std::size_t k = 0; k < n; ++k, ++position) {
      const char c = buffer[k];
      if (joinNext) {
        joinNext = false;
        if (c == ',') spans.back().second = position + 1;
      }
      const auto restart = [&] {
        state = State::Head;
        matched = 0;
        if (c == '"') {
          matched = 1;
          start = position;
          before = previous;
        }
      };
      switch (state) {
        case State::Head:
          if (c == kHead[matched]) {
            if (matched == 0) {
              start = position;
              before = previous;
            }
            if (++matched == kHead.size()) {
              state = State::Digits;
              matched = 0;
            }
          } else {
            restart();
          }
          break;
        case State::Digits:
          if (c >= '0' && c <= '9') {
            ++matched;
          } else if (matched > 0 && c == kAt[0]) {
            state = State::At;
            matched = 1;
          } else {
            restart();
          }
          break;
        case State::At:
          if (c == kAt[matched]) {
            if (++matched == kAt.size()) state = State::Time;
          } else {
            restart();
          }
          break;
        case State::Time:
          if (c == '"') state = State::Close;
          else if (c == '\\' || static_cast<unsigned char>(c) < 0x20) restart();
          break;
        case State::By:
          if (c == kBy[matched]) {
            if (++matched == kBy.size()) state = State::Mark;
          } else {
            restart();
          }
          break;
        case State::Mark:
          if (c == '"') state = State::End;
          else if (c == '\\' || static_cast<unsigned char>(c) < 0x20) restart();
          break;
        case State::Close:
          if (c == ',') {
            // The browser that made it, after the time.
            state = State::By;
            matched = 1;
            break;
          }
          [[fallthrough]];
        case State::End:
          if (c == '}') {
            if (before == ',') {
              spans.emplace_back(start - 1, position + 1);
            } else {
              spans.emplace_back(start, position + 1);
              joinNext = true;
            }
            state = State::Head;
            matched = 0;
          } else {
            restart();
          }
          break;
      }
      previous = c;
    }
  }
  return spans;
}

// Reads a file's bytes outside the given spans (sorted, not overlapping), in order.
class KeptBytes {
 public:
  KeptBytes(std::ifstream& in, std::uint64_t size, std::vector<std::pair<std::uint64_t, std::uint64_t>> skipped)
      : in_(in), size_(size), skipped_(std::move(skipped)) {
    in_.clear();
    in_.seekg(0);
  }
  // Up to `n` kept bytes into `out`; fewer only at the end; false when the file cannot be read.
  bool read(char* out, std::size_t n, std::size_t& got) {
    got = 0;
    while (got < n && at_ < size_) {
      if (next_ < skipped_.size() && at_ >= skipped_[next_].first) {
        at_ = std::max(at_, skipped_[next_].second);
        ++next_;
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(at_));
        continue;
      }
      const std::uint64_t until = next_ < skipped_.size() ? std::min(size_, skipped_[next_].first) : size_;
      const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(until - at_, n - got));
      if (!in_.read(out + got, static_cast<std::streamsize>(take))) return false;
      got += take;
      at_ += take;
    }
    return true;
  }

 private:
  std::ifstream& in_;
  std::uint64_t size_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> skipped_;
  std::size_t next_ = 0;
  std::uint64_t at_ = 0;
};

bool sameKeptBytes(KeptBytes& a, KeptBytes& b) {
  std::vector<char> x(256 * 1024), y(256 * 1024);
  for (;;) {
    std::size_t gotA = 0, gotB = 0;
    if (!a.read(x.data(), x.size(), gotA) || !b.read(y.data(), y.size(), gotB)) return false;
    if (gotA != gotB || !std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(gotA), y.begin())) return false;
    if (gotA < x.size()) return true;
  }
}

// What tells no save apart: the revision stamps, and the moment with the open character and the
// folder's identity beside it at the end.
std::vector<std::pair<std::uint64_t, std::uint64_t>> ignoredSpans(std::ifstream& in, std::uint64_t size, bool& readable) {
  auto spans = revisionSpans(in, size);
  const auto tail = savedAtRange(in, size);
  readable = static_cast<bool>(in) || in.eof();
  if (tail) {
    std::erase_if(spans, [&](const auto& span) { return span.second > tail->first; });
    spans.push_back(*tail);
  }
  return spans;
}

}  // namespace

bool sameSave(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code aEc, bEc;
  const std::uint64_t aSize = std::filesystem::file_size(a, aEc), bSize = std::filesystem::file_size(b, bEc);
  if (aEc || bEc) return false;
  std::ifstream ina(a, std::ios::binary), inb(b, std::ios::binary);
  if (!ina || !inb) return false;
  bool readableA = true, readableB = true;
  KeptBytes keptA(ina, aSize, ignoredSpans(ina, aSize, readableA));
  KeptBytes keptB(inb, bSize, ignoredSpans(inb, bSize, readableB));
  return readableA && readableB && sameKeptBytes(keptA, keptB);
}

Backups::Backups(std::filesystem::path saveFile, std::filesystem::path folder,
                 BackupSchedule schedule, Now now)
    : saveFile_(std::move(saveFile)),
      folder_(std::move(folder)),
      schedule_(schedule),
      now_(std::move(now)) {}

std::string Backups::beforeReplace(SaveCounts newCounts) {
  try {
    std::error_code ec, sizeEc, timeEc;
    if (!std::filesystem::is_regular_file(saveFile_, ec)) return "";  // nothing to keep yet
    const auto size = std::filesystem::file_size(saveFile_, sizeEc);
    const auto written = std::filesystem::last_write_time(saveFile_, timeEc);
    const auto now = floor<seconds>(now_());
    if (!lastBackupKnown_) {
      // The newest backup of an earlier run counts too.
      forEachBackupFile(folder_, [&](const std::string&, const BackupStamp& stamp,
                                     const std::filesystem::path&) {
        if (stamp.damaged) return;
        if (!lastBackup_ || stamp.time > *lastBackup_) lastBackup_ = stamp.time;
      });
      if (lastBackup_ && *lastBackup_ > now) lastBackup_ = now;
      lastBackupKnown_ = true;
    }
    SaveCounts oldCounts;
    if (current_ && !sizeEc && !timeEc && current_->size == size && current_->written == written) {
      oldCounts = current_->counts;
    } else if (damaged_ && !sizeEc && !timeEc && damaged_->size == size &&
               damaged_->written == written) {
      return "";  // already kept as a damaged copy
    } else {
      // Changed by someone else, or not written by this run yet.
      auto scanned = scanFile(saveFile_);
      if (!scanned) {
        logLine("backup: cannot read the save file to keep a copy");
        return "";
      }
      if (!scanned->characters) return keepDamaged(size, written).error;
      oldCounts = {scanned->characters, scanned->vault};
    }
    if (backupDue(lastBackup_, now, oldCounts, newCounts, schedule_)) keep(now);
  } catch (const std::exception& e) {
    logLine(std::string("backup: ") + e.what());
  }
  return "";
}

DamagedSave Backups::keepIfDamaged() {
  try {
    std::error_code ec, sizeEc, timeEc;
    if (!std::filesystem::is_regular_file(saveFile_, ec)) return {};
    const auto size = std::filesystem::file_size(saveFile_, sizeEc);
    const auto written = std::filesystem::last_write_time(saveFile_, timeEc);
    const bool stamped = !sizeEc && !timeEc;
    if (stamped && current_ && current_->size == size && current_->written == written) return {};
    if (stamped && damaged_ && damaged_->size == size && damaged_->written == written) {
      return {true, damaged_->keptAs, ""};
    }
    auto scanned = scanFile(saveFile_);
    if (!scanned) return {};  // cannot be read at all: nothing to copy, nothing served
    if (scanned->characters) {
      if (stamped) current_ = Known{{scanned->characters, scanned->vault}, size, written};
      return {};
    }
    return keepDamaged(size, written);
  } catch (const std::exception& e) {
    logLine(std::string("backup: ") + e.what());
    return {true, "", e.what()};
  }
}

DamagedSave Backups::keepDamaged(std::uintmax_t size, std::filesystem::file_time_type written) {
  const auto now = floor<seconds>(now_());
  auto remember = [&](const std::string& name) {
    damaged_ = KnownDamaged{size, written, name};
    return DamagedSave{true, name, ""};
  };
  if (auto err = platform::makeDirs(folder_); !err.empty()) {
    logLine("backup: cannot create the backups folder: " + err);
    return {true, "", err};
  }
  // The same damaged file seen by an earlier run is kept once.
  std::string already;
  forEachBackupFile(folder_, [&](const std::string& name, const BackupStamp& stamp,
                                 const std::filesystem::path& path) {
    std::error_code sizeEc;
    if (!already.empty() || !stamp.damaged) return;
    if (std::filesystem::file_size(path, sizeEc) == size && !sizeEc && sameBytes(path, saveFile_)) {
      already = name;
    }
  });
  if (!already.empty()) return remember(already);

  BackupStamp stamp{now, 1, true};
  std::error_code ec;
  while (std::filesystem::exists(folder_ / pathFromUtf8(backupFileName(stamp)), ec) &&
         stamp.copy < kMaxCopy) {
    ++stamp.copy;
  }
  const std::string name = backupFileName(stamp);
  AtomicWrite write(folder_, folder_ / pathFromUtf8(name));
  std::string err;
  if (!scanFile(saveFile_, [&](std::string_view bytes) { write.append(bytes); })) {
    write.abandon();
    err = "cannot read the save file";
  } else {
    err = write.commit();
  }
  if (!err.empty()) {
    logLine("backup: cannot write " + name + ": " + err);
    return {true, "", err};
  }
  logLine("backup: the save file is not a readable save; kept it as " + name);
  prune(now);
  return remember(name);
}

void Backups::keep(UtcSeconds now) {
  // Tried once per interval even when it fails, so a broken folder does not slow every save.
  lastBackup_ = now;
  // An undo or a restore brings back a save the newest backup already holds: not kept twice.
  std::optional<std::pair<BackupStamp, std::filesystem::path>> newest;
  forEachBackupFile(folder_, [&](const std::string&, const BackupStamp& stamp, const std::filesystem::path& path) {
    if (stamp.damaged) return;
    if (!newest || stamp > newest->first) newest = std::make_pair(stamp, path);
  });
  if (newest && sameSave(saveFile_, newest->second)) return;
  if (auto err = platform::makeDirs(folder_); !err.empty()) {
    return logLine("backup: cannot create the backups folder: " + err);
  }
  BackupStamp stamp{now, 1};
  std::error_code ec;
  while (std::filesystem::exists(folder_ / pathFromUtf8(backupFileName(stamp)), ec) &&
         stamp.copy < kMaxCopy) {
    ++stamp.copy;
  }
  const std::string name = backupFileName(stamp);
  const auto target = folder_ / pathFromUtf8(name);
  AtomicWrite write(folder_, target);
  std::string err;
  const auto copied = scanFile(saveFile_, [&](std::string_view bytes) { write.append(bytes); });
  if (!copied) {
    write.abandon();
    err = "cannot read the save file";
  } else {
    err = write.commit();
  }
  if (!err.empty()) return logLine("backup: cannot write " + name + ": " + err);
  // Counted while copied: neither the pruning below nor a listing reads it again.
  counts_->remember(target, copied->characters);
  prune(now);
}

std::vector<Backups::Found> Backups::candidates(UtcSeconds now, std::size_t atLeast) {
  std::vector<Found> found;
  forEachBackupFile(folder_, [&](const std::string&, const BackupStamp& stamp,
                                 const std::filesystem::path& path) {
    found.push_back(Found{{stamp, std::nullopt}, path});
  });
  if (found.size() < atLeast) return {};
  const auto today = floor<days>(now);
  for (auto& f : found) {
    // Only the last days keep their largest roster: older files need no count.
    if (f.candidate.stamp.damaged) continue;  // damaged copies are kept by age, not by roster
    const auto day = floor<days>(f.candidate.stamp.time);
    if (day > today || (today - day).count() >= schedule_.keepDays) continue;
    if (const auto count = counts_->of(f.path)) f.candidate.characters = count->characters;
  }
  return found;
}

void Backups::prune(UtcSeconds now) {
  // With no more than the newest to keep, nothing goes and nothing needs counting.
  auto found = candidates(now, schedule_.keepNewest + 1);
  std::vector<BackupCandidate> list;
  for (const auto& f : found) list.push_back(f.candidate);
  for (const auto& stamp : backupsToDelete(std::move(list), now, schedule_)) {
    const auto path = folder_ / pathFromUtf8(backupFileName(stamp));
    platform::removeQuietly(path);
    counts_->forget(path);
  }
}

void Backups::pruneAtStart(std::mutex& saveMu) {
  try {
    const auto now = floor<seconds>(now_());
    // Counts what this pruning needs, or the one after the next backup: counted here, not
    // under the save lock.
    candidates(now, schedule_.keepNewest);
    std::lock_guard lock(saveMu);
    prune(now);
  } catch (const std::exception& e) {
    logLine(std::string("backup: ") + e.what());
  }
}

void Backups::replaced(SaveCounts counts) {
  std::error_code sizeEc, timeEc;
  Known known{counts, std::filesystem::file_size(saveFile_, sizeEc),
              std::filesystem::last_write_time(saveFile_, timeEc)};
  if (sizeEc || timeEc) {
    current_.reset();
  } else {
    current_ = known;
  }
}

}  // namespace vaelmoor
