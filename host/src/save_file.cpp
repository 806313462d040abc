#include "save_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>

#include "export_request.h"
#include "file_reply.h"
#include "json_reply.h"
#include "json_scan.h"
#include "log.h"
#include "paths.h"
#include "platform/platform.h"
#include "safe_name.h"
#include "save_check.h"
#include "static_tree.h"

namespace vaelmoor {
namespace {

void notFound(http::Response& res) {
  res.status = 404;
  res.set_content("404 page not found\n", "text/plain; charset=utf-8");
}

}  // namespace

void removeStaleTemps(const std::filesystem::path& folder) {
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = utf8FromPath(it->path().filename());
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) continue;
    const std::string_view rest = std::string_view(name).substr(kTempPrefix.size());
    std::int64_t pid = 0;
    for (char c : rest.substr(0, rest.find('-'))) {
      if (c < '0' || c > '9' || pid > (INT64_MAX - 9) / 10) {
        pid = 0;
        break;
      }
      pid = pid * 10 + (c - '0');
    }
    // A live process of that id may be another program that got the id after a reboot: a
    // file no write of ours has touched for longer than any write lasts is stale all the same.
    std::error_code timeEc;
    const auto changed = it->last_write_time(timeEc);
    const bool old = !timeEc && now - changed > kStaleTempAge;
    if (pid == platform::currentProcessId() || !platform::processAlive(pid) || old) {
      platform::removeQuietly(it->path());
    }
  }
}

namespace {

// GET: the file byte for byte, read under saveMu.
class SaveFileReader final : public http::BodyReader {
 public:
  explicit SaveFileReader(std::shared_ptr<App> app) : app_(std::move(app)) {}
  void append(std::string_view) override {}
  void finish(http::Response& res) override {
    std::shared_ptr<http::BodySource> file;
    DamagedSave damaged;
    platform::FileStamp stamp;
    {
      // Opened under the lock, sent after it: a save renamed over it meanwhile leaves the
      // open file as it was.
      std::lock_guard lock(app_->saveMu);
      damaged = app_->backups->keepIfDamaged();
      file = openFileSource(app_->savePath, &stamp);
    }
    // A path may hold any character: escaped, it can carry no control character into the head.
    const std::string folder = http::encodeForLocation(utf8FromPath(app_->baseDir), false);
    if (!file) {
      // A folder without a save file yet is still known by its place.
      notFound(res);
      setHeader(res, "X-Save-Folder", folder);
      return;
    }
    setHeader(res, "Cache-Control", "no-store");
    // Of the bytes sent, so that the page can tell a later change on disk from this one.
    setHeader(res, "X-Save-Size", std::to_string(stamp.size));
    setHeader(res, "X-Save-Modified", std::to_string(stamp.modifiedMs));
    setHeader(res, "X-Save-Folder", folder);
    // The page salvages what it can and names the copy to the player.
    if (damaged.damaged) {
      setHeader(res, "X-Save-Damaged", damaged.keptAs.empty() ? "not-kept" : "kept");
      if (!damaged.keptAs.empty()) setHeader(res, "X-Save-Kept-As", damaged.keptAs);
    }
    fileReply(res, std::move(file), "application/json; charset=utf-8");
  }

 private:
  std::shared_ptr<App> app_;
};

// POST: the scanner checks the body while it goes into the temporary file; a body that cannot
// be a save stops being written, and the file is renamed into place only if the check accepts.
// "X-Save-Expect: <size>:<ms>": the stamp of the file the page last read or wrote. Nothing
// when the page sent none (or one that is not a stamp): the save is then not checked.
std::optional<platform::FileStamp> expectedStamp(const http::Request& req) {
  if (req.get_header_value_count("X-Save-Expect") != 1) return std::nullopt;
  const std::string value = req.get_header_value("X-Save-Expect");
  const auto colon = value.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size() || value.size() > 40) return std::nullopt;
  const auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view size(value.data(), colon), modified(value.data() + colon + 1, value.size() - colon - 1);
  if (!digits(size) || !digits(modified)) return std::nullopt;
  return platform::FileStamp{std::stoull(std::string(size)), static_cast<std::int64_t>(std::stoll(std::string(modified)))};
}

