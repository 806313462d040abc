// The window's PDF save bridge end to end: the real WebKitGTK window on a private X display
// shows a small page of ours that calls vaelmoorSavePdf as the preview screen does, and the
// Save As dialog is answered with the keyboard.

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "app.h"
#include "desktop.h"
#include "temp_dir.h"
#include "window/window.h"

namespace vaelmoor::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using namespace std::string_literals;

// Calls what the page server hands it, all of one batch at once, and reports each settlement
// and each completion callback, numbered in the order they happened in the page.
constexpr const char* kPage = R"(<!doctype html>
<meta charset="utf-8"><title>bridge</title>
<script>
let seq = 0;
const report = (event) => fetch("/report", { method: "POST", body: JSON.stringify({ seq: seq++, ...event }) });
window.__vaelmoorSaveDone = function (id, result) { report({ kind: "done", id, result, args: arguments.length }); };
(async () => {
  report({ kind: "ready", bridge: typeof window.vaelmoorSavePdf });
  for (;;) {
    const batch = await (await fetch("/next")).json();
    if (!batch) continue;
    batch.calls.forEach((args, call) => {
      window.vaelmoorSavePdf(...args).then(
        (value) => report({ kind: "settled", batch: batch.tag, call, resolved: value }),
        (error) => report({ kind: "settled", batch: batch.tag, call, rejected: error }));
    });
  }
})();
</script>)";

// Packs three bytes into 24 bits and emits four 6-bit letters, with "=" in place of letters that
// have no input byte. "A" (0x41) becomes v = 0x410000, so both first indexes are 16 and the result
// is "QQ==".
std::string base64(std::string_view bytes) {
  static constexpr char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char matters for bytes such as 0xE2: as a negative char they would
    // sign-extend and fill the higher bits of v with ones.
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? abc[v & 63] : '=';
  }
  return out;
}

// The s suffix keeps the bytes after the embedded NUL; a plain literal would be cut there on
// conversion to std::string. The value is 57 bytes long, so its Base64 is 76 characters without
// padding.
const std::string kPdf =
    "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj <<>> endobj\n\0\x01\xFF binary tail\n%%EOF\n"s;

// Line breaks every 8 characters, as some encoders wrap.
std::string wrapped(const std::string& text) {
  std::string out;
  // substr stops at the end of the text, so the last line may be short but still gets its line
  // break: 76 characters give nine lines of 8 and one of 4.
  for (std::size_t i = 0; i < text.size(); i += 8) out += text.substr(i, 8) + "\r\n";
  return out;
}

enum class Answer { None, Enter, Type, Cancel };

// One call the page makes, how the test answers its dialog, and what must come of it. An Answer of
// None means that no dialog is waited for.
struct Call {
  json args;
  Answer answer = Answer::None;
  std::string typed;     // for Type; "<home>" stands for the test's home folder
  // Compared as a prefix of the reported text, so a longer message with this beginning passes too.
  std::string rejected;  // the promise's rejection text; empty: resolved with null
  json result;           // the callback's result; null: no callback. "error" is a prefix
  std::string savedAt;   // the file that must hold kPdf afterwards
};

// The calls travel to the page in one message. The tag comes back in each settlement report and,
// with the call's index, tells which call it belongs to.
struct Batch {
  std::string tag;
  std::vector<Call> calls;
};

// Holds quotes, a backslash, a closing script tag, an entity and a line separator, which break out
// of script text or markup when pasted in unescaped. The callback is looked up by this exact id,
// so an altered one shows up as "no callback".
const std::string kHostileId = "q\"'\\</script><img src=x onerror=alert(1)>&amp;\u2028)//";

