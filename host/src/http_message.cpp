/*
 * Holds the text-level parts of HTTP: status phrases, percent-coding in both directions, a header
 * value check and the chunked body decoder. The string helpers keep no state between calls.
 * ChunkedDecoder is a state machine that remembers its place, so a body may be split at any byte
 * across calls to feed; it needs one fresh decoder per body, because nothing returns it from Done
 * or Bad to the start.
 */
#include "http_message.h"

#include <algorithm>
#include <cstring>

namespace vaelmoor::http {

std::string_view reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

std::string decodePath(std::string_view path) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied unchanged. "%41" gives 4
    // * 16 + 1 = 65, the letter A. Output is not scanned again: "%2541" becomes "%41", not "A".
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

std::string encodeForLocation(std::string_view text, bool keepEscapes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto isHex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that a byte of 0x80 or more shifts to an index from 8 to 15 in kHex rather than
    // a negative one.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '!' ||
                       c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
                       c == '+' || c == ',' || c == ';' || c == '=' || c == '@';
    // Without keepEscapes a '%' is itself escaped, so "%20" becomes "%2520"; with it, "%20" stays
    // and "%2" becomes "%252".
    const bool escape = keepEscapes && c == '%' && i + 2 < text.size() &&
                        isHex(text[i + 1]) && isHex(text[i + 2]);
    if (plain || escape) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool safeHeaderValue(std::string_view value) {
  for (unsigned char c : value) {
    // Tab is refused as well, while bytes from 0x80 up pass.
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  return true;
}

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr int kMaxSizeDigits = 15;            // under 2^60: no overflow
constexpr std::size_t kMaxLineBytes = 4096;   // one chunk extension or trailer line
constexpr std::size_t kMaxTrailerBytes = 16384;

}  // namespace

// Copies chunk data in blocks and takes framing one byte at a time. Fed "4\r\nWiki\r\n0\r\n\r\n"
// with enough room, it writes 4 bytes, uses all 14 and returns Done.
ChunkedDecoder::Status ChunkedDecoder::feed(std::string_view in, std::size_t& used, char* out,
                                            std::size_t room, std::size_t& wrote) {
  used = 0;
  wrote = 0;
  auto bad = [&] {
    state_ = State::Bad;
    return Status::Bad;
  };
  while (used < in.size()) {
    if (state_ == State::Done) return Status::Done;
    if (state_ == State::Bad) return Status::Bad;
    if (state_ == State::Data) {
      // Output is full but the chunk has data left: nothing more is taken, and the caller must
      // pass the unused input again with new room.
      if (wrote == room) return Status::More;
      // The smallest of chunk remainder, input remainder and free room, so the copy stays within
      // both buffers and never runs into the framing.
      const std::size_t n = static_cast<std::size_t>(
          std::min<std::uint64_t>({left_, in.size() - used, room - wrote}));
      std::memcpy(out + wrote, in.data() + used, n);
      used += n;
      wrote += n;
      left_ -= n;
      if (left_ == 0) state_ = State::DataCR;
      continue;
    }
    const char c = in[used++];
    switch (state_) {
      case State::SizeStart:
        if (hexValue(c) < 0) return bad();
        left_ = static_cast<std::uint64_t>(hexValue(c));
        digits_ = 1;
        state_ = State::Size;
        break;
      case State::Size:
        if (hexValue(c) >= 0) {
          // Leading zeros count as digits too. For "1A", left_ goes from 1 to 1 * 16 + 10 = 26.
          if (++digits_ > kMaxSizeDigits) return bad();
          left_ = left_ * 16 + static_cast<std::uint64_t>(hexValue(c));
        } else if (c == ';' || c == ' ' || c == '\t') {
          lineBytes_ = 0;
          state_ = State::Extension;
        } else if (c == '\r') {
          state_ = State::SizeLF;
        } else {
          return bad();
        }
        break;
      case State::Extension:
        if (c == '\r') {
          state_ = State::SizeLF;
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || ++lineBytes_ > kMaxLineBytes) {
          return bad();
        }
        break;
      case State::SizeLF:
        if (c != '\n') return bad();
        // A chunk of size zero carries no data and ends the data part; trailer lines or the final
        // empty line follow.
        state_ = left_ == 0 ? State::TrailerStart : State::Data;
        break;
      case State::DataCR:
        if (c != '\r') return bad();
        state_ = State::DataLF;
        break;
      case State::DataLF:
        if (c != '\n') return bad();
        state_ = State::SizeStart;
        break;
      case State::TrailerStart:
        // CR at the start of a line means the line is empty, which ends the body.
        if (c == '\r') {
          state_ = State::FinalLF;
        } else {
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return bad();
          // This byte is already part of the line, so counting starts at 1; trailerBytes_ runs on
          // across lines.
          lineBytes_ = 1;
          ++trailerBytes_;
          state_ = State::Trailer;
        }
        break;
      case State::Trailer:
        if (c == '\r') {
          state_ = State::TrailerLF;
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') ||
                   ++lineBytes_ > kMaxLineBytes || ++trailerBytes_ > kMaxTrailerBytes) {
          return bad();
        }
        break;
      case State::TrailerLF:
        if (c != '\n') return bad();
        state_ = State::TrailerStart;
        break;
      case State::FinalLF:
        if (c != '\n') return bad();
        state_ = State::Done;
        // Returns before touching another byte, so `used` ends just past the body.
        return Status::Done;
      default:
        return bad();
    }
  }
  // Reached when the input is empty or used up, so a finished or failed decoder still reports its
  // state.
  if (state_ == State::Done) return Status::Done;
  return state_ == State::Bad ? Status::Bad : Status::More;
}

}  // namespace vaelmoor::http
