// The save bridge without a window: its Base64 reading, the script it hands the page, and
// a save job against a stand-in window and dialog.

#include <gtest/gtest.h>

#include <deque>

#include "temp_dir.h"
#include "window/save_bridge.h"

namespace vaelmoor {
namespace {

using nlohmann::json;

// Four characters of six bits make three bytes. "YQ==" shows the short end: Y is 24 and Q is 16,
// so (24 << 2) | (16 >> 4) = 97, the letter a. "+/8=" uses the two characters in which the
// standard and URL alphabets differ: 62, 63 and 60 give FB FF. Line breaks are the only characters
// skipped.
TEST(DecodeBase64, ReadsStandardBase64WithPaddingAndLineBreaksOnly) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"JVBERi0=", "%PDF-"},
      {"JVBE\r\nRi0x\n", "%PDF-1"},
      {"", ""},
      {"YQ==", "a"},
      {"YWI=", "ab"},
      {"+/8=", "\xFB\xFF"},
      {"JVBERi0", std::nullopt},      // padding missing
      {"JVB ERi0=", std::nullopt},    // a blank is not skipped
      {"JVBERi0=JVBE", std::nullopt}, // data after padding
      {"YQ=a", std::nullopt},
      {"-_8=", std::nullopt},         // the URL alphabet
      {"Y===", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(decodeBase64(text), expected) << text;
  }
}

// The id is placed in a script as a string literal, so quotes, backslashes and line breaks must be
// escaped, or it would end the literal early. U+2028 goes in as it is, which JavaScript allows in
// string literals since ES2019. The leading "window.__vaelmoorSaveDone &&" keeps the script from
// failing on a page that has not defined the function.
TEST(CompletionScript, KeepsAnyRequestIdInsideItsString) {
  const std::string id = "a\"b'c\\</script>&\n\u2028";
  const std::string script = completionScript(id, json{{"ok", true}, {"path", "/x<y>.pdf"}});
  EXPECT_EQ(script,
            "window.__vaelmoorSaveDone && window.__vaelmoorSaveDone("
            "\"a\\\"b'c\\\\\\u003c/script\\u003e\\u0026\\n\u2028\","
            "{\"ok\":true,\"path\":\"/x\\u003cy\\u003e.pdf\"})");
}

// Runs the queued jobs when told to; remembers the scripts.
class FakeWindow final : public BrowserWindow {
 public:
  // Returning its own address lets a test check that the dialog was given this window as its
  // owner.
  void* handle() override { return this; }
  void bind(const std::string&, BoundFunction) override {}
  void navigate(const std::string&) override {}
  void dispatch(std::function<void()> job) override { jobs.push_back(std::move(job)); }
  void eval(const std::string& script) override { scripts.push_back(script); }
  void maximize() override {}
  void run() override {
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      // The job leaves the queue before it runs, so a job that dispatches another one does not
      // disturb the entry being run; the new job is picked up by the same loop.
      jobs.pop_front();
      job();
    }
  }
  void destroy() override {}

  std::deque<std::function<void()>> jobs;
  std::vector<std::string> scripts;
};

