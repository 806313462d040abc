/*
 * Runs readFlags over a table of argument lists and checks the status it returns, the options it
 * sets and what it prints. One parameterised test takes a row at a time, with string streams in
 * place of the real output and error streams. Status -1 means the program goes on, 0 that help was
 * asked for, and 2 that an argument was refused. A separate test pins the help text word for word.
 */
#include "flags.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vaelmoor {
namespace {

struct FlagCase {
  // The views point at string literals, which outlive the test cases.
  std::vector<std::string_view> args;
  int status;  // -1: go on
  bool noBrowser;
  bool browser;
  std::string errorLine;  // first line on the error stream, "" when none
};

class ReadFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ReadFlags, SetsOptionsOrEnds) {
  const FlagCase& c = GetParam();
  Options options;
  std::ostringstream out, err;
  const int status = readFlags(c.args, "vaelmoor-companion", options, out, err);
  EXPECT_EQ(status, c.status);
  // The options are compared only when the program goes on, so their values in the rows with
  // status 0 or 2 are not checked.
  if (status == -1) {
    EXPECT_EQ(options.noBrowser, c.noBrowser);
    EXPECT_EQ(options.browser, c.browser);
  }
  const std::string errText = err.str();
  // Without a line break find gives npos and substr takes the whole text, so an empty stream
  // compares equal to "".
  EXPECT_EQ(errText.substr(0, errText.find('\n')), c.errorLine);
  // A refused argument prints its message first and the usage after it, on the same stream.
  if (status == 2) EXPECT_NE(errText.find("Usage of vaelmoor-companion:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFlags,
    ::testing::Values(
        FlagCase{{}, -1, false, false, ""},
        FlagCase{{"-no-browser"}, -1, true, false, ""},
        FlagCase{{"--no-browser"}, -1, true, false, ""},
        FlagCase{{"-browser"}, -1, false, true, ""},
        FlagCase{{"--browser"}, -1, false, true, ""},
        FlagCase{{"-browser", "-no-browser"}, -1, true, true, ""},
        FlagCase{{"-no-browser=true"}, -1, true, false, ""},
        FlagCase{{"--no-browser=1"}, -1, true, false, ""},
        FlagCase{{"-browser=true", "-browser=false"}, -1, false, false, ""},
        FlagCase{{"-browser=F"}, -1, false, false, ""},
        // Parsing stops at the first non-flag argument and after "--".
        FlagCase{{"-browser", "extra", "-unknown"}, -1, false, true, ""},
        FlagCase{{"--", "-unknown"}, -1, false, false, ""},
        FlagCase{{"-"}, -1, false, false, ""},
        FlagCase{{"-h"}, 0, false, false, ""},
        FlagCase{{"-help"}, 0, false, false, ""},
        FlagCase{{"--help"}, 0, false, false, ""},
        FlagCase{{"-unknown"}, 2, false, false, "flag provided but not defined: -unknown"},
        FlagCase{{"--nobrowser"}, 2, false, false, "flag provided but not defined: -nobrowser"},
        FlagCase{{"-browser=maybe"}, 2, false, false,
                 "invalid boolean value \"maybe\" for -browser: parse error"},
        FlagCase{{"---browser"}, 2, false, false, "bad flag syntax: ---browser"},
        FlagCase{{"-=true"}, 2, false, false, "bad flag syntax: -=true"}));

// Help that was asked for goes to the output stream and leaves the error stream empty, while the
// usage after a refused flag goes to the error stream. The title carries the program name passed
// in.
TEST(ReadFlagsHelp, PrintsBothFlagsWithTheirTextsOnTheOutputStream) {
  Options options;
  std::ostringstream out, err;
  ASSERT_EQ(readFlags(std::vector<std::string_view>{"-h"}, "prog", options, out, err), 0);
  EXPECT_EQ(out.str(),
            "Usage of prog:\n"
            "  -browser\n"
            "    \tOpen the app in the default browser instead of its own window\n"
            "  -no-browser\n"
            "    \tRun HTTP server without opening a browser\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace vaelmoor
