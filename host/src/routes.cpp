#include "routes.h"

#include <atomic>
#include <exception>
#include <string>

#include "content_policy.h"
#include "json_reply.h"
#include "log.h"

namespace vaelmoor {
namespace {

constexpr const char* kVersion = VAELMOOR_VERSION;

// A DNS-rebinding page reaches us under its own host name; only loopback names are served.
bool hostAllowed(const http::Request& req, int port) {
  const std::string host = req.get_header_value("Host");
  const std::string suffix = ":" + std::to_string(port);
  for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
    if (host == name + suffix) return true;
  }
  return false;
}

// Paths whose answers hold the player's data: another page may not read them either (a
// foreign page's fetch carries its Origin).
bool guardsReads(const std::string& path) {
  return path == "/__backups" || path == "/__backup" || path == "/__save_stamp";
}

// The guard: returns true when it already answered.
bool refusedByGuard(const http::Request& req, int port, http::Response& res) {
  if (req.get_header_value_count("Host") > 1) {
    errorReply(res, 400, "Bad request.");
    return true;
  }
  if (!hostAllowed(req, port)) {
    errorReply(res, 403, "Requests must be addressed to this computer's loopback address.");
    return true;
  }
  if (req.method == "POST" || guardsReads(req.path)) {
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origin != "http://" + req.get_header_value("Host")) {
      errorReply(res, 403, req.method == "POST" ? "Cross-origin writes are not allowed."
                                                : "Cross-origin reads are not allowed.");
      return true;
    }
  }
  return false;
}

void retired(http::Response& res) {
  errorReply(res, 410, "The PDF sheet is now generated inside the app. Reload the page (Ctrl+F5).");
}

// The path a request should have used: cleaned, with its trailing slash kept.
std::string canonicalPath(const std::string& path) {
  std::string clean = cleanPath(path);
  if (path.ends_with('/') && clean != "/") clean += '/';
  return clean;
}

// A reader that answers on a worker and logs what escapes it, like every other handler.
class Logged final : public http::BodyReader {
 public:
  Logged(std::unique_ptr<http::BodyReader> inner, std::string path)
      : inner_(std::move(inner)), path_(std::move(path)) {}
  bool inspect(std::string_view chunk) override {
    if (failed_) return true;
    try {
      return inner_->inspect(chunk);
    } catch (const std::exception& e) {
      fail(e.what());
      return true;
    }
  }
  void append(std::string_view chunk) override {
    if (failed_) return;
    try {
      inner_->append(chunk);
    } catch (const std::exception& e) {
      fail(e.what());
    }
  }
  void finish(http::Response& res) override {
    if (!failed_) {
      try {
        return inner_->finish(res);
      } catch (const std::exception& e) {
        fail(e.what());
      }
    }
    res = http::Response();
    errorReply(res, 500, "Internal server error.");
  }
  bool offWorkers() const override { return inner_->offWorkers(); }

 private:
  void fail(const char* what) {
    failed_ = true;
    logLine("http: error serving " + path_ + ": " + what);
  }
  std::unique_ptr<http::BodyReader> inner_;
  std::string path_;
  std::atomic<bool> failed_{false};  // inspect and append run on two workers at once
};

}  // namespace

Routes::Routes(std::shared_ptr<App> app, const StaticTree& tree, int port)
    : app_(std::move(app)), tree_(tree), port_(port) {
  const EmbeddedFile* page = tree.file("index.html");
  csp_ = contentSecurityPolicy(page ? page->bytes : std::string_view());
}

http::Limits serverLimits() {
  http::Limits limits;
  limits.bodyLimit = kBodyLimit;
  return limits;
}

void handleVersion(const http::Request& req, http::Response& res) {
  if (req.method != "GET") return errorReply(res, 405, "Method not allowed.");
  jsonReply(res, 200, nlohmann::json{{"version", kVersion}});
}

// Both change the host's life, so only the page's own POST may send them: a GET can come
// from any other page on this computer (an image, a link).
void handleHeartbeat(App& app, const http::Request& req, http::Response& res) {
  if (req.method != "POST") return errorReply(res, 405, "Method not allowed.");
  noteHeartbeat(app);
  res.status = 204;
}

