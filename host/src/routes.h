#pragma once
// The loopback HTTP service: the guard around every request, the exact-path routes of the
// reserved endpoints, and the static tree for everything else.

#include <memory>
#include <string>

#include "app.h"
#include "http_server.h"
#include "save_file.h"
#include "static_tree.h"

namespace vaelmoor {

// The application side of the server for a service listening on 127.0.0.1:`port`.
class Routes final : public http::Service {
 public:
  // The page's inline scripts and styles are allowed by their hashes, taken from the tree.
  Routes(std::shared_ptr<App> app, const StaticTree& tree, int port);

  std::unique_ptr<http::BodyReader> begin(const http::Request& req, http::BodyState body,
                                          http::Response& res) override;
  void finalize(const http::Request& req, http::Response& res) override;
  void serverError(int status, std::string_view sentence, http::Response& res) override;
  void refuseBody(const http::Request& req, http::BodyState body, http::Response& res) override;

 private:
  std::unique_ptr<http::BodyReader> dispatch(const http::Request& req, bool bodyReadable,
                                             http::Response& res);

  std::shared_ptr<App> app_;
  const StaticTree& tree_;
  int port_;
  std::string csp_;
};

// The server settings of the product: deadlines, limits, connections.
http::Limits serverLimits();

void handleVersion(const http::Request& req, http::Response& res);
void handleHeartbeat(App& app, const http::Request& req, http::Response& res);
void handleShutdown(const std::shared_ptr<App>& app, const http::Request& req,
                    http::Response& res);

}  // namespace vaelmoor
