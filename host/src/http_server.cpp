// The HTTP server behind http_server.h, on Boost.Beast and Boost.Asio. The only file that
// includes them (with the probe client at the end), because each such file takes long to
// compile.

#include "http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace vaelmoor::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Bodies move in pieces this large: each piece costs two hand-overs between the I/O thread
// and a worker.
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kPiecesInFlight = 4;
// File replies leave in pieces this large.
constexpr std::size_t kSendBytes = 64 * 1024;
// How often a body's rate is looked at, and how soon it is judged at all.
constexpr auto kRateCheck = std::chrono::milliseconds(500);
constexpr auto kRateJudgedAfter = std::chrono::milliseconds(200);
// A reply whose current write has waited this long is one its client does not read.
constexpr auto kStalledWrite = std::chrono::seconds(1);
// How many connections of each kind are looked at when one must go.
constexpr std::size_t kEvictionLook = 32;
// The socket's own deadline behind the body's: the rate check answers first.
constexpr auto kBodyBackstop = std::chrono::seconds(10);

bool isKnownMethod(std::string_view m) {
  for (std::string_view known :
       {"GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"}) {
    if (m == known) return true;
  }
  return false;
}

bool takesBody(std::string_view m) {
  return m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE";
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Declared lengths and plain chunks are read; encoded bodies (gzip...) are refused unread, and
// so is a request that gives both a length and chunks (two framings: one of them lies).
BodyState bodyStateOf(const Request& req, std::uint64_t limit, std::uint64_t& length,
                      bool& chunked) {
  length = 0;
  chunked = false;
  const auto codings = req.get_header_value_count("Transfer-Encoding");
  const bool encoded = req.has_header("Content-Encoding");
  const auto lengths = req.get_header_value_count("Content-Length");
  const std::string text = req.get_header_value("Content-Length");
  if (!takesBody(req.method)) {
    return codings > 0 || encoded || (lengths > 0 && text != "0") ? BodyState::Ignored
                                                                   : BodyState::None;
  }
  if (codings > 0) {
    if (codings > 1 || lengths > 0 || encoded ||
        !beast::iequals(trimmed(req.get_header_value("Transfer-Encoding")), "chunked")) {
      return BodyState::Unreadable;
    }
    chunked = true;
    return BodyState::Readable;
  }
  if (encoded || lengths > 1) return BodyState::Unreadable;
  if (lengths == 0) return BodyState::None;  // HTTP/1.1: no length, no chunks, no body
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return BodyState::Unreadable;
  }
  if (length > limit) return BodyState::Oversized;
  return length == 0 ? BodyState::None : BodyState::Readable;
}

// Beast's parser, filling our own request record and counting the header fields.
class HeadParser final : public bhttp::basic_parser<true> {
 public:
  HeadParser(std::size_t headBytes, std::size_t maxFields) : maxFields_(maxFields) {
    header_limit(static_cast<std::uint32_t>(headBytes));
    body_limit(boost::none);
    eager(false);
  }

  Request req;
  int version = 0;
  bool sawRequestLine = false;
  bool tooManyFields = false;

 private:
  void on_request_impl(bhttp::verb, beast::string_view method, beast::string_view target,
                       int httpVersion, error_code&) override {
    req.method.assign(method.data(), method.size());
    req.target.assign(target.data(), target.size());
    version = httpVersion;
    sawRequestLine = true;
  }
  void on_response_impl(int, beast::string_view, int, error_code&) override {}
  void on_field_impl(bhttp::field, beast::string_view name, beast::string_view value,
                     error_code& ec) override {
    if (req.headers.size() >= maxFields_) {
      tooManyFields = true;
      ec = bhttp::error::header_limit;
      return;
    }
    req.headers.emplace(std::string(name), std::string(value));
  }
  void on_header_impl(error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
  std::size_t on_body_impl(beast::string_view, error_code&) override { return 0; }
  void on_chunk_header_impl(std::uint64_t, beast::string_view, error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view, error_code&) override {
    return 0;
  }
  void on_finish_impl(error_code&) override {}

  std::size_t maxFields_;
};

class Connection;

// One piece of a body, kChunkBytes long, `size` of them in use.
struct Piece {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// Pieces are kept for the next body, a few of them: no fresh pages to fault in and clear
// for every piece, and no more than a megabyte kept.
class PiecePool {
 public:
  Piece take() {
    std::lock_guard lock(mu_);
    if (free_.empty()) return Piece{std::unique_ptr<char[]>(new char[kChunkBytes]), 0};
    Piece p = std::move(free_.back());
    free_.pop_back();
    return p;
  }
  void give(Piece p) {
    std::lock_guard lock(mu_);
    if (p.bytes && free_.size() < kPiecesKept) free_.push_back(std::move(p));
  }

