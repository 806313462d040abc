#pragma once
// The host's HTTP/1.1 server on the loopback interface: one I/O thread for every connection,
// two workers for handlers that touch the disk or look through a body. Every connection has
// deadlines (request head, body, idle keep-alive, reply), a body must keep a minimum rate, the
// request head has size and count limits, and the number of open connections is bounded: to
// make room, a connection whose body is too slow goes first, then one idle after its reply,
// then one whose reply is not read, then one still sending its head, and only then one sending
// a body at a good rate (never one whose next request is already there, while another can go).
// Bodies reach the handler in pieces and file replies leave in pieces, never whole.
//
// The HTTP library lives in http_server.cpp alone; this header does not depend on it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "http_message.h"

namespace vaelmoor::http {

// How a request's body is framed, judged from the request head alone.
enum class BodyState {
  None,        // no body at all
  Readable,    // a plain Content-Length within the limit, or chunked: the server reads it
  Oversized,   // a declared length over the limit: the server skips it, the handler refuses
  Unreadable,  // encoded, an unparseable length, or bad chunks: refused, connection closed
  Ignored,     // a body on a method that takes none (GET, HEAD, OPTIONS...): connection closed
};

// Takes one request's body, piece by piece in order, then answers on a worker thread.
// Destroyed without finish() when the body never arrived whole (peer gone, deadline).
class BodyReader {
 public:
  virtual ~BodyReader() = default;
  // inspect and append each see every piece, in order, on two workers at once (append may be
  // ahead): they must not share state. inspect false: the body is refused; the rest is read
  // and dropped without being appended, and only finish() follows.
  virtual bool inspect(std::string_view) { return true; }
  virtual void append(std::string_view chunk) = 0;
  // The whole body is in (at once when there is none).
  virtual void finish(Response& res) = 0;
  // True for a bodiless reader whose answer may take long (it reads many files): it answers
  // on a thread of its own, so that it never holds up the workers that saves need.
  virtual bool offWorkers() const { return false; }
};

// The application side.
class Service {
 public:
  virtual ~Service() = default;
  // On the I/O thread once the request head is in; must not block. Either fills `res` and
  // returns null (the server skips any body), or returns the reader that takes the body and
  // answers on a worker (for requests that need the body or the disk).
  virtual std::unique_ptr<BodyReader> begin(const Request& req, BodyState body, Response& res) = 0;
  // Runs on every response before it goes out, the server's own error answers included.
  virtual void finalize(const Request& req, Response& res) = 0;
  // The server's own refusal of a request it could not take (bad request line, head too large).
  virtual void serverError(int status, std::string_view sentence, Response& res) = 0;
  // The refusal of a body found Oversized or Unreadable only while it was read (chunks).
  virtual void refuseBody(const Request& req, BodyState body, Response& res) = 0;
};

struct Limits {
  std::chrono::milliseconds headDeadline{15000};  // request line and headers, in all
  std::chrono::milliseconds bodyDeadline{60000};  // the whole body
  std::chrono::milliseconds idleTimeout{5000};    // a kept-alive connection with no request
  std::chrono::milliseconds replyDeadline{60000};
  // A body that has averaged less than minBodyRate bytes a second once bodyGrace has passed
  // gets a 408 (time spent waiting for our own disk does not count).
  std::uint64_t minBodyRate = 8 * 1024;
  std::chrono::milliseconds bodyGrace{3000};
  // After a refusal the connection reads on for a moment so the client sees the answer.
  std::chrono::milliseconds lingerTime{1000};
  std::size_t lingerBytes = 64 * 1024;
  std::size_t headBytes = 16 * 1024;
  std::size_t headFields = 100;
  std::size_t targetBytes = 8192;
  std::size_t maxConnections = 128;
  std::uint64_t bodyLimit = 32u << 20;
  std::size_t keepAliveRequests = 100;
  int workers = 2;
};

class Server {
 public:
  explicit Server(Limits limits = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds 127.0.0.1:`port` (0: any free port) for this program alone. False when taken.
  bool bind(int port);
  int port() const;
  // Serves until stop(). Returns "" when stopped, otherwise what ended it.
  std::string run(Service& service);
  // From any thread; also before run() has begun.
  void stop();
  bool running() const;
  // Connections open right now (for tests).
  std::size_t openConnections() const;

  struct Impl;  // in http_server.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

// The body of one "GET /__version" to 127.0.0.1:`port`, reading at most `maxBytes` from the
// peer, all within `timeout`. Empty when there is no complete answer within both.
std::string fetchVersionBody(int port, std::chrono::milliseconds timeout, std::size_t maxBytes);

}  // namespace vaelmoor::http