// Ids must be unique over all batches, because callback reports carry no batch tag. Saved files
// need distinct names as well: they all hold kPdf, so a leftover from an earlier batch would
// satisfy a later check.
std::vector<Batch> batches() {
  // Of the refused calls, bad-4 drops the last of the 76 characters, which leaves 75 and so an
  // incomplete group of four.
  const std::string pdf = base64(kPdf);
  return {
      {"typed path", {{json{"save-1", "Ysolde.pdf", pdf}, Answer::Type,
                       "<home>/sheets/Ysolde Sheet.pdf", "",
                       json{{"name", "Ysolde Sheet.pdf"}, {"ok", true},
                            {"path", "<home>/sheets/Ysolde Sheet.pdf"}},
                       "sheets/Ysolde Sheet.pdf"}}},
      // The dialog starts in Downloads with the suggested name, cleaned; wrapped Base64.
      {"suggested name", {{json{"save-2", "Zoë: a/b?.pdf", wrapped(pdf)}, Answer::Enter, "", "",
                           json{{"name", "Zoë_ a_b_.pdf"}, {"ok", true},
                                {"path", "<home>/Downloads/Zoë_ a_b_.pdf"}},
                           "Downloads/Zoë_ a_b_.pdf"}}},
      {"no extension", {{json{"save-3", "x.pdf", pdf}, Answer::Type, "<home>/sheets/plain", "",
                         json{{"name", "plain.pdf"}, {"ok", true},
                              {"path", "<home>/sheets/plain.pdf"}},
                         "sheets/plain.pdf"}}},
      {"cancel", {{json{"save-4", "x.pdf", pdf}, Answer::Cancel, "", "",
                   json{{"cancelled", true}}, ""}}},
      {"unwritable folder", {{json{"save-5", "x.pdf", pdf}, Answer::Type, "/proc/sheet.pdf", "",
                              json{{"error", "Cannot write /proc/sheet.pdf: "}}, ""}}},
      {"hostile id", {{json{kHostileId, "x.pdf", pdf}, Answer::Cancel, "", "",
                       json{{"cancelled", true}}, ""}}},
      {"refused data",
       {{json{"bad-1", "x.pdf", "%%%%"}, Answer::None, "", "the PDF data is not valid", nullptr, ""},
        {json{"bad-2", "x.pdf", base64("hello, not a PDF at all")}, Answer::None, "",
         "the PDF data is not valid", nullptr, ""},
        {json{"bad-3", "x.pdf", base64("%PDF")}, Answer::None, "", "the PDF data is not valid",
         nullptr, ""},
        {json{"bad-4", "x.pdf", pdf.substr(0, pdf.size() - 1)}, Answer::None, "",
         "the PDF data is not valid", nullptr, ""},
        {json{1, 2, 3}, Answer::None, "", "vaelmoorSavePdf takes three texts", nullptr, ""}}},
      // Two at once: one dialog after the other, each answered with its own id.
      {"two at once",
       {{json{"twin-1", "first.pdf", pdf}, Answer::Cancel, "", "", json{{"cancelled", true}}, ""},
        {json{"twin-2", "second.pdf", pdf}, Answer::Enter, "", "",
         json{{"name", "second.pdf"}, {"ok", true}, {"path", "<home>/Downloads/second.pdf"}},
         "Downloads/second.pdf"}}},
  };
}

std::string withHome(std::string text, const std::string& home) {
  // Each search restarts at the beginning, so the loop ends only if the home path does not itself
  // contain "<home>".
  for (auto at = text.find("<home>"); at != std::string::npos; at = text.find("<home>")) {
    text.replace(at, 6, home);
  }
  return text;
}

// What the page told the test server, and what it hands the page next.
class PageServer {
 public:
  PageServer() {
    server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kPage, "text/html; charset=utf-8");
    });
    // A long poll: the request is held for up to 5 seconds and then answered with null, on which
    // the page simply asks again. The wait releases the mutex, so reports and send() get through
    // meanwhile.
    server_.Get("/next", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mu_);
      cv_.wait_for(lock, 5s, [this] { return !next_.empty(); });
      if (next_.empty()) return res.set_content("null", "application/json");
      res.set_content(next_.front().dump(), "application/json");
      next_.pop_front();
    });
    server_.Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      events_.push_back(json::parse(req.body));
      cv_.notify_all();
      res.status = 204;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Started last in the constructor body, when the port is known, the handlers are registered
    // and the members declared below the thread exist.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PageServer() {
    // Stopping makes listen_after_bind return, which the join needs; destroying a thread that is
    // still joinable would end the process.
    server_.stop();
    thread_.join();
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void send(json batch) {
    std::lock_guard lock(mu_);
    next_.push_back(std::move(batch));
    cv_.notify_all();
  }

  // The first event that matches, waiting up to `timeout`.
  std::optional<json> waitFor(const std::function<bool(const json&)>& match,
                              std::chrono::milliseconds timeout) {
    // Events are kept, so one that arrived before this call is found at once. The match function
    // runs with the mutex held and must not call back into this class.
    std::unique_lock lock(mu_);
    std::optional<json> found;
    cv_.wait_for(lock, timeout, [&] {
      for (const auto& e : events_) {
        // Stores a copy for use after the lock is released; the assignment fills the optional, so
        // has_value() is true here and ends the wait.
        if (match(e)) return (found = e).has_value();
      }
      return false;
    });
    return found;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mu_;
  // Shared by the /next handler and waitFor(), which wait for different things, hence notify_all:
  // a single wake-up could reach the wrong waiter.
  std::condition_variable cv_;
  std::deque<json> next_;
  // In order of arrival, which can differ from the page's order because each report is its own
  // request; seq holds the page's order.
  std::vector<json> events_;
};