TEST(SaveJob, WritesTheChosenFileAndReportsEachOutcome) {
  test::TempDir dir;
  const std::string pdf = "%PDF-1.4 sheet";
  // The Base64 form of the text above; the two must be changed together.
  const std::string data = "JVBERi0xLjQgc2hlZXQ=";
  struct Case {
    const char* label;
    SaveDialogChoice choice;
    json result;
  };
  const auto target = dir.path() / "Sheet.pdf";
  // A default SaveDialogChoice, with nothing chosen and no error, stands for a cancelled dialog.
  // In the last case the folder "gone" does not exist, so the choice is valid but the write fails.
  const Case cases[] = {
      {"saved", {.path = target, .chosen = true},
       json{{"name", "Sheet.pdf"}, {"ok", true}, {"path", target.string()}}},
      {"cancelled", {}, json{{"cancelled", true}}},
      {"dialog failed", {.error = "Windows Save As dialog failed (code 12290)"},
       json{{"error", "Windows Save As dialog failed (code 12290)"}}},
      {"folder missing", {.path = dir.path() / "gone" / "x.pdf", .chosen = true},
       json{{"error", "Cannot write " + (dir.path() / "gone" / "x.pdf").string() +
                          ": No such file or directory"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakeWindow window;
    std::string suggested;
    const auto dialog = [&](void* owner, std::string_view name) {
      EXPECT_EQ(owner, &window);
      suggested = name;
      return c.choice;
    };
    // An empty return value only says that the call was accepted; the result of the save arrives
    // later through the script.
    EXPECT_EQ(acceptSavePdf(window, json{"r-1", "Sheet.pdf", data}, dialog), "");
    EXPECT_TRUE(window.scripts.empty()) << "the dialog must wait for the UI thread";
    window.run();
    EXPECT_EQ(suggested, "Sheet.pdf");
    ASSERT_EQ(window.scripts.size(), 1u);
    EXPECT_EQ(window.scripts[0], completionScript("r-1", c.result));
  }
  // Checked after all the cases, so it also shows that the cancelled and failed saves left the
  // file of the first case as it was.
  EXPECT_EQ(test::readFile(target), pdf);
}

// The exception is thrown inside the queued job, with no caller left to return an error to. It
// must not escape from run(), and the page must still get an answer for its request id.
TEST(SaveJob, AFailingDialogIsReportedAsAnInternalError) {
  FakeWindow window;
  const auto dialog = [](void*, std::string_view) -> SaveDialogChoice {
    throw std::runtime_error("out of handles");
  };
  EXPECT_EQ(acceptSavePdf(window, json{"r-2", "x.pdf", "JVBERi0="}, dialog), "");
  window.run();
  ASSERT_EQ(window.scripts.size(), 1u);
  EXPECT_EQ(window.scripts[0],
            completionScript("r-2", json{{"error", "internal error: out of handles"}}));
}

TEST(SaveJob, RefusedCallsQueueNothing) {
  // In order: Base64 of "not a pdf", Base64 of "%PDF" without the dash that must follow, text that
  // is not Base64, a missing argument, and arguments of the wrong type.
  const json calls[] = {json{"r", "x.pdf", "bm90IGEgcGRm"}, json{"r", "x.pdf", "JVBERg=="},
                        json{"r", "x.pdf", "%%"}, json{"r", "x.pdf"}, json{1, 2, 3}};
  for (const auto& args : calls) {
    FakeWindow window;
    // No dialog is passed in; the empty queue shows that a refused call does not get as far as
    // opening one.
    EXPECT_NE(acceptSavePdf(window, args), "") << args;
    EXPECT_TRUE(window.jobs.empty()) << args;
  }
  FakeWindow window;
  EXPECT_EQ(acceptSavePdf(window, json{"r", "x.pdf", "bm90IGEgcGRm"}), "the PDF data is not valid");
}

// Each forbidden or control character becomes one underscore, and other text such as the ë stays.
// The default name is used only for an empty suggestion: "<>:" turns into "___".
TEST(DialogName, ReplacesWhatWindowsForbidsAndFillsInTheDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ysolde Zoë.pdf", "Ysolde Zoë.pdf"},
      {"a<b>c:d\"e/f\\g|h?i*.pdf", "a_b_c_d_e_f_g_h_i_.pdf"},
      {"tab\there\x01\x1f.pdf", "tab_here__.pdf"},
      {"<>:", "___"},
      {"", "Vaelmoor_Character_Sheet.pdf"},
  };
  for (const auto& [suggested, expected] : cases) EXPECT_EQ(dialogName(suggested), expected);
}

}  // namespace
}  // namespace vaelmoor