void handleShutdown(const std::shared_ptr<App>& app, const http::Request& req,
                    http::Response& res) {
  if (req.method != "POST") return errorReply(res, 405, "Method not allowed.");
  requestShutdown(app);
  res.status = 204;
}

std::unique_ptr<http::BodyReader> Routes::dispatch(const http::Request& req, bool bodyReadable,
                                                   http::Response& res) {
  try {
    if (const std::string canonical = canonicalPath(req.path);
        canonical != req.path && req.method != "CONNECT") {
      localRedirect(req, res, canonical);
      return nullptr;
    }
    // Exact paths only: "/__version/" is not "/__version" and goes to the static tree.
    const std::string& path = req.path;
    std::unique_ptr<http::BodyReader> reader;
    if (path == "/__version") {
      handleVersion(req, res);
    } else if (path == "/__heartbeat") {
      handleHeartbeat(*app_, req, res);
    } else if (path == "/__shutdown") {
      handleShutdown(app_, req, res);
    } else if (path == "/__app_save") {
      reader = beginAppSave(app_, req, bodyReadable, res);
    } else if (path == "/__export") {
      reader = beginExport(app_, req, bodyReadable, res);
    } else if (path == "/__backups") {
      reader = beginBackupList(app_, req, res);
    } else if (path == "/__backup") {
      reader = beginBackupRead(app_, req, res);
    } else if (path == "/__save_stamp") {
      reader = beginSaveStamp(app_, req, res);
    } else if (path == "/__save_pdf_native" || path == "/__render_pdf") {
      retired(res);
    } else {
      serveStatic(tree_, req, res);
    }
    if (reader) return std::make_unique<Logged>(std::move(reader), path);
  } catch (const std::exception& e) {
    logLine(std::string("http: error serving ") + req.path + ": " + e.what());
    res = http::Response();
    errorReply(res, 500, "Internal server error.");
  }
  return nullptr;
}

std::unique_ptr<http::BodyReader> Routes::begin(const http::Request& req, http::BodyState body,
                                                http::Response& res) {
  using http::BodyState;
  if (refusedByGuard(req, port_, res)) {
    // A body is still on the connection: it must not be read as the next request.
    if (body != BodyState::None) setHeader(res, "Connection", "close");
    return nullptr;
  }
  // A client waiting for "100 Continue" before sending a body we refuse gets the refusal
  // instead, and sends nothing.
  if (body == BodyState::Oversized && req.get_header_value("Expect") == "100-continue") {
    body = BodyState::Unreadable;
  }
  if (body == BodyState::Oversized) {
    refuseBody(req, body, res);  // the server skips the body
    return nullptr;
  }
  auto reader = dispatch(req, body != BodyState::Unreadable, res);
  if (body == BodyState::Unreadable || body == BodyState::Ignored) {
    setHeader(res, "Connection", "close");
  }
  return reader;
}

void Routes::finalize(const http::Request& req, http::Response& res) {
  setHeader(res, "X-Content-Type-Options", "nosniff");
  // Every reply, so that no answer of ours can be framed or run what it was not built with.
  setHeader(res, "Content-Security-Policy", csp_);
  setHeader(res, "X-Frame-Options", "DENY");
  if (req.method == "GET" && !res.has_header("Cache-Control")) {
    res.set_header("Cache-Control", "no-store");
  }
  if (res.status == 204 || res.status == 304) res.headers.erase("Content-Length");
}

void Routes::serverError(int status, std::string_view sentence, http::Response& res) {
  errorReply(res, status, std::string(sentence));
}

// The route's own refusal of a body too large or unreadable, where it has one.
void Routes::refuseBody(const http::Request& req, http::BodyState body, http::Response& res) {
  const bool post = req.method == "POST";
  const bool save = post && req.path == "/__app_save";
  const bool exportPath = post && req.path == "/__export";
  if (body == http::BodyState::Oversized) {
    if (save) return errorReply(res, 413, "The save is too large (over 32 MiB).");
    if (exportPath) return errorReply(res, 400, "Invalid export JSON.");
    return errorReply(res, 413, "The request body is larger than 32 MiB.");
  }
  if (save) return errorReply(res, 400, "Invalid save JSON.");
  if (exportPath) return errorReply(res, 400, "Invalid export JSON.");
  errorReply(res, 400, "Bad request.");
}

}  // namespace vaelmoor