 private:
  static constexpr std::size_t kPiecesKept = 4;
  std::mutex mu_;
  std::vector<Piece> free_;
};

PiecePool& piecePool() {
  static PiecePool pool;
  return pool;
}

// A piece on its way through both stages; back to the pool when both are done with it.
struct SharedPiece {
  Piece piece;
  int stagesLeft;
};

// A body on its way from the I/O thread through the two worker stages.
struct BodyPipe {
  std::mutex mu;
  std::deque<std::shared_ptr<SharedPiece>> toCheck, toWrite;
  std::size_t inFlight = 0;  // pieces out of the pool for this body
  bool checking = false, writing = false, answering = false;
  bool refused = false;          // the reader refused a piece: the rest is only counted
  bool complete = false;         // every piece was read
  bool waitingForPiece = false;  // reading paused until a piece is free
  bool abandoned = false;        // refused midway: the reader goes once no stage runs
};

}  // namespace

struct Server::Impl {
  explicit Impl(Limits l) : limits(l), workers(static_cast<std::size_t>(l.workers)) {}
  ~Impl() {
    io.stop();
    workers.stop();
    aside.stop();
    workers.join();
    aside.join();
  }

  void accept();
  void admit(tcp::socket socket);

  Limits limits;
  Service* service = nullptr;
  std::atomic<std::size_t> open{0};
  // The connections that may be closed to make room, longest there first (the order in
  // which they go is admit's): sending a body below the minimum rate; idle after a reply
  // (kept alive or lingering: the client has its answer); being answered by a client that
  // does not read; sending a request head (the page's next request, perhaps); sending a body
  // at a good rate. A connection whose answer is being made is in none of them.
  std::list<Connection*> idle;
  std::list<Connection*> slow;
  std::list<Connection*> sending;  // replies on their way, the longest-waiting write first
  std::list<Connection*> fresh;
  std::list<Connection*> bodies;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer retry{io};
  asio::thread_pool workers;
  asio::thread_pool aside{1};  // readers that answer off the workers (BodyReader::offWorkers)
  int port = -1;
  std::atomic<bool> stopped{false};
  std::atomic<bool> running{false};
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Server::Impl& server, tcp::socket socket)
      : server_(server),
        limits_(server.limits),
        stream_(std::move(socket)),
        buffer_(server.limits.headBytes + 1024),
        timer_(stream_.get_executor()) {
    ++server_.open;
  }
  // Normally the last owner is the I/O thread; a worker can be when the peer went away in the
  // middle of a body, and by then the connection has left the server's lists.
  ~Connection() {
    leaveList();
    --server_.open;
  }

  void start() {
    enterList(server_.fresh);
    stream_.expires_after(limits_.headDeadline);
    readHead();
  }

  // A body arriving below the minimum rate, as judged at once (the rate check moves it to the
  // slow list only every kRateCheck).
  bool bodyBelowRate(std::chrono::steady_clock::time_point now) const {
    if (!inBody_ || paused_) return false;
    const auto elapsed = now - bodyStart_ - pausedTotal_;
    if (elapsed < kRateJudgedAfter) return false;
    return static_cast<double>(received_) <
           std::chrono::duration<double>(elapsed).count() * static_cast<double>(limits_.minBodyRate);
  }

  // The client has sent bytes we have not read yet: its request is on its way to us (a
  // kept-alive connection being reused, a new one whose head waits for the I/O thread).
  bool bytesWaiting() {
    error_code ec;
    const std::size_t n = stream_.socket().available(ec);
    return !ec && n > 0;
  }

  // A reply its client does not read: the current write has waited long.
  bool replyStalled(std::chrono::steady_clock::time_point now) const {
    return now - writeStart_ >= kStalledWrite;
  }

