/*
 * Speaks HTTP over plain loopback sockets, sending the caller's bytes unaltered. rawExchange
 * connects, sends, collects replies and closes in one call, while RawConnection keeps its socket
 * and any surplus bytes between calls, so responses can be taken one at a time. Both recognise a
 * complete response the same way: a blank line ends the head, and headerOf supplies the
 * Content-Length that tells how many body bytes follow, a missing one counting as zero. Their
 * reading loops work against one deadline fixed on entry, so data trickling in does not extend the
 * wait.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace vaelmoor::test {

namespace {

// How many complete responses `reply` holds.
int completeResponses(const std::string& reply) {
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    const auto end = reply.find("\r\n\r\n", pos);
    if (end == std::string::npos) return count;
    // headerOf looks only at the first response of its input, so the text is cut to begin at the
    // current one.
    const std::string length = headerOf(reply.substr(pos), "Content-Length");
    // With the blank line found at 40 and a Content-Length of 5, the next response starts at 40 +
    // 4 + 5 = 49.
    const std::size_t next = end + 4 + (length.empty() ? 0 : std::stoul(length));
    // A body that is still arriving does not count.
    if (next > reply.size()) return count;
    ++count;
    pos = next;
  }
}

// The length of the first complete response in `data`, or 0.
std::size_t firstResponseLength(const std::string& data) {
  const auto end = data.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  const std::string length = headerOf(data, "Content-Length");
  const std::size_t total = end + 4 + (length.empty() ? 0 : std::stoul(length));
  // Zero can stand for "not yet" because a complete response has at least the four bytes of its
  // blank line.
  return total <= data.size() ? total : 0;
}

}  // namespace

int connectTo(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    // RawConnection stores this -1 as it is; its methods test for a negative descriptor before
    // using the socket.
    return -1;
  }
  return fd;
}

RawConnection::RawConnection(int port) : fd_(connectTo(port)) {}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

void RawConnection::send(const std::string& bytes) {
  size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to a
    // closed connection into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
}

std::string RawConnection::readResponse(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto n = firstResponseLength(pending_); n > 0) {
      std::string response = pending_.substr(0, n);
      // Only the returned response is removed; bytes of a following one, received in the same
      // recv, stay for the next call.
      pending_.erase(0, n);
      return response;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (fd_ < 0 || left.count() <= 0) return "";
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
    char buf[8192];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return "";
    pending_.append(buf, static_cast<size_t>(n));
  }
}

bool RawConnection::closedByServer(std::chrono::milliseconds timeout) {
  pollfd p{fd_, POLLIN, 0};
  if (fd_ < 0 || ::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buf[1];
  // poll reports readiness both for data and for a close, and recv tells them apart: 0 means the
  // server closed, while a waiting byte gives 1 and so false. MSG_PEEK leaves that byte for
  // readResponse.
  return ::recv(fd_, buf, 1, MSG_PEEK) == 0;
}

std::string rawExchange(int port, const std::string& request, int responses,
                        std::chrono::milliseconds timeout) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "";
  }
  size_t sent = 0;
  while (sent < request.size()) {
    ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The count is taken afresh over the whole reply on every pass, so a response split across
    // several recv calls is noticed once its last byte is in.
    if (left.count() <= 0 || completeResponses(reply) >= responses) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[8192];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return reply;
}

int statusOf(const std::string& reply) {
  // In "HTTP/1.1 200" the code occupies positions 9 to 11, so at least 12 characters are needed.
  if (reply.size() < 12 || reply.compare(0, 5, "HTTP/") != 0) return -1;
  return std::stoi(reply.substr(9, 3));
}

std::string headerOf(const std::string& reply, const std::string& name) {
  const auto end = reply.find("\r\n\r\n");
  // Without a blank line, end is npos and the whole text is treated as the head.
  const std::string head = reply.substr(0, end);
  // Starting at the first line break skips the status line.
  size_t pos = head.find("\r\n");
  while (pos != std::string::npos && pos < head.size()) {
    size_t next = head.find("\r\n", pos + 2);
    std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos
                                                                      : next - pos - 2);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string key = line.substr(0, colon);
      // Header names match regardless of case. Comparing the lengths first keeps the index within
      // both strings, and the unsigned char casts keep tolower defined for bytes above 127.
      bool same = key.size() == name.size();
      for (size_t i = 0; same && i < key.size(); ++i) {
        same = std::tolower(static_cast<unsigned char>(key[i])) ==
               std::tolower(static_cast<unsigned char>(name[i]));
      }
      if (same) {
        size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        return line.substr(v);
      }
    }
    pos = next;
  }
  return "";
}

std::string bodyOf(const std::string& reply) {
  const auto end = reply.find("\r\n\r\n");
  if (end == std::string::npos) return "";
  const std::string length = headerOf(reply, "Content-Length");
  // Without a Content-Length, npos makes substr take everything after the head; a length beyond
  // the received bytes yields just what is there.
  const size_t n = length.empty() ? std::string::npos : std::stoul(length);
  return reply.substr(end + 4, n);
}

}  // namespace vaelmoor::test
