/*
 * Pins down which texts count as exactly one JSON value, how a string token is decoded, and how
 * quickly a save of nearly 32 MiB is checked. Tables of cases feed isValid and scanString, while
 * generated texts cover nesting and size. The two functions treat bad Unicode differently: isValid
 * lets lone surrogate escapes and stray bytes pass, and scanString writes U+FFFD for them.
 */
#include "json_scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "save_check.h"

namespace vaelmoor::json {
namespace {

struct ValidityCase {
  std::string text;
  bool valid;
};

class IsValid : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(IsValid, AcceptsExactlyOneJsonValue) {
  EXPECT_EQ(isValid(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValid,
    ::testing::Values(
        ValidityCase{"0", true}, ValidityCase{"-0.5e+3", true}, ValidityCase{"12E-2", true},
        ValidityCase{" \t\r\n true \n", true}, ValidityCase{"null", true},
        ValidityCase{"\"\"", true}, ValidityCase{"[]", true}, ValidityCase{"{}", true},
        ValidityCase{"[ 1 , [ ] , { } ]", true},
        ValidityCase{"{\"a\":[1,{\"b\":null}],\"c\":\"d\"}", true},
        ValidityCase{"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"", true},
        // What JSON.stringify emits for a broken emoji: lone surrogates.
        ValidityCase{"\"\\ud800\"", true}, ValidityCase{"\"x\\udc00\\ud83d\"", true},
        // Bytes inside strings are not checked as UTF-8.
        ValidityCase{"\"\xff\xfe\"", true},
        ValidityCase{"", false}, ValidityCase{"   ", false}, ValidityCase{"01", false},
        ValidityCase{"1.", false}, ValidityCase{".5", false}, ValidityCase{"-", false},
        ValidityCase{"1e", false}, ValidityCase{"+1", false}, ValidityCase{"NaN", false},
        ValidityCase{"[1,]", false}, ValidityCase{"[,1]", false}, ValidityCase{"[1 2]", false},
        ValidityCase{"{\"a\":1,}", false}, ValidityCase{"{\"a\"}", false},
        ValidityCase{"{\"a\" 1}", false}, ValidityCase{"{1:2}", false},
        ValidityCase{"{'a':1}", false}, ValidityCase{"[", false}, ValidityCase{"]", false},
        ValidityCase{"[}", false}, ValidityCase{"{]", false}, ValidityCase{"{\"a\":1}}", false},
        ValidityCase{"1 2", false}, ValidityCase{"tru", false}, ValidityCase{"nulll", false},
        ValidityCase{"\"abc", false}, ValidityCase{"\"a\x01\"", false},
        ValidityCase{"\"\\q\"", false}, ValidityCase{"\"\\u12\"", false},
        ValidityCase{"\"\\u12g4\"", false}, ValidityCase{std::string("\"a\0b\"", 5), false}));

TEST(IsValid, BoundsTheNestingDepthWithoutRecursing) {
  // The argument is the exact depth: nested(3) gives [[[]]].
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_TRUE(isValid(nested(kMaxDepth)));
  EXPECT_FALSE(isValid(nested(kMaxDepth + 1)));
  // Far deeper than any stack would allow if the scanner recursed.
  EXPECT_FALSE(isValid(nested(5'000'000)));
  // Nothing is ever closed here, so even without a depth limit the text would be incomplete.
  EXPECT_FALSE(isValid(std::string(5'000'000, '[')));
  std::string objects;
  // Objects must count towards the depth just as arrays do; each round opens one more inside the
  // value of "a".
  for (int i = 0; i < 200'000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(isValid(objects + "1" + std::string(200'000, '}')));
}

// The texts leave out surrogate escapes because the two sides differ there on purpose: nlohmann
// refuses a lone one, isValid accepts it.
TEST(IsValid, AgreesWithAStrictParserOnTextWithoutSurrogateEscapes) {
  for (const char* text : {"[1,2,{\"a\":\"b\"}]", "{\"k\":[true,false,null,-1.5e3]}", "[1,]",
                           "{\"a\":01}", "\"\\u0041\"", "[\"\\u00zz\"]", " {} ", "{} {}"}) {
    EXPECT_EQ(isValid(text), nlohmann::json::accept(text)) << text;
  }
}

struct DecodeCase {
  std::string token;
  std::string decoded;
};

class ScanString : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ScanString, DecodesEscapesAndReplacesWhatIsNotUnicode) {
  std::string out;
  // The scan starts at the opening quote, index 0, and returns the index just past the closing
  // one, so a fully read token gives its own length. A wrong result ends the case before the
  // output is compared.
  ASSERT_EQ(scanString(GetParam().token, 0, &out), GetParam().token.size());
  EXPECT_EQ(out, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanString,
    ::testing::Values(
        DecodeCase{"\"plain\"", "plain"}, DecodeCase{"\"a\\\"b\\\\c\\/d\"", "a\"b\\c/d"},
        DecodeCase{"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"}, DecodeCase{"\"\\u00e9\"", "\xc3\xa9"},
        DecodeCase{"\"\\u20AC\"", "\xe2\x82\xac"},
        DecodeCase{"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
        DecodeCase{"\"\\ud800\"", "\xef\xbf\xbd"},
        DecodeCase{"\"\\ud800\\u0041\"", "\xef\xbf\xbd" "A"},
        DecodeCase{"\"\\udc00\"", "\xef\xbf\xbd"},
        DecodeCase{"\"\\ud800\\ud800\\udc00\"", "\xef\xbf\xbd\xf0\x90\x80\x80"},
        DecodeCase{"\"\xc3\xa9\"", "\xc3\xa9"}, DecodeCase{"\"\xff\"", "\xef\xbf\xbd"},
        DecodeCase{"\"\xe2\x82\"", "\xef\xbf\xbd\xef\xbf\xbd"},
        DecodeCase{"\"\xc0\xaf\"", "\xef\xbf\xbd\xef\xbf\xbd"},        // overlong '/'
        DecodeCase{"\"\xed\xa0\x80\"", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}));  // surrogate

TEST(CheckSaveBody, AcceptsThirtyTwoMebibytesOfPlainDataQuickly) {
  std::string character =
      "{\"id\":\"char_1700000000000_ab12\",\"name\":\"Brannoc Ashvale \\ud83d\",\"level\":7,"
      "\"skills\":[{\"name\":\"Shield Wall\",\"type\":\"Rest\",\"exhausted\":false}],"
      "\"notes\":\"Keeps a ledger of every debt owed to the Thornwood guild.\"},";
  // The 64 bytes held back leave room for the closing text added below, which is 46 bytes long, so
  // the finished body stays under 32 MiB.
  std::string body = "{\"version\":2,\"characters\":[";
  while (body.size() + character.size() < (32u << 20) - 64) body += character;
  // Each copy ends in a comma, and the last one would make the array invalid.
  body.pop_back();
  body += "],\"treasureVault\":[],\"activeCharacterId\":null}";
  ASSERT_LE(body.size(), 32u << 20);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(checkSaveBody(body), SaveShape::Ok);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(1));
  // Stores the time taken in the test report, so that a slowdown shows before the one-second bound
  // is hit.
  RecordProperty("milliseconds", static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

}  // namespace
}  // namespace vaelmoor::json
