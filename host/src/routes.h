#pragma once
// The loopback HTTP service: the guard around every request, the exact-path routes of the
// reserved endpoints, and the static tree for everything else.

#include <httplib.h>

#include <memory>

#include "app.h"
#include "save_file.h"
#include "static_tree.h"

namespace vaelmoor {

// Server settings that must be in place before the listener is opened: socket options,
// worker pool, timeouts.
void configureServer(httplib::Server& server);

// Installs the guard and the routes for a service listening on 127.0.0.1:`port`.
void routes(const std::shared_ptr<App>& app, const StaticTree& tree, int port,
            httplib::Server& server);

// One request with its body, after the guard. Exposed for tests.
void dispatch(const std::shared_ptr<App>& app, const StaticTree& tree, const httplib::Request& req,
              const Body& body, httplib::Response& res);

void handleVersion(const httplib::Request& req, httplib::Response& res);
void handleHeartbeat(App& app, httplib::Response& res);
void handleShutdown(const std::shared_ptr<App>& app, httplib::Response& res);

}  // namespace vaelmoor