class SaveBodyReader final : public http::BodyReader {
 public:
  SaveBodyReader(std::shared_ptr<App> app, std::optional<platform::FileStamp> expected)
      : app_(std::move(app)), write_(app_->baseDir, app_->savePath), expected_(expected) {}
  bool inspect(std::string_view chunk) override { return scanner_.feed(chunk); }
  void append(std::string_view chunk) override {
    write_.append(chunk);  // a failure is kept for the answer
  }
  void finish(http::Response& res) override {
    const SaveShape shape = scanner_.finish();
    if (shape != SaveShape::Ok) write_.abandon();
    if (shape == SaveShape::NotAnObject) return errorReply(res, 400, "Invalid save JSON.");
    if (shape == SaveShape::MissingArrays) {
      return errorReply(res, 400, "Save must contain characters and treasureVault arrays.");
    }
    std::string err;
    std::optional<platform::FileStamp> stamp;
    bool changedOnDisk = false;
    {
      std::lock_guard lock(app_->saveMu);
      const SaveCounts counts{scanner_.characters(), scanner_.vaultEntries()};
      // A file written by someone else since the page last saw it (another computer through a
      // synced folder) is never replaced unseen: the page merges it first and saves again.
      if (platform::FileStamp now; expected_ && platform::statFile(app_->savePath, now) &&
                                   (now.size != expected_->size || now.modifiedMs != expected_->modifiedMs)) {
        changedOnDisk = true;
      }
      if (changedOnDisk) {
        write_.abandon();
        // A damaged file that could not be kept is the only copy there is: it stays.
      } else if (auto keepErr = app_->backups->beforeReplace(counts); !keepErr.empty()) {
        write_.abandon();
        err = "the damaged save file could not be kept in saves/backups: " + keepErr;
      } else {
        err = write_.commit();
        if (err.empty()) {
          app_->backups->replaced(counts);
          stamp = write_.stamp();
          if (platform::FileStamp byName; !stamp && platform::statFile(app_->savePath, byName)) {
            stamp = byName;
          }
        }
      }
    }
    if (changedOnDisk) {
      return errorReply(res, 409, "The save file was changed by another program since this page last read it.");
    }
    if (!err.empty()) return errorReply(res, 500, "Cannot write save file: " + err);
    nlohmann::json reply{{"ok", true}};
    // The page knows its own write by these when it next looks at the file's stamp.
    if (stamp) {
      reply["size"] = stamp->size;
      reply["modified"] = stamp->modifiedMs;
    }
    jsonReply(res, 200, reply);
  }

 private:
  std::shared_ptr<App> app_;
  SaveScanner scanner_;
  AtomicWrite write_;
  std::optional<platform::FileStamp> expected_;
};

class ExportReader final : public http::BodyReader {
 public:
  explicit ExportReader(std::shared_ptr<App> app) : app_(std::move(app)) {}
  void append(std::string_view chunk) override { body_.append(chunk); }
  void finish(http::Response& res) override {
    handleExport(*app_, body_, true, res);
    std::string().swap(body_);
  }

 private:
  std::shared_ptr<App> app_;
  std::string body_;
};

}  // namespace

std::unique_ptr<http::BodyReader> beginAppSave(const std::shared_ptr<App>& app,
                                               const http::Request& req, bool bodyReadable,
                                               http::Response& res) {
  if (req.method == "GET") return std::make_unique<SaveFileReader>(app);
  if (req.method != "POST") {
    errorReply(res, 405, "Method not allowed.");
    return nullptr;
  }
  if (!bodyReadable) {
    errorReply(res, 400, "Invalid save JSON.");
    return nullptr;
  }
  return std::make_unique<SaveBodyReader>(app, expectedStamp(req));
}