  // Closed to make room for a newer connection.
  void evict() {
    leaveList();
    inBody_ = false;
    timer_.cancel();
    error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  void enterList(std::list<Connection*>& list) {
    if (list_ == &list) return;
    leaveList();
    list.push_back(this);
    listPos_ = std::prev(list.end());
    list_ = &list;
  }
  void leaveList() {
    if (!list_) return;
    list_->erase(listPos_);
    list_ = nullptr;
  }

  // After a reply: the next request on this connection, if it comes soon enough.
  void awaitNext() {
    req_ = Request();
    res_ = Response();
    if (buffer_.size() > 0) {
      enterList(server_.fresh);
      stream_.expires_after(limits_.headDeadline);
      return readHead();
    }
    enterList(server_.idle);
    buffer_.shrink_to_fit();
    stream_.expires_after(limits_.idleTimeout);
    const std::size_t room = buffer_.max_size() - buffer_.size();
    stream_.async_read_some(buffer_.prepare(std::min<std::size_t>(room, 4096)),
                            [self = shared_from_this()](error_code ec, std::size_t n) {
                              if (ec) return self->leaveList();
                              self->buffer_.commit(n);
                              self->enterList(self->server_.fresh);
                              self->stream_.expires_after(self->limits_.headDeadline);
                              self->readHead();
                            });
  }

  void readHead() {
    parser_ = std::make_unique<HeadParser>(limits_.headBytes, limits_.headFields);
    bhttp::async_read_header(stream_, buffer_, *parser_,
                             [self = shared_from_this()](error_code ec, std::size_t) {
                               self->onHead(ec);
                             });
  }

  void refuse(int status, std::string_view sentence) {
    res_ = Response();
    server_.service->serverError(status, sentence, res_);
    close_ = true;
    reply();
  }

  void onHead(error_code ec) {
    leaveList();
    chunked_ = false;
    bodyEnded_ = false;
    decoder_ = ChunkedDecoder();
    decoded_ = 0;
    auto parser = std::move(parser_);
    BodyState state = BodyState::None;
    if (ec == bhttp::error::header_limit || ec == bhttp::error::buffer_overflow) {
      return refuse(431, parser->tooManyFields ? "Too many request headers."
                                               : "Request headers are too large.");
    }
    const bool badFraming = ec == bhttp::error::bad_content_length ||
                            ec == bhttp::error::multiple_content_length ||
                            ec == bhttp::error::bad_transfer_encoding;
    if (badFraming && parser->sawRequestLine) {
      state = BodyState::Unreadable;
    } else if (ec) {
      // A request head that is not HTTP gets an answer; a peer that went away or ran out
      // of time does not.
      if (&ec.category() == &bhttp::make_error_code(bhttp::error::bad_target).category() &&
          ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message) {
        return refuse(400, "Bad request.");
      }
      return;
    }
    req_ = std::move(parser->req);
    const int version = parser->version;
    parser.reset();
    if (++served_ >= limits_.keepAliveRequests) close_ = true;

    const std::string connection = req_.get_header_value("Connection");
    if (beast::iequals(connection, "close")) close_ = true;
    if (!isKnownMethod(req_.method) || (version != 10 && version != 11)) {
      return refuse(400, "Bad request.");
    }
    if (req_.target.size() > limits_.targetBytes) return refuse(414, "Request URI too long.");
    req_.path = decodePath(std::string_view(req_.target).substr(0, req_.target.find('?')));

    std::uint64_t length = 0;
    if (state == BodyState::None) state = bodyStateOf(req_, limits_.bodyLimit, length, chunked_);
    if (state == BodyState::Unreadable || state == BodyState::Ignored) close_ = true;
    const bool expectsContinue =
        beast::iequals(req_.get_header_value("Expect"), "100-continue");

    try {
      reader_ = server_.service->begin(req_, state, res_);
    } catch (const std::exception&) {
      reader_.reset();
      res_ = Response();
      server_.service->serverError(500, "Internal server error.", res_);
    }
    if (reader_) {
      bodyLeft_ = state == BodyState::Readable ? length : 0;
      if (state != BodyState::Readable) chunked_ = false;
      if ((bodyLeft_ > 0 || chunked_) && expectsContinue) return sendContinue();
      return readBody();
    }
    const bool unread = state == BodyState::Readable || state == BodyState::Oversized;
    if (unread && chunked_) {
      close_ = true;  // chunks nobody takes: not worth decoding to stay in step
    } else if (unread) {
      // Read and dropped, so that the client, still sending, gets to read the answer (even
      // when the connection closes after it); not when it waits for our go-ahead or the
      // length is absurd. The rate and deadline of any body hold here too.
      if (expectsContinue || length > 2 * limits_.bodyLimit) {
        close_ = true;
      } else {
        bodyLeft_ = length;
        startBodyClock();
        return drain();
      }
    }
    reply();
  }

  void sendContinue() {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    stream_.expires_after(limits_.replyDeadline);
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](error_code ec, std::size_t) {
                        if (ec) return;
                        self->readBody();
                      });
  }

  // The body moves in pieces through stages that overlap: the I/O thread reads a piece; then
  // one worker lets the reader inspect it (a check of the bytes) while another hands it to the
  // reader's append (the disk). The stage that ends last answers.
  void readBody() {
    pipe_ = std::make_shared<BodyPipe>();
    unread_ = bodyLeft_;
    startBodyClock();
    if (chunked_) return readPiece();
    if (buffer_.size() > 0 && unread_ > 0) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(unread_, buffer_.size()));
      Piece piece = takePiece();
      std::memcpy(piece.bytes.get(), buffer_.data().data(), n);
      piece.size = n;
      buffer_.consume(n);
      unread_ -= n;
      handOver(std::move(piece));
    }
    readPiece();
  }

  Piece takePiece() {
    std::lock_guard lock(pipe_->mu);
    ++pipe_->inFlight;
    return piecePool().take();
  }

  // True when reading must wait for a piece to come back from the workers (one of them calls
  // readPiece again then); the wait is ours, not the client's, and does not count against it.
  bool mustWaitForPiece() {
    {
      std::lock_guard lock(pipe_->mu);
      if (pipe_->inFlight >= kPiecesInFlight) {
        pipe_->waitingForPiece = true;
        if (!paused_) pausedSince_ = Clock::now();
        paused_ = true;
        return true;
      }
    }
    if (paused_) pausedTotal_ += Clock::now() - pausedSince_;
    paused_ = false;
    return false;
  }

  // The body is in, or will never be: its clock stops.
  void bodyRead() {
    inBody_ = false;
    timer_.cancel();
    leaveList();
  }

  void readPiece() {
    if (bodyEnded_) return;
    if (chunked_) return readChunked();
    if (unread_ == 0) {
      bodyRead();
      return handOver(Piece());  // no bytes: the end of the body
    }
    if (mustWaitForPiece()) return;
    auto piece = std::make_shared<Piece>(takePiece());
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(unread_, kChunkBytes));
    // A whole piece per hand-over, not whatever the socket happens to hold.
    asio::async_read(stream_, asio::buffer(piece->bytes.get(), want),
                     [self = shared_from_this(), piece](error_code ec, std::size_t n) {
                       self->received_ += n;
                       if (self->bodyEnded_) return self->refuseSlowBody();
                       // Peer gone: no answer. Off the server's lists here, on the I/O
                       // thread: a worker may hold the connection a little longer.
                       if (ec) return self->bodyRead();
                       self->unread_ -= n;
                       piece->size = n;
                       self->handOver(std::move(*piece));
                       self->readPiece();
                     });
  }

  // A chunked body: the raw bytes go through the decoder into pieces, which leave when full
  // and at the end. What follows the last chunk stays in buffer_ for the next request.
  void readChunked() {
    for (;;) {
      if (!current_.bytes) {
        if (mustWaitForPiece()) return;
        current_ = takePiece();
        current_.size = 0;  // a piece from the pool keeps its last size
      }
      const auto in = buffer_.data();
      std::size_t used = 0, wrote = 0;
      const auto status = decoder_.feed(
          std::string_view(static_cast<const char*>(in.data()), in.size()), used,
          current_.bytes.get() + current_.size, kChunkBytes - current_.size, wrote);
      buffer_.consume(used);
      current_.size += wrote;
      decoded_ += wrote;
      if (status == ChunkedDecoder::Status::Bad) return refuseBodyMidway(BodyState::Unreadable);
      if (decoded_ > limits_.bodyLimit) return refuseBodyMidway(BodyState::Oversized);
      if (status == ChunkedDecoder::Status::Done) {
        bodyRead();
        if (current_.size > 0) handOver(std::move(current_));
        current_ = Piece();
        return handOver(Piece());
      }
      if (current_.size == kChunkBytes) {
        handOver(std::move(current_));
        current_ = Piece();
        continue;
      }
      if (buffer_.size() == 0) break;
    }
    const std::size_t room = buffer_.max_size() - buffer_.size();
    stream_.async_read_some(buffer_.prepare(std::min<std::size_t>(room, 16 * 1024)),
                            [self = shared_from_this()](error_code ec, std::size_t n) {
                              self->buffer_.commit(n);
                              self->received_ += n;
                              if (self->bodyEnded_) return self->refuseSlowBody();
                              if (ec) return self->bodyRead();
                              self->readChunked();
                            });
  }

  // The body turned out too large or badly framed while it was read: the route's refusal, and
  // the connection closes (the rest is not read). Pieces already with the workers finish there;
  // the reader is dropped without an answer.
  void refuseBodyMidway(BodyState state) {
    bodyRead();
    bodyEnded_ = true;
    abandonReader();
    res_ = Response();
    server_.service->refuseBody(req_, state, res_);
    close_ = true;
    reply();
  }

  // The clock of the body's rate and deadline; looks at it every kRateCheck.
  void startBodyClock() {
    received_ = 0;
    bodyStart_ = Clock::now();
    pausedTotal_ = {};
    paused_ = false;
    inBody_ = true;
    enterList(server_.bodies);
    stream_.expires_after(limits_.bodyDeadline + kBodyBackstop);
    awaitRateCheck();
  }

  void awaitRateCheck() {
    timer_.expires_after(kRateCheck);
    timer_.async_wait([self = shared_from_this()](error_code ec) {
      if (ec || !self->inBody_) return;
      self->checkRate();
    });
  }

  void checkRate() {
    const auto now = Clock::now();
    auto elapsed = now - bodyStart_ - pausedTotal_;
    if (paused_) elapsed -= now - pausedSince_;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const bool below = !paused_ && elapsed >= kRateJudgedAfter &&
                       static_cast<double>(received_) < seconds * static_cast<double>(limits_.minBodyRate);
    if (!paused_ && (elapsed >= limits_.bodyDeadline || (below && elapsed >= limits_.bodyGrace))) {
      // The pending read ends with an error and answers 408.
      inBody_ = false;
      bodyEnded_ = true;
      error_code ignored;
      stream_.socket().cancel(ignored);
      return;
    }
    enterList(below ? server_.slow : server_.bodies);
    awaitRateCheck();
  }

  void refuseSlowBody() {
    leaveList();
    abandonReader();
    refuse(408, "The request body came too slowly.");
  }

  // On the I/O thread, when the body will not be finished: the reader is dropped now, or by
  // the last worker stage still busy with one of its pieces.
  void abandonReader() {
    current_ = Piece();
    if (!pipe_) return;  // a body nobody takes
    bool idle;
    {
      std::lock_guard lock(pipe_->mu);
      pipe_->abandoned = true;
      idle = !pipe_->checking && !pipe_->writing;
    }
    if (idle) reader_.reset();
  }

  void handOver(Piece piece) {
    bool startCheck = false, startWrite = false, startAnswer = false;
    {
      std::lock_guard lock(pipe_->mu);
      if (piece.size == 0) {
        pipe_->complete = true;
        startAnswer = readyToAnswer();
      } else {
        // Both stages take every piece, each at its own pace: the file may get bytes the
        // check refuses later, but it is renamed into place only after the check accepted all.
        auto shared = std::make_shared<SharedPiece>(SharedPiece{std::move(piece), 2});
        pipe_->toCheck.push_back(shared);
        pipe_->toWrite.push_back(std::move(shared));
        startCheck = !std::exchange(pipe_->checking, true);
        startWrite = !std::exchange(pipe_->writing, true);
      }
    }
    if (startCheck) asio::post(server_.workers, [self = shared_from_this()] { self->checkStage(); });
    if (startWrite) asio::post(server_.workers, [self = shared_from_this()] { self->writeStage(); });
    if (startAnswer) {
      auto& pool = reader_->offWorkers() ? server_.aside : server_.workers;
      asio::post(pool, [self = shared_from_this()] { self->answer(); });
    }
  }

  // Under pipe_->mu: every piece is through both stages and nobody answers yet.
  bool readyToAnswer() {
    BodyPipe& p = *pipe_;
    if (!p.complete || p.checking || p.writing || p.answering) return false;
    return p.answering = true;
  }

  // Under pipe_->mu: one stage is done with a piece; the last one gives it back to the pool.
  // True when reading waited for a free piece and may go on.
  bool release(SharedPiece& piece) {
    if (--piece.stagesLeft > 0) return false;
    piecePool().give(std::move(piece.piece));
    --pipe_->inFlight;
    return std::exchange(pipe_->waitingForPiece, false);
  }

  void resumeReading() {
    asio::post(server_.io, [self = shared_from_this()] { self->readPiece(); });
  }

  // Runs one stage over its queue until it is empty; the stage that ends last answers.
  template <class Work>
  void runStage(std::deque<std::shared_ptr<SharedPiece>> BodyPipe::*queue, bool BodyPipe::*busy,
                Work work) {
    BodyPipe& p = *pipe_;
    for (;;) {
      std::shared_ptr<SharedPiece> next;
      bool refused;
      {
        std::lock_guard lock(p.mu);
        auto& q = p.*queue;
        if (q.empty()) {
          p.*busy = false;
          if (p.abandoned && !p.checking && !p.writing) break;
          if (!readyToAnswer()) return;
          break;
        }
        next = std::move(q.front());
        q.pop_front();
        refused = p.refused || p.abandoned;
      }
      const bool refuse =
          !refused && !work(std::string_view(next->piece.bytes.get(), next->piece.size));
      bool resume;
      {
        std::lock_guard lock(p.mu);
        if (refuse) p.refused = true;  // the rest is only counted
        resume = release(*next);
      }
      if (resume) resumeReading();
    }
    bool abandoned;
    {
      std::lock_guard lock(p.mu);
      abandoned = p.abandoned;
    }
    if (abandoned) return reader_.reset();  // its temporary file goes with it
    answer();
  }

  void checkStage() {
    runStage(&BodyPipe::toCheck, &BodyPipe::checking, [this](std::string_view bytes) {
      try {
        return reader_->inspect(bytes);
      } catch (const std::exception&) {
        return false;
      }
    });
  }

  void writeStage() {
    runStage(&BodyPipe::toWrite, &BodyPipe::writing, [this](std::string_view bytes) {
      try {
        reader_->append(bytes);
      } catch (const std::exception&) {
        failedOnWorker_ = true;
      }
      return true;
    });
  }

  // On a worker, once the whole body went through both stages.
  void answer() {
    try {
      if (failedOnWorker_) throw std::runtime_error("the body could not be taken");
      reader_->finish(res_);
    } catch (const std::exception&) {
      res_ = Response();
      server_.service->serverError(500, "Internal server error.", res_);
    }
    reader_.reset();
    pipe_.reset();
    asio::post(server_.io, [self = shared_from_this()] { self->reply(); });
  }

  // Reads and drops a body nobody takes.
  void drain() {
    if (bodyLeft_ == 0) {
      bodyRead();
      chunk_ = {};
      return reply();
    }
    if (buffer_.size() > 0) {
      const std::size_t n = static_cast<std::size_t>(
          std::min<std::uint64_t>(bodyLeft_, buffer_.size()));
      buffer_.consume(n);
      bodyLeft_ -= n;
      return drain();
    }
    if (chunk_.empty()) chunk_.resize(kChunkBytes);
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(bodyLeft_, chunk_.size()));
    stream_.async_read_some(asio::buffer(chunk_.data(), want),
                            [self = shared_from_this()](error_code ec, std::size_t n) {
                              self->received_ += n;
                              if (self->bodyEnded_) {
                                self->res_ = Response();
                                return self->refuseSlowBody();
                              }
                              if (ec) return self->bodyRead();
                              self->bodyLeft_ -= n;
                              self->drain();
                            });
  }

  static bool headersSafe(const Headers& headers) {
    for (const auto& [name, value] : headers) {
      if (name.empty() || name.find(':') != std::string::npos || !safeHeaderValue(name) ||
          !safeHeaderValue(value)) {
        return false;
      }
    }
    return true;
  }

  void reply() {
    inBody_ = false;
    timer_.cancel();
    server_.service->finalize(req_, res_);
    // A value that could end the header early or be read as another place (CR, LF, a
    // backslash) never goes out: the request is refused instead.
    if (!headersSafe(res_.headers)) {
      res_ = Response();
      server_.service->serverError(400, "Bad request.", res_);
      server_.service->finalize(req_, res_);
    }
    Headers& h = res_.headers;
    if (h.count("Connection") && h.find("Connection")->second == "close") close_ = true;
    h.erase("Connection");
    if (close_) {
      h.erase("Keep-Alive");
      h.emplace("Connection", "close");
    } else if (!h.count("Keep-Alive")) {
      const auto idle = std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout);
      h.emplace("Keep-Alive", "timeout=" + std::to_string(idle.count()) +
                                  ", max=" + std::to_string(limits_.keepAliveRequests));
    }
    const bool noBody = res_.status == 204 || res_.status == 304 || res_.status < 200;
    if (noBody) {
      h.erase("Content-Length");
      res_.body.clear();
      res_.source.reset();
    } else {
      const std::uint64_t size = res_.source ? res_.source->size() : res_.body.size();
      h.erase("Content-Length");
      h.emplace("Content-Length", std::to_string(size));
      if (size > 0 && !h.count("Content-Type")) h.emplace("Content-Type", "text/plain");
    }
    const bool head = req_.method == "HEAD";
    if (head) res_.source.reset();
    if (head && !h.count("Accept-Ranges")) h.emplace("Accept-Ranges", "bytes");

    head_ = "HTTP/1.1 " + std::to_string(res_.status) + " ";
    head_ += reasonPhrase(res_.status);
    head_ += "\r\n";
    for (const auto& [name, value] : h) {
      head_ += name;
      head_ += ": ";
      head_ += value;
      head_ += "\r\n";
    }
    head_ += "\r\n";
    const std::array<asio::const_buffer, 2> out{
        asio::buffer(head_), head ? asio::const_buffer() : asio::buffer(res_.body)};
    // One deadline for the whole reply, however many pieces it takes.
    stream_.expires_after(limits_.replyDeadline);
    sourceLeft_ = res_.source ? res_.source->size() : 0;
    startWrite();
    asio::async_write(stream_, out, [self = shared_from_this()](error_code ec, std::size_t) {
      self->leaveList();
      if (ec) return;
      self->head_.clear();
      self->sendSource();
    });
  }

  // The file reply, one piece at a time: memory stays one piece whatever the client's pace.
  void sendSource() {
    if (sourceLeft_ == 0) {
      res_.source.reset();
      sendBuffer_.reset();
      if (close_) return linger();
      return awaitNext();
    }
    if (!sendBuffer_) sendBuffer_ = std::make_unique<char[]>(kSendBytes);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sourceLeft_, kSendBytes));
    const std::size_t n = res_.source->read(sendBuffer_.get(), want);
    if (n == 0) {
      // The file ended early or could not be read: the length sent can no longer hold.
      res_.source.reset();
      return stream_.close();
    }
    sourceLeft_ -= n;
    startWrite();
    asio::async_write(stream_, asio::buffer(sendBuffer_.get(), n),
                      [self = shared_from_this()](error_code ec, std::size_t) {
                        self->leaveList();
                        if (ec) return;
                        self->sendSource();
                      });
  }

  // A write on its way: at the back of the sending list, its clock started.
  void startWrite() {
    leaveList();
    writeStart_ = Clock::now();
    enterList(server_.sending);
  }

  // A close right after the reply could reset the connection before the client has read it
  // when unread bytes remain: stop sending, read what still comes for a moment, then close.
  // The moment ends by a timer and by a byte count, whichever comes first, however fast the
  // client sends.
  void linger() {
    enterList(server_.idle);  // answered: the first to go when room is needed
    res_ = Response();
    error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    if (chunk_.empty()) chunk_.resize(4096);
    lingered_ = 0;
    stream_.expires_after(limits_.lingerTime + kBodyBackstop);
    timer_.expires_after(limits_.lingerTime);
    timer_.async_wait([self = shared_from_this()](error_code ec) {
      if (!ec) self->closeNow();
    });
    lingerRead();
  }
  void lingerRead() {
    stream_.async_read_some(asio::buffer(chunk_.data(), chunk_.size()),
                            [self = shared_from_this()](error_code ec, std::size_t n) {
                              self->lingered_ += n;
                              if (ec || self->lingered_ >= self->limits_.lingerBytes) {
                                return self->closeNow();
                              }
                              self->lingerRead();
                            });
  }
  void closeNow() {
    leaveList();
    timer_.cancel();
    stream_.close();
  }

  using Clock = std::chrono::steady_clock;

  Server::Impl& server_;
  const Limits& limits_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  asio::steady_timer timer_;  // the body's rate check, then the linger
  // The body's clock: bytes from the wire, and the time spent waiting for our own workers.
  std::uint64_t received_ = 0;
  Clock::time_point bodyStart_{};
  Clock::duration pausedTotal_{};
  Clock::time_point pausedSince_{};
  bool paused_ = false;
  bool inBody_ = false;
  bool bodyEnded_ = false;  // refused while it was read: nothing more is read
  bool chunked_ = false;
  ChunkedDecoder decoder_;
  Piece current_;  // the piece a chunked body is decoded into
  std::uint64_t decoded_ = 0;
  std::uint64_t sourceLeft_ = 0;
  std::unique_ptr<char[]> sendBuffer_;
  std::size_t lingered_ = 0;
  Clock::time_point writeStart_{};
  std::unique_ptr<HeadParser> parser_;
  Request req_;
  Response res_;
  std::unique_ptr<BodyReader> reader_;
  std::uint64_t bodyLeft_ = 0;
  std::uint64_t unread_ = 0;  // body bytes still to read
  std::shared_ptr<BodyPipe> pipe_;
  bool failedOnWorker_ = false;
  std::vector<char> chunk_;
  std::string head_;
  bool close_ = false;
  std::size_t served_ = 0;
  std::list<Connection*>* list_ = nullptr;  // the server's list this connection is in
  std::list<Connection*>::iterator listPos_;
};

}  // namespace

