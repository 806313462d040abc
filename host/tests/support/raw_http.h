#pragma once
// Sends bytes exactly as given to 127.0.0.1:port and returns what the server answers: up to
// `responses` complete responses (framed by Content-Length), or less when the server closes
// the connection or the timeout runs out.

#include <chrono>
#include <string>

namespace vaelmoor::test {

// A socket connected to 127.0.0.1:port, or -1; the caller closes it.
int connectTo(int port);

// One connection, for exchanges that must follow each other on the same socket.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void send(const std::string& bytes);
  // The next complete response ("" on timeout or close).
  std::string readResponse(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // True when the server closed the connection within the timeout.
  bool closedByServer(std::chrono::milliseconds timeout);

 private:
  int fd_ = -1;
  std::string pending_;
};

std::string rawExchange(int port, const std::string& request,
                        int responses = 1,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The status code of the first response in `reply`, or -1.
int statusOf(const std::string& reply);

// The value of a header of the first response in `reply` ("" when absent).
std::string headerOf(const std::string& reply, const std::string& name);

// The body of the first response (by its Content-Length).
std::string bodyOf(const std::string& reply);

}  // namespace vaelmoor::test