namespace {

// A look at the folder entry, never a read: cheap enough for every heartbeat of the page.
class SaveStampReader final : public http::BodyReader {
 public:
  explicit SaveStampReader(std::shared_ptr<App> app) : app_(std::move(app)) {}
  void append(std::string_view) override {}
  void finish(http::Response& res) override {
    platform::FileStamp stamp;
    const bool exists = platform::statFile(app_->savePath, stamp);
    if (!exists) stamp = {};
    jsonReply(res, 200, nlohmann::json{{"ok", true},
                                       {"exists", exists},
                                       {"size", stamp.size},
                                       {"modified", stamp.modifiedMs},
                                       {"folder", utf8FromPath(app_->baseDir)}});
  }

 private:
  std::shared_ptr<App> app_;
};

}  // namespace

std::unique_ptr<http::BodyReader> beginSaveStamp(const std::shared_ptr<App>& app,
                                                 const http::Request& req, http::Response& res) {
  if (req.method != "GET") {
    errorReply(res, 405, "Method not allowed.");
    return nullptr;
  }
  return std::make_unique<SaveStampReader>(app);
}

namespace {

// Backups are only read: neither lock is taken, so a save never waits for a listing. A backup
// appears by a rename (whole or not at all) and one pruned meanwhile is simply left out.
class BackupListReader final : public http::BodyReader {
 public:
  BackupListReader(std::filesystem::path folder, std::filesystem::path saveFolder,
                   std::shared_ptr<BackupCounts> counts)
      : folder_(std::move(folder)), saveFolder_(std::move(saveFolder)), counts_(std::move(counts)) {}
  void append(std::string_view) override {}
  bool offWorkers() const override { return true; }
  void finish(http::Response& res) override {
    nlohmann::json list = nlohmann::json::array();
    // The sync services' conflict copies first: each may hold another computer's changes.
    auto entries = listConflictCopies(saveFolder_, *counts_);
    for (auto& entry : listBackups(folder_, *counts_)) entries.push_back(std::move(entry));
    for (const auto& entry : entries) {
      nlohmann::json item{{"name", entry.name},
                          {"savedAt", isoTime(entry.stamp.time)},
                          {"size", entry.size}};
      if (entry.stamp.damaged) item["damaged"] = true;
      if (entry.characters) {
        item["characters"] = *entry.characters;
      } else {
        item["unreadable"] = true;
      }
      if (entry.tooLarge) item["tooLarge"] = true;
      if (entry.conflictCopy) item["conflictCopy"] = true;
      list.push_back(std::move(item));
    }
    jsonReply(res, 200, nlohmann::json{{"backups", std::move(list)}});
  }

 private:
  std::filesystem::path folder_, saveFolder_;
  std::shared_ptr<BackupCounts> counts_;
};

class BackupFileReader final : public http::BodyReader {
 public:
  // `path`: a dated backup's; nothing: the conflict copy `name`, looked up in `saveFolder`.
  BackupFileReader(std::optional<std::filesystem::path> path, std::filesystem::path saveFolder,
                   std::string name)
      : path_(std::move(path)), saveFolder_(std::move(saveFolder)), name_(std::move(name)) {}
  void append(std::string_view) override {}
  bool offWorkers() const override { return true; }
  void finish(http::Response& res) override {
    // A conflict copy's name only ever picks a file of the folder's own listing.
    const auto path = path_ ? path_ : findConflictCopy(saveFolder_, name_);
    if (!path) return errorReply(res, 404, "No such backup.");
    auto file = openFileSource(*path);  // never through a symbolic link
    // Larger than any save: listed as too large, never sent.
    if (!file || file->size() > kLargestSave) return errorReply(res, 404, "No such backup.");
    setHeader(res, "Cache-Control", "no-store");
    fileReply(res, std::move(file), "application/json; charset=utf-8");
  }

 private:
  std::optional<std::filesystem::path> path_;
  std::filesystem::path saveFolder_;
  std::string name_;
};

}  // namespace