void Server::Impl::accept() {
  acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    if (!acceptor.is_open() || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, for instance: try again shortly rather than spin.
      retry.expires_after(std::chrono::milliseconds(50));
      retry.async_wait([this](error_code) { accept(); });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

void Server::Impl::admit(tcp::socket socket) {
  if (open >= limits.maxConnections) {
    // A slow body (one the rate check has not yet moved counts too), then one idle after a
    // reply, then a reply nobody reads, then the oldest head, then the oldest body; each time
    // passing over a connection whose client has just sent us something (its request is
    // there: closing it now would lose that request), as far as the first few of each kind.
    const auto now = std::chrono::steady_clock::now();
    Connection* victim = nullptr;
    auto pick = [&](std::list<Connection*>& list, auto&& fits) {
      std::size_t looked = 0;
      for (auto it = list.begin(); !victim && it != list.end() && looked < kEvictionLook; ++it, ++looked) {
        if (fits(**it) && !(*it)->bytesWaiting()) victim = *it;
      }
    };
    auto any = [](Connection&) { return true; };
    pick(slow, any);
    pick(bodies, [&](Connection& c) { return c.bodyBelowRate(now); });
    pick(idle, any);
    pick(sending, [&](Connection& c) { return c.replyStalled(now); });
    pick(fresh, any);
    pick(bodies, any);
    // All of those just sent something: the oldest goes all the same.
    if (!victim) {
      for (auto* list : {&slow, &idle, &fresh, &bodies}) {
        if (!victim && !list->empty()) victim = list->front();
      }
    }
    if (!victim) {
      error_code ignored;
      socket.close(ignored);  // every connection is being answered: no room for a moment
      return;
    }
    victim->evict();
  }
  error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  std::make_shared<Connection>(*this, std::move(socket))->start();
}

Server::Server(Limits limits) : impl_(std::make_unique<Impl>(limits)) {}

Server::~Server() = default;

bool Server::bind(int port) {
  error_code ec;
  auto& acceptor = impl_->acceptor;
  acceptor.open(tcp::v4(), ec);
  if (ec) return false;
  platform::setListenerOptions(static_cast<std::intptr_t>(acceptor.native_handle()));
  acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)),
                ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  impl_->port = acceptor.local_endpoint(ec).port();
  return !ec;
}

