#include "routes.h"

#include <array>
#include <charconv>
#include <exception>
#include <string>

#include "json_reply.h"
#include "log.h"
#include "platform/platform.h"

namespace vaelmoor {
namespace {

constexpr const char* kVersion = VAELMOOR_VERSION;
// Browsers keep idle connections open and each one holds a worker until it times out, so
// the pool must be far larger than the handful of connections a page opens.
constexpr std::size_t kWorkerThreads = 64;

// How the body of a request reaches the handler.
enum class BodyState {
  None,        // no body at all
  Readable,    // Content-Length within the limit, read by the server before the handler
  Oversized,   // a declared length over the limit: the server skips the body, we refuse it
  Unreadable,  // chunked, encoded or an unparseable length: refused unread
  Ignored,     // a body on a method the server never reads one for (GET, HEAD, OPTIONS)
};

bool serverReadsBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// This server version decompresses and de-chunks bodies without applying the size limit,
// and reads a body without a length until the peer closes. So only plain, declared lengths
// are read.
BodyState bodyState(const httplib::Request& req) {
  const bool encoded = req.has_header("Transfer-Encoding") || req.has_header("Content-Encoding");
  const auto lengths = req.get_header_value_count("Content-Length");
  if (!serverReadsBody(req.method)) {
    const bool hasBody = encoded || (lengths > 0 && req.get_header_value("Content-Length") != "0");
    return hasBody ? BodyState::Ignored : BodyState::None;
  }
  if (encoded || lengths > 1) return BodyState::Unreadable;
  if (lengths == 0) return BodyState::None;  // HTTP/1.1: no length, no chunks, no body
  const std::string text = req.get_header_value("Content-Length");
  std::uint64_t length = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    return BodyState::Unreadable;
  }
  if (length > kBodyLimit) return BodyState::Oversized;
  return length == 0 ? BodyState::None : BodyState::Readable;
}

// The server pre-parses Range for every response and compresses text replies on its own;
// both are ours to decide (ranges only for static files, no compression on loopback). The
// request object is the server's own mutable one, handed to us as const.
void takeOverRequest(const httplib::Request& req) {
  auto& mutableReq = const_cast<httplib::Request&>(req);
  mutableReq.ranges.clear();
  mutableReq.headers.erase("Accept-Encoding");
}

// A DNS-rebinding page reaches us under its own host name; only loopback names are served.
bool hostAllowed(const httplib::Request& req, int port) {
  const std::string host = req.get_header_value("Host");
  const std::string suffix = ":" + std::to_string(port);
  for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
    if (host == name + suffix) return true;
  }
  return false;
}

// The guard: returns true when it already answered.
bool refusedByGuard(const httplib::Request& req, int port, httplib::Response& res) {
  if (!hostAllowed(req, port)) {
    errorReply(res, 403, "Requests must be addressed to this computer's loopback address.");
    return true;
  }
  if (req.method == "POST") {
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origin != "http://" + req.get_header_value("Host")) {
      errorReply(res, 403, "Cross-origin writes are not allowed.");
      return true;
    }
  }
  return false;
}

void retired(httplib::Response& res) {
  errorReply(res, 410, "The PDF sheet is now generated inside the app. Reload the page (Ctrl+F5).");
}

// The path a request should have used: cleaned, with its trailing slash kept.
std::string canonicalPath(const std::string& path) {
  std::string clean = cleanPath(path);
  if (path.ends_with('/') && clean != "/") clean += '/';
  return clean;
}

void answerUnreadBody(const std::shared_ptr<App>& app, const StaticTree& tree, int port,
                      const httplib::Request& req, BodyState state, httplib::Response& res) {
  if (!refusedByGuard(req, port, res)) {
    dispatch(app, tree, req, Body{{}, state != BodyState::Unreadable}, res);
  }
  // The body is still on the connection: it must not be read as the next request.
  if (state == BodyState::Unreadable || state == BodyState::Ignored) {
    setHeader(res, "Connection", "close");
  }
}

std::string statusSentence(int status) {
  switch (status) {
    case 400: return "Bad request.";
    case 404: return "Not found.";
    case 414: return "Request URI too long.";
    case 500: return "Internal server error.";
    default: return "The request failed with status " + std::to_string(status) + ".";
  }
}

}  // namespace

void handleVersion(const httplib::Request& req, httplib::Response& res) {
  if (req.method != "GET") return errorReply(res, 405, "Method not allowed.");
  jsonReply(res, 200, nlohmann::json{{"version", kVersion}});
}

void handleHeartbeat(App& app, httplib::Response& res) {
  noteHeartbeat(app);
  res.status = 204;
}

void handleShutdown(const std::shared_ptr<App>& app, httplib::Response& res) {
  requestShutdown(app);
  res.status = 204;
}

