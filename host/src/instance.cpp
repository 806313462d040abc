#include "instance.h"

#include <future>
#include <memory>

#include "export_request.h"

namespace vaelmoor {

std::string runningVersion(int port, std::chrono::milliseconds timeout) {
  auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
  const auto seconds = static_cast<time_t>(timeout.count() / 1000);
  const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
  client->set_connection_timeout(seconds, micros);
  client->set_read_timeout(seconds, micros);
  client->set_write_timeout(seconds, micros);
  // The client's timeouts apply per step; the whole request gets `timeout`, no more.
  auto answer = std::async(std::launch::async, [client] {
    auto result = client->Get("/__version");
    return result ? result->body : std::string();
  });
  if (answer.wait_for(timeout) != std::future_status::ready) {
    client->stop();
    answer.wait();
    return "";
  }
  return decodeVersionReply(answer.get());
}

int listen(httplib::Server& server, std::string& error, int first, int limit) {
  for (int port = first; port < limit; ++port) {
    if (server.bind_to_port("127.0.0.1", port)) return port;
  }
  error = "Cannot start offline server on localhost";
  return -1;
}

}  // namespace vaelmoor
