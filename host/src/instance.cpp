#include "instance.h"

#include "export_request.h"

namespace vaelmoor {

std::string runningVersion(int port, std::chrono::milliseconds timeout) {
  return decodeVersionReply(http::fetchVersionBody(port, timeout, kProbeBytes));
}

std::string lockHolderVersion(std::string_view text) {
  std::string version;
  for (char c : text.substr(0, text.find('\n'))) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) version += c;
  }
  return version.empty() ? VAELMOOR_VERSION : version;
}

int listen(http::Server& server, std::string& error, int first, int limit) {
  for (int port = first; port < limit; ++port) {
    if (server.bind(port)) return port;
  }
  error = "Cannot start offline server on localhost";
  return -1;
}

std::filesystem::path lockPath(const std::filesystem::path& baseDir) {
  return baseDir / "Vaelmoor App Save.json.lock";
}

}  // namespace vaelmoor