void dispatch(const std::shared_ptr<App>& app, const StaticTree& tree, const httplib::Request& req,
              const Body& body, httplib::Response& res) {
  try {
    if (const std::string canonical = canonicalPath(req.path);
        canonical != req.path && req.method != "CONNECT") {
      const std::string query = rawQuery(req);
      res.status = 301;
      setHeader(res, "Location", query.empty() ? canonical : canonical + "?" + query);
      return;
    }
    // Exact paths only: "/__version/" is not "/__version" and goes to the static tree.
    const std::string& path = req.path;
    if (path == "/__version") return handleVersion(req, res);
    if (path == "/__heartbeat") return handleHeartbeat(*app, res);
    if (path == "/__shutdown") return handleShutdown(app, res);
    if (path == "/__app_save") return handleAppSave(*app, req, body, res);
    if (path == "/__export") return handleExport(*app, req, body, res);
    if (path == "/__save_pdf_native" || path == "/__render_pdf") return retired(res);
    serveStatic(tree, req, res);
  } catch (const std::exception& e) {
    logLine(std::string("http: error serving ") + req.path + ": " + e.what());
    res = httplib::Response();
    errorReply(res, 500, "Internal server error.");
  }
}

void configureServer(httplib::Server& server) {
  server.set_socket_options(
      [](auto sock) { platform::setListenerOptions(static_cast<std::intptr_t>(sock)); });
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // Headers and body go out in separate writes; without this, Nagle's algorithm holds the
  // body back until the client's delayed ACK (about 40 ms per reply).
  server.set_tcp_nodelay(true);
  server.set_read_timeout(15, 0);  // the time a peer gets for its request headers
  server.set_keep_alive_max_count(100);
  server.set_payload_max_length(kBodyLimit);
}

void routes(const std::shared_ptr<App>& app, const StaticTree& tree, int port,
            httplib::Server& server) {
  using Handled = httplib::Server::HandlerResponse;
  const StaticTree* treePtr = &tree;

  // Runs before the server reads any body.
  server.set_pre_routing_handler([app, treePtr, port](const httplib::Request& req,
                                                      httplib::Response& res) {
    takeOverRequest(req);
    const BodyState state = bodyState(req);
    if (state == BodyState::Readable || state == BodyState::Oversized) {
      if (refusedByGuard(req, port, res)) {
        setHeader(res, "Connection", "close");
        return Handled::Handled;
      }
      // Readable: the body handlers below take it once it is read. Oversized: the server
      // skips the body (so the connection stays in step) and answers 413, which the error
      // handler turns into the route's own refusal.
      return Handled::Unhandled;
    }
    answerUnreadBody(app, *treePtr, port, req, state, res);
    return Handled::Handled;
  });

  // A client that waits for "100 Continue" before sending a body we refuse gets the
  // refusal instead, and sends nothing.
  server.set_expect_100_continue_handler([app, treePtr, port](const httplib::Request& req,
                                                              httplib::Response& res) {
    takeOverRequest(req);
    const BodyState state = bodyState(req);
    if (state != BodyState::Unreadable && state != BodyState::Oversized) return 100;
    answerUnreadBody(app, *treePtr, port, req, BodyState::Unreadable, res);
    // This answer skips the server's usual framing, so the length is set here.
    setHeader(res, "Content-Length", std::to_string(res.body.size()));
    return res.status;
  });

  const auto withBody = [app, treePtr](const httplib::Request& req, httplib::Response& res) {
    dispatch(app, *treePtr, req, Body{req.body, true}, res);
  };
  const std::string anyPath = "[\\s\\S]*";
  server.Post(anyPath, withBody);
  server.Put(anyPath, withBody);
  server.Patch(anyPath, withBody);
  server.Delete(anyPath, withBody);

  // Answers the server produced itself (bad request line, unreadable body...) get a JSON
  // error sentence like every other error.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return Handled::Unhandled;
    takeOverRequest(req);
    const bool bodyFailed = res.status == 400 || res.status == 413;
    if (bodyFailed && req.method == "POST" && req.path == "/__app_save") {
      errorReply(res, 400, "Invalid save JSON.");
    } else if (bodyFailed && req.method == "POST" && req.path == "/__export") {
      errorReply(res, 400, "Invalid export JSON.");
    } else if (res.status == 413) {
      errorReply(res, 413, "The request body is larger than 32 MiB.");
    } else if (res.status == 416) {
      res.set_content("invalid range\n", "text/plain; charset=utf-8");
    } else {
      errorReply(res, res.status, statusSentence(res.status));
    }
    return Handled::Handled;
  }));

  server.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        logLine("http: error serving " + req.path + ": " + what);
        res = httplib::Response();
        errorReply(res, 500, "Internal server error.");
      });

  // Every answer, including the server's own.
  server.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    setHeader(res, "X-Content-Type-Options", "nosniff");
    if (req.method == "GET" && !res.has_header("Cache-Control")) {
      res.set_header("Cache-Control", "no-store");
    }
    if (res.status == 204 || res.status == 304) res.headers.erase("Content-Length");
    if (res.get_header_value("Connection") == "close") res.headers.erase("Keep-Alive");
  });
}

}  // namespace vaelmoor
