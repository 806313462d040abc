/*
 * Saves a PDF that the page passes as Base64 text to a place the user picks. The work comes in two
 * halves: the first checks and decodes the arguments and returns at once, the second runs later
 * from the window's queue, because its dialog blocks until the user answers. A refusal in the
 * first half is the returned text; the outcome of the second reaches the page as a script call
 * carrying the request id. Both halves turn exceptions into text, so a failure inside them still
 * gives the page an answer.
 */
#include "window/save_bridge.h"

#include <array>
#include <exception>

#include "atomic_write.h"
#include "json_reply.h"
#include "log.h"
#include "paths.h"

namespace vaelmoor {
namespace {

constexpr std::string_view kNotAPdf = "the PDF data is not valid";

// Six-bit value of a Base64 character: 'A' is 0, 'a' 26, '0' 52. The padding sign also gives -1,
// so the caller has to handle it first.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Rethrowing is the way to reach the exception's type. The pointer must not be null; the callers
// pass std::current_exception() from inside a catch block.
std::string describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// The reason at the end of an error text ("open /x/.tmp: Permission denied" gives
// "Permission denied"): the temporary file's name would only confuse the player.
std::string_view reasonOf(std::string_view error) {
  const auto colon = error.rfind(": ");
  return colon == std::string_view::npos ? error : error.substr(colon + 2);
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') clean += c;
  }
  // Padding counts towards the length: "TQ" is refused, "TQ==" gives "M". Empty text passes and
  // decodes to an empty string.
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t i = 0; i < clean.size(); i += 4) {
    const bool last = i + 4 == clean.size();
    std::array<int, 4> v{};
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = clean[i + k];
      // Elsewhere than in the last two places of the last group, "=" falls through to sextet() and
      // is refused.
      if (c == '=' && last && k >= 2) {
        ++pad;
        v[k] = 0;
        continue;
      }
      if (pad > 0) return std::nullopt;  // data after padding
      v[k] = sextet(c);
      if (v[k] < 0) return std::nullopt;
    }
    // "TWFu" has the values 19, 22, 5 and 46, together 0x4D616E, which is "Man". Each padding sign
    // drops one byte from the end.
    const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

std::string completionScript(std::string_view requestId, const nlohmann::json& result) {
  auto json = [](const nlohmann::json& value) {
    std::string text = encodeJson(value);
    text.pop_back();  // its line break
    return text;
  };
  // The test before the call makes the script do nothing on a page that has not defined the
  // callback.
  return "window.__vaelmoorSaveDone && window.__vaelmoorSaveDone(" +
         json(std::string(requestId)) + "," + json(result) + ")";
}

std::string acceptSavePdf(BrowserWindow& window, const nlohmann::json& args, SaveDialog dialog) {
  try {
    if (!args.is_array() || args.size() != 3 || !args[0].is_string() || !args[1].is_string() ||
        !args[2].is_string()) {
      return "vaelmoorSavePdf takes three texts: a request id, a file name and the PDF in Base64";
    }
    auto pdf = decodeBase64(args[2].get_ref<const std::string&>());
    if (!pdf || !pdf->starts_with("%PDF-")) return std::string(kNotAPdf);
    // The job runs after this call has returned, so it owns its texts; the window is held by
    // reference and must outlive the queue.
    window.dispatch([&window, dialog = std::move(dialog), id = args[0].get<std::string>(),
                     name = args[1].get<std::string>(), bytes = std::move(*pdf)] {
      runSaveJob(window, dialog, id, name, bytes);
    });
    return "";
  } catch (...) {
    const std::string what = describe(std::current_exception());
    logLine("save binding panic: " + what + "\n(in the vaelmoorSavePdf call)");
    return "internal error: " + what;
  }
}

void runSaveJob(BrowserWindow& window, const SaveDialog& dialog, const std::string& requestId,
                const std::string& suggestedName, const std::string& pdf) {
  nlohmann::json result = nlohmann::json::object();
  try {
    const SaveDialogChoice choice = dialog(window.handle(), suggestedName);
    // The error is tested first, because `chosen` is false both after a failure and after a
    // cancel.
    if (!choice.error.empty()) {
      result["error"] = choice.error;
    } else if (choice.chosen) {
      const auto& path = choice.path;
      // Crash-safe: a replaced sheet is the old one or the new one, never half of each.
      if (auto err = writeAtomic(path.parent_path(), path, pdf); !err.empty()) {
        result["error"] = "Cannot write " + utf8FromPath(path) + ": " + std::string(reasonOf(err));
      } else {
        result["ok"] = true;
        result["path"] = utf8FromPath(path);
        result["name"] = utf8FromPath(path.filename());
      }
    } else {
      result["cancelled"] = true;
    }
  } catch (...) {
    const std::string what = describe(std::current_exception());
    logLine("save dialog panic: " + what + "\n(in the save job of request " + requestId + ")");
    // Assigning a new object drops any "ok" or "path" set before the exception.
    result = nlohmann::json{{"error", "internal error: " + what}};
  }
  window.eval(completionScript(requestId, result));
}

}  // namespace vaelmoor