void answer(const Desktop& desktop, const Call& call, const std::string& home) {
  const auto dialog = desktop.waitForWindow("Save character sheet", 15s);
  ASSERT_TRUE(dialog) << "no Save As dialog for " << call.args.dump();
  desktop.focus(*dialog);
  std::this_thread::sleep_for(300ms);  // the chooser settles its name field
  switch (call.answer) {
    case Answer::Enter: desktop.keys({"Return"}); break;
    case Answer::Cancel: desktop.keys({"Escape"}); break;
    case Answer::Type:
      // Selects the suggested name so that the typed path replaces it.
      desktop.keys({"ctrl+a"});
      desktop.type(withHome(call.typed, home));
      desktop.keys({"Return"});
      break;
    case Answer::None: break;
  }
  // Later calls look for the same title, so this dialog has to be gone first. The limit is 100
  // rounds of 100 ms, about 10 seconds.
  for (int i = 0; i < 100 && desktop.windowExists("Save character sheet"); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(desktop.windowExists("Save character sheet")) << "the dialog stayed open";
}

void checkBatch(const Desktop& desktop, PageServer& page, const Batch& batch,
                const std::string& home) {
  SCOPED_TRACE(batch.tag);
  json calls = json::array();
  for (const auto& c : batch.calls) calls.push_back(c.args);
  page.send(json{{"tag", batch.tag}, {"calls", calls}});
  // Dialogs are answered in call order before any report is checked, since a saving call settles
  // only after its dialog is finished.
  for (const auto& c : batch.calls) {
    if (c.answer != Answer::None) answer(desktop, c, home);
  }
  for (std::size_t i = 0; i < batch.calls.size(); ++i) {
    const Call& c = batch.calls[i];
    SCOPED_TRACE(c.args.dump());
    const auto settled = page.waitFor(
        [&](const json& e) {
          // The kind is tested first because only settlement reports have the other two keys, and
          // [] on a const json needs the key to exist.
          return e["kind"] == "settled" && e["batch"] == batch.tag && e["call"] == i;
        },
        15s);
    ASSERT_TRUE(settled) << "the promise was never settled";
    if (c.rejected.empty()) {
      // JSON.stringify drops undefined values, so the contains() test tells a promise resolved
      // with null from one resolved with nothing.
      EXPECT_TRUE(settled->contains("resolved") && (*settled)["resolved"].is_null()) << *settled;
    } else {
      ASSERT_TRUE(settled->contains("rejected")) << *settled;
      EXPECT_TRUE((*settled)["rejected"].get<std::string>().starts_with(c.rejected)) << *settled;
    }
    const json id = c.args[0];
    // For a refused call the full 300 ms pass, as only waiting can show that no callback comes.
    const auto done = page.waitFor(
        [&](const json& e) { return e["kind"] == "done" && e["id"] == id; },
        c.result.is_null() ? 300ms : 5s);
    if (c.result.is_null()) {
      EXPECT_FALSE(done) << "a refused call got a callback: " << *done;
      continue;
    }
    ASSERT_TRUE(done) << "no callback";
    EXPECT_EQ((*done)["args"], 2);
    // The callback comes first: the settlement waits behind the save job.
    EXPECT_LT((*done)["seq"], (*settled)["seq"]);
    // The placeholder is replaced in the JSON text, which covers every nested value at once; the
    // home path must therefore need no JSON escaping.
    json expected = json::parse(withHome(c.result.dump(), home));
    const json& got = (*done)["result"];
    if (expected.contains("error")) {
      // The text after the prefix is left open, but the error must be the only key.
      ASSERT_EQ(got.size(), 1u) << got;
      EXPECT_TRUE(got.value("error", "").starts_with(expected["error"].get<std::string>())) << got;
    } else {
      EXPECT_EQ(got, expected);
    }
    if (!c.savedAt.empty()) EXPECT_EQ(readFile(std::filesystem::path(home) / c.savedAt), kPdf);
  }
}

TEST(SaveBridge, AnswersEveryOutcomeThroughTheCallbackOrThePromise) {
  TempDir home;
  std::filesystem::create_directories(home.path() / "Downloads");
  std::filesystem::create_directories(home.path() / "sheets");
  Desktop desktop;
  // The environment is set before the server, the app and the window exist, so whatever they read
  // from it already points at the private display and the temporary home.
  setenv("DISPLAY", desktop.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("GDK_BACKEND", "x11", 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);  // no session bus here
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  setenv("LOCALAPPDATA", (home.path() / "appdata").c_str(), 1);
  PageServer page;
  const auto app = newApp(home.path());

  // The player drives the page from a second thread while runWindow holds this one. It uses EXPECT
  // rather than ASSERT, because an early return would skip closing the window.
  std::thread player([&] {
    const auto ready = page.waitFor([](const json& e) { return e["kind"] == "ready"; }, 30s);
    EXPECT_TRUE(ready) << "the page never loaded";
    if (ready) {
      EXPECT_EQ((*ready)["bridge"], "function");
      for (const auto& batch : batches()) checkBatch(desktop, page, batch, home.path().string());
    }
    const auto window = desktop.waitForWindow(kWindowTitle, 5s);
    EXPECT_TRUE(window);
    // Closing the window is what lets runWindow return.
    if (window) desktop.close(*window);
  });
  const bool ran = runWindow(page.address(), *app);
  // The player refers to the page, the desktop and the home folder, so it must finish before they
  // are destroyed.
  player.join();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(std::filesystem::is_directory(home.path() / "appdata" / "Vaelmoor Companion" /
                                            "WebView2"));
}

}  // namespace
}  // namespace vaelmoor::test
