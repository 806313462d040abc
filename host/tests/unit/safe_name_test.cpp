#include "safe_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vaelmoor {
namespace {

struct NameCase {
  std::string input;
  std::string expected;
};

class SafeName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeName, GivesAFileNameStem) { EXPECT_EQ(safeName(GetParam().input), GetParam().expected); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeName,
    ::testing::Values(
        NameCase{"Ysolde Marrow", "Ysolde Marrow"},
        NameCase{"  \t Brannoc \n", "Brannoc"},
        NameCase{"a/b:c", "a_b_c"},
        NameCase{"<>:\"/\\|?*", "_________"},
        NameCase{"tab\there", "tab_here"},
        NameCase{std::string("nul\0byte", 8), "nul_byte"},
        NameCase{"...", "Character"},
        NameCase{"", "Character"},
        NameCase{"   ", "Character"},
        NameCase{". .Ashfall. .", "Ashfall"},
        // Unicode white space is trimmed first; dots and blanks after the replacement.
        NameCase{"\xc2\xa0Wren\xe3\x80\x80", "Wren"},
        NameCase{" ?. Kestrel", "_. Kestrel"},
        // At most 70 characters (code points, not bytes), no second trim.
        NameCase{repeat("a", 75), repeat("a", 70)},
        NameCase{repeat("\xc3\xa9", 75), repeat("\xc3\xa9", 70)},
        NameCase{repeat("b", 69) + " c", repeat("b", 69) + " "},
        // And at most 250 bytes, so that the name with ".json" fits Linux's 255; whole
        // characters only.
        NameCase{repeat("\xf0\x9f\x90\x89", 70), repeat("\xf0\x9f\x90\x89", 62)},
        NameCase{"a" + repeat("\xf0\x9f\x90\x89", 69), "a" + repeat("\xf0\x9f\x90\x89", 62)},
        NameCase{repeat("\xe9\xbe\x8d", 70), repeat("\xe9\xbe\x8d", 70)},
        NameCase{repeat("\xe9\xbe\x8d", 84), repeat("\xe9\xbe\x8d", 70)},
        NameCase{"CON." + repeat("\xf0\x9f\x90\x89", 66), "_CON." + repeat("\xf0\x9f\x90\x89", 61)},
        // Zero-width characters and direction controls, which hide or reorder what a name
        // shows, are replaced like control characters.
        NameCase{"Report\xe2\x80\xaegpj.exe", "Report_gpj.exe"},
        NameCase{"\xe2\x80\x8b", "_"},
        NameCase{"\xe2\x80\x8b\xef\xbb\xbf\xe2\x81\xa0", "___"},
        NameCase{"Ys\xe2\x80\x8dolde", "Ys_olde"},
        NameCase{"\xe2\x81\xa6Wren\xe2\x81\xa9 \xe2\x80\x8f", "_Wren_ _"},
        // Windows device names, whatever the extension and letter case.
        NameCase{" con.txt ", "_con.txt"},
        NameCase{"CON", "_CON"},
        NameCase{"prn.", "_prn"},
        NameCase{"Aux.tar.gz", "_Aux.tar.gz"},
        NameCase{"nul", "_nul"},
        NameCase{"COM1", "_COM1"},
        NameCase{"lpt9.json", "_lpt9.json"},
        NameCase{"LPT9", "_LPT9"},
        NameCase{"COM0", "COM0"},
        NameCase{"COM10", "COM10"},
        NameCase{"COM", "COM"},
        NameCase{"console", "console"},
        NameCase{"Connor", "Connor"},
        // Blanks before an extension do not hide a device name from Windows.
        NameCase{"CON .txt", "_CON .txt"},
        NameCase{"NUL .json", "_NUL .json"},
        NameCase{"aux   .tar", "_aux   .tar"},
        NameCase{"com1 .", "_com1"},
        NameCase{"Lpt3  .x.y", "_Lpt3  .x.y"},
        NameCase{"CONIN$", "_CONIN$"},
        NameCase{"conout$.log", "_conout$.log"},
        NameCase{"COM\xc2\xb9", "_COM\xc2\xb9"},
        NameCase{"lpt\xc2\xb3.txt", "_lpt\xc2\xb3.txt"},
        NameCase{"COM\xc2\xb9\xc2\xb9", "COM\xc2\xb9\xc2\xb9"},
        NameCase{"CON x.txt", "CON x.txt"},
        NameCase{"CONIN", "CONIN"},
        NameCase{"CONOUT$1", "CONOUT$1"}));

}  // namespace
}  // namespace vaelmoor
