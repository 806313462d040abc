// The checks and decoders of request bodies: the save shape, the export request and the
// version answer of a running copy.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "export_request.h"
#include "json_scan.h"
#include "save_check.h"

namespace vaelmoor {
namespace {

// NotAnObject stands for text that is not one well-formed object, which includes broken JSON and
// anything after the closing brace. MissingArrays is for well-formed objects in which "characters"
// or "treasureVault" is absent or is not an array.
struct ShapeCase {
  std::string body;
  SaveShape shape;
};

class CheckSaveBody : public ::testing::TestWithParam<ShapeCase> {};

// Gives the whole body to checkSaveBody in one call; the same table is run through the scanner in
// pieces below.
TEST_P(CheckSaveBody, ClassifiesTheBody) {
  EXPECT_EQ(checkSaveBody(GetParam().body), GetParam().shape) << GetParam().body;
}

// The scanner a streamed body goes through gives the same verdict wherever the pieces are cut.
class SaveScannerPieces : public ::testing::TestWithParam<ShapeCase> {};

// Pieces of one byte split every escape, number and keyword at each possible place, and
// body.size() + 1 hands over the whole text at once. The empty body is not fed at all, so finish()
// must also give a verdict on a scanner that has seen nothing.
TEST_P(SaveScannerPieces, GivesTheSameVerdictForAnyCut) {
  const std::string& body = GetParam().body;
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                            std::size_t{64}, body.size() + 1}) {
    SaveScanner scanner;
    for (std::size_t at = 0; at < body.size(); at += piece) {
      // Once feed returns false the rest is held back, and finish() must still give the verdict of
      // the whole body. The last piece may be shorter, as substr stops at the end of the text.
      if (!scanner.feed(std::string_view(body).substr(at, piece))) break;
    }
    EXPECT_EQ(scanner.finish(), GetParam().shape) << "pieces of " << piece << ": " << body;
  }
}

const ShapeCase kShapeCases[] = {
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]}", SaveShape::Ok},
        ShapeCase{" \n{ \"version\": 2, \"characters\" : [ {\"name\":\"Ysolde\"} ],"
                  " \"treasureVault\":[1], \"savedAt\":\"2025-01-01\" } \n",
                  SaveShape::Ok},
        ShapeCase{"{\"ch\\u0061racters\":[],\"treasureVault\":[]}", SaveShape::Ok},
        ShapeCase{"{\"characters\":[{\"name\":\"\\ud83d broken\"}],\"treasureVault\":[]}",
                  SaveShape::Ok},
        ShapeCase{"[]", SaveShape::NotAnObject},
        ShapeCase{"null", SaveShape::NotAnObject},
        ShapeCase{"\"text\"", SaveShape::NotAnObject},
        ShapeCase{"", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]} x", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]}{}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[,],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[" + std::string(20000, '[') + std::string(20000, ']') +
                      "],\"treasureVault\":[]}",
                  SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"treasureVault\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":[],\"treasureVault\":null}", SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":{},\"treasureVault\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":\"[]\",\"treasureVault\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"Characters\":[],\"treasureVault\":[]}", SaveShape::MissingArrays},
        // Only top-level members count, and a repeated member's last value wins.
        ShapeCase{"{\"x\":{\"characters\":[]},\"treasureVault\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":[],\"treasureVault\":[],\"characters\":null}",
                  SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":null,\"treasureVault\":[],\"characters\":[]}",
                  SaveShape::Ok},
        // Every kind of value, escapes and numbers that a cut can split.
        ShapeCase{"{\"characters\":[{\"n\":-0.5e+3,\"m\":[true,false,null,0,12,1E9]},"
                  "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"],\"treasureVault\":[{}],\"k\":{}}\r\n\t",
                  SaveShape::Ok},
        ShapeCase{"{\"chara\\u0063ters\":[],\"treasure\\u0056ault\":[]}", SaveShape::Ok},
        ShapeCase{"{\"characters\\u0000\":[],\"treasureVault\":[]}", SaveShape::MissingArrays},
        ShapeCase{"{\"characters\":[01],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[1.],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[-],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[1e],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[tru],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[\"\\u12\"],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[\"\\x\"],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[\"a\nb\"],\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[],,\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[]\"treasureVault\":[]}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\" []}", SaveShape::NotAnObject},
        ShapeCase{"{\"characters\":[}", SaveShape::NotAnObject},
        ShapeCase{"{1:[]}", SaveShape::NotAnObject},
        // As deep as allowed, then one level deeper.
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]," "\"x\":" + std::string(9999, '[') +
                      std::string(9999, ']') + "}",
                  SaveShape::Ok},
        ShapeCase{"{\"characters\":[],\"treasureVault\":[]," "\"x\":" + std::string(10000, '[') +
                      std::string(10000, ']') + "}",
                  SaveShape::NotAnObject},
};

INSTANTIATE_TEST_SUITE_P(Cases, CheckSaveBody, ::testing::ValuesIn(kShapeCases));
INSTANTIATE_TEST_SUITE_P(Cases, SaveScannerPieces, ::testing::ValuesIn(kShapeCases));