std::optional<std::string> queryValue(const http::Request& req, std::string_view key) {
  const std::string query = rawQuery(req);
  std::string_view rest = query;
  auto decode = [](std::string_view text) {
    std::string plus(text);
    for (char& c : plus) {
      if (c == '+') c = ' ';
    }
    return http::decodePath(plus);
  };
  if (query.empty()) return std::nullopt;
  for (;;) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (decode(pair.substr(0, eq)) == key) {
      return eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::unique_ptr<http::BodyReader> beginBackupList(const std::shared_ptr<App>& app,
                                                  const http::Request& req, http::Response& res) {
  if (req.method != "GET") {
    errorReply(res, 405, "Method not allowed.");
    return nullptr;
  }
  return std::make_unique<BackupListReader>(app->backups->folder(), app->baseDir,
                                            app->backups->counts());
}

std::unique_ptr<http::BodyReader> beginBackupRead(const std::shared_ptr<App>& app,
                                                  const http::Request& req, http::Response& res) {
  if (req.method != "GET") {
    errorReply(res, 405, "Method not allowed.");
    return nullptr;
  }
  // Only a name exactly as the list writes it: no separator, no "..", nothing else to reach.
  const auto name = queryValue(req, "name");
  if (name && parseBackupName(*name)) {
    return std::make_unique<BackupFileReader>(app->backups->folder() / pathFromUtf8(*name),
                                              app->baseDir, *name);
  }
  if (name && isConflictCopyName(*name)) {
    return std::make_unique<BackupFileReader>(std::nullopt, app->baseDir, *name);
  }
  errorReply(res, 404, "No such backup.");
  return nullptr;
}

std::unique_ptr<http::BodyReader> beginExport(const std::shared_ptr<App>& app,
                                              const http::Request& req, bool bodyReadable,
                                              http::Response& res) {
  if (req.method != "POST") {
    errorReply(res, 405, "Method not allowed.");
    return nullptr;
  }
  if (!bodyReadable) {
    handleExport(*app, {}, false, res);
    return nullptr;
  }
  return std::make_unique<ExportReader>(app);
}

namespace {

struct ExportKind {
  std::string_view kind;
  std::string_view invalidContent;  // the error when `content` is not JSON
};

constexpr ExportKind kExportKinds[] = {
    {"character", "Invalid character export."},
    {"vault", "Invalid Vault export."},
    {"all", "Invalid full backup."},
};

}  // namespace

void handleExport(App& app, std::string_view body, bool bodyReadable, http::Response& res) {
  auto request = bodyReadable ? decodeExportRequest(body) : std::nullopt;
  if (!request) return errorReply(res, 400, "Invalid export JSON.");

  const ExportKind* kind = nullptr;
  for (const auto& k : kExportKinds) {
    if (k.kind == request->kind) kind = &k;
  }
  if (!kind) return errorReply(res, 400, "Unknown export type.");
  if (!json::isValid(request->content)) {
    return errorReply(res, 400, std::string(kind->invalidContent));
  }
  std::string fileName;
  if (kind->kind == "character") {
    if (request->totalLevel < 0 || request->totalLevel > 999) {
      return errorReply(res, 400, "Invalid character level.");
    }
    fileName = safeName(request->characterName) + ".json";
  } else {
    fileName = kind->kind == "vault" ? "Vault.json" : "Vaelmoor_complete_save.json";
  }

  if (auto err = platform::makeDirs(app.savesDir); !err.empty()) {
    return errorReply(res, 500, "Cannot create saves folder: " + err);
  }
  std::lock_guard lock(app.saveMu);
  const auto target = app.savesDir / pathFromUtf8(fileName);
  if (auto err = writeAtomic(app.savesDir, target, request->content); !err.empty()) {
    logLine("export: cannot write " + fileName + ": " + err);
    return errorReply(res, 500, "Cannot finish writing export.");
  }
  jsonReply(res, 200,
            nlohmann::json{{"fileName", fileName}, {"ok", true}, {"path", utf8FromPath(target)}});
}

}  // namespace vaelmoor
