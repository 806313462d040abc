#include "save_file.h"

#include <cstdint>
#include <fstream>
#include <optional>

#include "export_request.h"
#include "json_reply.h"
#include "json_scan.h"
#include "paths.h"
#include "platform/platform.h"
#include "safe_name.h"
#include "save_check.h"

namespace vaelmoor {
namespace {

constexpr std::string_view kTempPrefix = ".vaelmoor-save-";
constexpr std::string_view kTempSuffix = ".tmp";

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto size = static_cast<std::size_t>(in.tellg());
  std::string data(size, '\0');
  in.seekg(0);
  if (!in.read(data.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return data;
}

void notFound(httplib::Response& res) {
  res.status = 404;
  res.set_content("404 page not found\n", "text/plain; charset=utf-8");
}

}  // namespace

std::string writeAtomic(const std::filesystem::path& folder, const std::filesystem::path& target,
                        std::string_view bytes) {
  // The owner's process id in the name lets a later start tell stale files from live ones.
  const std::string prefix =
      std::string(kTempPrefix) + std::to_string(platform::currentProcessId()) + "-";
  platform::TempFile tmp;
  if (auto err = platform::createTempFile(folder, prefix, kTempSuffix, tmp); !err.empty()) {
    return err;
  }
  std::string err = platform::writeAll(tmp, bytes);
  if (err.empty()) err = platform::syncAndClose(tmp);
  if (!err.empty()) {
    platform::closeQuietly(tmp);
    platform::removeQuietly(tmp.path);
    return err;
  }
  err = platform::replaceFile(tmp.path, target);
  platform::removeQuietly(tmp.path);  // gone after a rename; after a failed one it must go
  return err;
}

void removeStaleTemps(const std::filesystem::path& folder) {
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
    if (pid == platform::currentProcessId() || !platform::processAlive(pid)) {
      platform::removeQuietly(it->path());
    }
  }
}

void handleAppSave(App& app, const httplib::Request& req, const Body& body,
                   httplib::Response& res) {
  if (req.method == "GET") {
    std::optional<std::string> data;
    {
      std::lock_guard lock(app.saveMu);
      data = readWholeFile(app.savePath);
    }
    if (!data) return notFound(res);
    res.status = 200;
    setHeader(res, "Cache-Control", "no-store");
    setBody(res, std::move(*data), "application/json; charset=utf-8");
    return;
  }
  if (req.method != "POST") return errorReply(res, 405, "Method not allowed.");

  const SaveShape shape = body.readable ? checkSaveBody(body.bytes) : SaveShape::NotAnObject;
  if (shape == SaveShape::NotAnObject) return errorReply(res, 400, "Invalid save JSON.");
  if (shape == SaveShape::MissingArrays) {
    return errorReply(res, 400, "Save must contain characters and treasureVault arrays.");
  }
  std::string err;
  {
    std::lock_guard lock(app.saveMu);
    err = writeAtomic(app.baseDir, app.savePath, body.bytes);
  }
  if (!err.empty()) return errorReply(res, 500, "Cannot write save file: " + err);
  jsonReply(res, 200, nlohmann::json{{"ok", true}});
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

void handleExport(App& app, const httplib::Request& req, const Body& body,
                  httplib::Response& res) {
  if (req.method != "POST") return errorReply(res, 405, "Method not allowed.");
  auto request = body.readable ? decodeExportRequest(body.bytes) : std::nullopt;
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
  if (!writeAtomic(app.savesDir, target, request->content).empty()) {
    return errorReply(res, 500, "Cannot finish writing export.");
  }
  jsonReply(res, 200,
            nlohmann::json{{"fileName", fileName}, {"ok", true}, {"path", utf8FromPath(target)}});
}

}  // namespace vaelmoor