// This is a test of the first character and not of validity, so a lone "[" passes.
TEST(IsJSONArray, LooksOnlyAtTheFirstCharacterAfterWhiteSpace) {
  EXPECT_TRUE(isJSONArray("[]"));
  EXPECT_TRUE(isJSONArray(" \t\r\n[1, 2]"));
  EXPECT_TRUE(isJSONArray("["));
  EXPECT_FALSE(isJSONArray(""));
  EXPECT_FALSE(isJSONArray("   "));
  EXPECT_FALSE(isJSONArray("null"));
  EXPECT_FALSE(isJSONArray("{}"));
  // The bracket is inside a string; the first character is the quote.
  EXPECT_FALSE(isJSONArray("\"[\""));
}

// std::nullopt means the body must be refused, which differs from an accepted body with no
// members, whose result is a default ExportRequest.
struct ExportCase {
  std::string body;
  std::optional<ExportRequest> expected;
};

// Being in the unnamed namespace, this operator would not be found by googletest's own templates
// through argument-dependent lookup. That is why the test writes the comparison out inside
// EXPECT_TRUE and does not use EXPECT_EQ.
bool operator==(const ExportRequest& a, const ExportRequest& b) {
  return a.kind == b.kind && a.characterName == b.characterName && a.totalLevel == b.totalLevel &&
         a.content == b.content;
}

class DecodeExportRequest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(DecodeExportRequest, DecodesOrRefuses) {
  const auto decoded = decodeExportRequest(GetParam().body);
  // Stops the case when only one side has a value; after it, a decoded result guarantees that the
  // expected one can be dereferenced too.
  ASSERT_EQ(decoded.has_value(), GetParam().expected.has_value()) << GetParam().body;
  if (decoded) {
    // EXPECT_TRUE can only report "false", so the four fields are printed by hand.
    EXPECT_TRUE(*decoded == *GetParam().expected)
        << decoded->kind << "|" << decoded->characterName << "|" << decoded->totalLevel << "|"
        << decoded->content;
  }
}

// Null leaves a field at its default, while a value of the wrong type refuses the whole body. The
// level has to be written as an integer that fits: 1e2 is refused although it equals 100, and so
// is a number of twenty nines. The content is JSON carried inside a string, so "{\"a\":1}" arrives
// with one layer of escapes removed, and a real object in its place is refused. Text after the
// first value is ignored here, whereas the save check refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeExportRequest,
    ::testing::Values(
        ExportCase{"{\"kind\":\"character\",\"characterName\":\"Ysolde\",\"totalLevel\":4,"
                   "\"content\":\"{\\\"a\\\":1}\"}",
                   ExportRequest{"character", "Ysolde", 4, "{\"a\":1}"}},
        // Names match without regard to case; unknown members are skipped.
        ExportCase{"{\"KIND\":\"vault\",\"Content\":\"[]\",\"TotalLevel\":-3,\"extra\":[{}]}",
                   ExportRequest{"vault", "", -3, "[]"}},
        ExportCase{"{}", ExportRequest{}},
        ExportCase{"null", ExportRequest{}},
        ExportCase{"{\"kind\":null,\"totalLevel\":null}", ExportRequest{}},
        ExportCase{"{\"kind\":\"all\",\"kind\":\"vault\"}", ExportRequest{"vault", "", 0, ""}},
        // Only the first value counts; what follows is not read.
        ExportCase{"{\"kind\":\"all\"} trailing {", ExportRequest{"all", "", 0, ""}},
        ExportCase{"{\"characterName\":\"\\ud800x\"}",
                   ExportRequest{"", "\xef\xbf\xbdx", 0, ""}},
        ExportCase{"{\"totalLevel\":1.5}", std::nullopt},
        ExportCase{"{\"totalLevel\":1e2}", std::nullopt},
        ExportCase{"{\"totalLevel\":\"3\"}", std::nullopt},
        ExportCase{"{\"totalLevel\":true}", std::nullopt},
        ExportCase{"{\"totalLevel\":99999999999999999999}", std::nullopt},
        ExportCase{"{\"kind\":5}", std::nullopt},
        ExportCase{"{\"content\":{\"a\":1}}", std::nullopt},
        ExportCase{"[]", std::nullopt},
        ExportCase{"\"character\"", std::nullopt},
        ExportCase{"", std::nullopt},
        ExportCase{"{\"kind\":\"vault\"", std::nullopt},
        ExportCase{"{\"kind\":\"vault\",}", std::nullopt}));

// An empty result is the one sign of failure: a missing member, a number, an array, a page of HTML
// and an empty reply all give "", just as an empty version string does.
TEST(DecodeVersionReply, TakesANonEmptyStringVersionOnly) {
  // The line break at the end must be accepted, since replies built by encodeJson end with one.
  EXPECT_EQ(decodeVersionReply("{\"version\":\"2.9.91\"}\n"), "2.9.91");
  EXPECT_EQ(decodeVersionReply("{\"Version\":\"1.0\",\"other\":[1]}"), "1.0");
  EXPECT_EQ(decodeVersionReply("{\"version\":\"\"}"), "");
  EXPECT_EQ(decodeVersionReply("{\"version\":2}"), "");
  EXPECT_EQ(decodeVersionReply("{}"), "");
  EXPECT_EQ(decodeVersionReply("[\"2.9.91\"]"), "");
  EXPECT_EQ(decodeVersionReply("<html>busy</html>"), "");
  EXPECT_EQ(decodeVersionReply(""), "");
}

}  // namespace
}  // namespace vaelmoor
