#include "instance.h"

#include "export_request.h"

namespace vaelmoor {

bool looksLikeVersion(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  int groups = 0;
  bool digitBefore = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (!digitBefore) ++groups;
      digitBefore = true;
    } else if (c == '.' && digitBefore) {
      digitBefore = false;
    } else {
      return false;
    }
  }
  return digitBefore && groups <= 4;
}

std::string runningVersion(int port, std::chrono::milliseconds timeout) {
  const std::string version = decodeVersionReply(http::fetchVersionBody(port, timeout, kProbeBytes));
  return looksLikeVersion(version) ? version : "";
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