int Server::port() const { return impl_->port; }

std::string Server::run(Service& service) {
  impl_->service = &service;
  if (impl_->stopped) return "";
  impl_->running = true;
  impl_->accept();
  for (;;) {
    try {
      impl_->io.run();
      break;
    } catch (const std::exception&) {
      // A handler let an exception escape: that connection is gone, the others go on.
      if (impl_->stopped) break;
    }
  }
  impl_->running = false;
  return "";
}

void Server::stop() {
  impl_->stopped = true;
  asio::post(impl_->io, [impl = impl_.get()] {
    error_code ignored;
    impl->acceptor.close(ignored);
  });
  impl_->io.stop();
}

bool Server::running() const { return impl_->running; }

std::size_t Server::openConnections() const { return impl_->open; }

std::string fetchVersionBody(int port, std::chrono::milliseconds timeout, std::size_t maxBytes) {
  asio::io_context io{1};
  beast::tcp_stream stream(io);
  const std::string request = "GET /__version HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(port) +
                              "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
  std::string got(maxBytes, '\0');
  std::size_t have = 0;
  std::string body;

  // Parses what has come so far; true once the answer is complete (or cannot become so).
  auto complete = [&](bool atEnd) {
    bhttp::response_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(maxBytes));
    parser.body_limit(maxBytes);
    parser.eager(true);
    error_code ec;
    parser.put(asio::buffer(got.data(), have), ec);
    if (atEnd && (!ec || ec == bhttp::error::need_more)) {
      ec = {};
      parser.put_eof(ec);
    }
    if (!ec && parser.is_done()) {
      body = parser.release().body();
      return true;
    }
    return ec && ec != bhttp::error::need_more;
  };

  std::function<void()> readMore = [&] {
    if (have == got.size()) return;  // that much and still no complete answer: not ours
    stream.async_read_some(asio::buffer(got.data() + have, got.size() - have),
                           [&](error_code ec, std::size_t n) {
                             have += n;
                             if (ec) {
                               if (ec == asio::error::eof) complete(true);
                               return;
                             }
                             if (!complete(false)) readMore();
                           });
  };

  stream.expires_after(timeout);
  stream.async_connect(
      tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)),
      [&](error_code ec) {
        if (ec) return;
        asio::async_write(stream, asio::buffer(request), [&](error_code writeEc, std::size_t) {
          if (!writeEc) readMore();
        });
      });
  io.run();
  return body;
}

}  // namespace vaelmoor::http
