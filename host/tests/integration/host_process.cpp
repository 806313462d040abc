#include "host_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vaelmoor::test {

Host::Host(HostOptions options)
    : folder_(options.subfolder.empty() ? dir_.path() : dir_.path() / options.subfolder) {
  std::filesystem::create_directories(folder_);
  std::filesystem::copy_file(VAELMOOR_EXE, exe());
  if (options.prepare) options.prepare(folder());
  EnvChanges env{{"LOCALAPPDATA", (folder() / "appdata").string()},
                 {"DISPLAY", std::nullopt},
                 {"WAYLAND_DISPLAY", std::nullopt}};
  for (const auto& [name, value] : options.env) env[name] = value;
  process_ = std::make_unique<Process>(exe(), options.args, env);
  if (!options.readAddress) return;
  auto line = process_->readLine(std::chrono::seconds(10));
  if (!line) throw std::runtime_error("no address printed; stderr: " + process_->stderrText());
  address_ = *line;
  const std::string prefix = "http://127.0.0.1:";
  if (!address_.starts_with(prefix) || !address_.ends_with("/")) {
    throw std::runtime_error("unexpected address line: " + address_);
  }
  port_ = std::stoi(address_.substr(prefix.size()));
}

std::unique_ptr<httplib::Client> Host::client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_connection_timeout(5, 0);
  client->set_read_timeout(10, 0);
  return client;
}

SilentListener::SilentListener(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

SilentListener::~SilentListener() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vaelmoor::test
