/*
 * Checks the engine's JSON layer from text to typed fields: strict parsing with located errors,
 * writing in a fixed text form, conversion between dates and ticks, and reading members into C++
 * variables. Parsing and writing are tested against each other by round trips as well as against
 * exact texts, so a change in number or string formatting shows up in both. Tables of input and
 * expected output carry most cases. The field reader tests share one error list among nested
 * readers, which is how a failure deep in a document ends up with its full path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/json/json.h"
#include "engine/json/json_reader.h"
#include "engine/json/json_time.h"
#include "engine/json/json_writer.h"
#include "support/read_file.h"

namespace fw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::ReadFile;

// Starts from an empty string on each call because AppendJsonDouble adds to the text it is given.
std::string Double(double value) {
  std::string out;
  AppendJsonDouble(value, out);
  return out;
}

// Writing an accepted value and reading the text back must give the same value.
void ExpectRoundTrip(const Json& value, const std::string& name) {
  // Both layouts are read back, so a fault in either one is caught. The fatal check inside only
  // returns from this helper, and the calling test goes on.
  for (bool indented : {true, false}) {
    auto reread = ParseJson(WriteJson(value, indented), name);
    ASSERT_TRUE(reread.ok()) << name << ": " << reread.error;
    EXPECT_EQ(reread.value, value) << name;
  }
}

// --- Parsing ---------------------------------------------------------------

TEST(JsonParseTest, PublicSuite) {
  // In this suite the first letter of a file name gives the expected outcome: y must be accepted,
  // n must be rejected, and i is left to the implementation.
  const fs::path dir = FW_TESTDATA_DIR "/json-test-suite/test_parsing";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  // Implementation-defined cases that the engine's strict UTF-8 rule decides.
  const std::set<std::string> must_reject = {"i_string_UTF-8_invalid_sequence.json",
                                             "i_string_invalid_utf-8.json",
                                             "i_string_iso_latin_1.json",
                                             "i_string_lone_utf8_continuation_byte.json",
                                             "i_string_not_in_unicode_range.json",
                                             "i_string_overlong_sequence_2_bytes.json",
                                             "i_string_overlong_sequence_6_bytes.json",
                                             "i_string_truncated-utf-8.json",
                                             "i_string_UTF8_surrogate_U+D800.json",
                                             "i_string_UTF-16LE_with_BOM.json",
                                             "i_string_utf16BE_no_BOM.json",
                                             "i_string_utf16LE_no_BOM.json"};
  // The other i files are in neither set, so either outcome passes for them. If such a file is
  // accepted, the round trip at the end of the loop still applies.
  const std::set<std::string> must_accept = {"i_structure_500_nested_arrays.json",
                                             "i_structure_UTF-8_BOM_empty_object.json"};
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    auto result = ParseJson(ReadFile(entry.path()), name);
    if (name[0] == 'y' || must_accept.count(name)) {
      ASSERT_TRUE(result.ok()) << result.error;
    } else if (name[0] == 'n' || must_reject.count(name)) {
      ASSERT_FALSE(result.ok());
      // A failure must read as name, line, column and cause, and leave a null value. The name is
      // cut off before the pattern match, so characters in it cannot be taken as part of the
      // pattern.
      EXPECT_THAT(result.error, StartsWith(name + ":"));
      EXPECT_THAT(result.error.substr(name.size()), MatchesRegex(":[0-9]+:[0-9]+: .+"));
      EXPECT_TRUE(result.value.is_null());
    }
    if (result.ok()) ExpectRoundTrip(result.value, name);
  }
}

TEST(JsonParseTest, ErrorsNameSourceLineColumnAndCause) {
  struct Case {
    // Held as std::string because two cases contain a NUL byte. They are built with an explicit
    // length of 7, since a plain literal would be cut off at the NUL.
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\n  \"a\": 1,\n}",
       "levels.json:3:1: syntax error while parsing object key - unexpected '}'; expected "
       "string literal"},
      {"[1, 2",
       "levels.json:1:6: syntax error while parsing array - unexpected end of input; "
       "expected ']'"},
      {"",
       "levels.json:1:1: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"[1e400]", "levels.json:1:6: number overflow parsing '1e400'"},
      // Columns count characters, not bytes.
      {"{\"é\":\n  x}",
       "levels.json:2:3: syntax error while parsing value - invalid literal; "
       "last read: '\"é\":<U+000A>  x'"},
      {"[\"é\", x]",
       "levels.json:1:7: syntax error while parsing value - invalid literal; "
       "last read: '\"é\", x'"},
      // The library reads a NUL byte as the end of the input; it is neither.
      {std::string("[1]\0[2]", 7), "levels.json:1:4: unexpected NUL byte; expected end of input"},
      {std::string("[1,\0 2]", 7), "levels.json:1:4: syntax error - unexpected NUL byte"},
      // Raw input quoted in a message stays printable.
      {"\"\xff\"",
       "levels.json:1:2: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"\\xFF'"},
  };
  // The whole message is compared, so a change in the JSON library's wording also fails here.
  // Counting characters matters for the row with "é" before the x: the x is the 7th character but
  // the 8th byte.
  for (const auto& c : cases) {
    EXPECT_EQ(ParseJson(c.text, "levels.json").error, c.error) << c.text;
  }
}

TEST(JsonParseTest, RejectsWhatStrictJsonForbids) {
  const char* cases[] = {"// note\n{}", "{} /* note */", "[NaN]",      "[Infinity]",
                         "[-Infinity]", "{} x",          "[1] [2]",    "[1,]",
                         "{'a': 1}",    "[01]",          "\xEF\xBB{}", "[\"\xC0\xAF\"]"};
  for (const char* text : cases) {
    auto result = ParseJson(text, "t");
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_THAT(result.error, StartsWith("t:1:")) << text;
  }
}

TEST(JsonParseTest, SkipsLeadingByteOrderMark) {
  auto result = ParseJson("\xEF\xBB\xBF{\"a\": [1]}", "t");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.value, Json::parse(R"({"a": [1]})"));
  // The byte order mark takes up no column: the opening brace is column 1 and the wrong bracket
  // column 2.
  EXPECT_EQ(ParseJson("\xEF\xBB\xBF{]", "t").error.substr(0, 6), "t:1:2:");
}

TEST(JsonParseTest, NestingLimit) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(ParseJson(nested(kJsonMaxDepth), "t").ok());
  // Column 513 is the first bracket beyond the limit, so the parser has to stop as it opens that
  // level and not after reading the whole input.
  EXPECT_EQ(ParseJson(nested(kJsonMaxDepth + 1), "t").error,
            "t:1:513: nesting deeper than 512 levels");
  // Deep input of the other kind, and far deeper than any stack would survive.
  std::string objects = "{\"a\":\n";
  for (int i = 0; i < 200000; ++i) objects += "{\"a\":[";
  EXPECT_EQ(ParseJson(objects, "t").error, "t:2:1536: nesting deeper than 512 levels");
}

TEST(JsonParseTest, DuplicateMemberKeepsFirstPlaceAndLastValue) {
  auto small = ParseJson(R"({"a": 1, "b": 2, "a": 3})", "t");
  ASSERT_TRUE(small.ok());
  // The value 3 comes from the second "a", but the member stays ahead of "b", where the first "a"
  // stood.
  EXPECT_EQ(WriteJson(small.value, false), R"({"a":3,"b":2})");

  // Past the size where members are indexed by hash.
  std::string text = "{";
  for (int i = 0; i < 100; ++i)
    text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  // Two of these names exist already and only "last" is new, so the object ends up with 100 + 1
  // members.
  text += "\"k7\": \"again\", \"k99\": null, \"last\": true}";
  auto large = ParseJson(text, "t");
  ASSERT_TRUE(large.ok()) << large.error;
  ASSERT_EQ(large.value.size(), 101u);
  EXPECT_EQ(large.value["k7"], "again");
  EXPECT_TRUE(large.value["k99"].is_null());
  EXPECT_EQ(large.value.begin().key(), "k0");
  // "k99" was repeated after its first appearance but must not move to the end, so the last member
  // is the one that is really new.
  EXPECT_EQ(std::prev(large.value.end()).key(), "last");
}

TEST(JsonParseTest, File) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("fw_json_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path good = dir / "levels.json";
  const fs::path bad = dir / "broken.json";
  // The stream is a temporary that is destroyed at the end of the statement, so the text is
  // flushed and the file closed before it is parsed.
  std::ofstream(good) << "{\"levels\": [1, 2]}";
  std::ofstream(bad) << "{\n\"levels\": [1, 2}";

  auto ok = ParseJsonFile(good);
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.value["levels"].size(), 2u);
  EXPECT_THAT(ParseJsonFile(bad).error, StartsWith(bad.string() + ":2:16: "));
  EXPECT_EQ(ParseJsonFile(dir / "missing.json").error,
            (dir / "missing.json").string() + ": cannot open: No such file or directory");
  // Opening a directory can succeed on some systems and fail only on reading, so this case has a
  // message of its own.
  EXPECT_EQ(ParseJsonFile(dir).error, dir.string() + ": cannot read: is a directory");
  fs::remove_all(dir);
}

// --- Writing ---------------------------------------------------------------

TEST(JsonWriteTest, GoldenRecord) {
  Json record;
  record["$type"] = "Model.Item.Currency.CoinsCurrency, tolmar-meta";
  record["Items"] = Json::array({Json{{"Id", "Coins"}, {"Value", 1500.0}}, Json::array()});
  record["Empty"] = Json::object();
  record["Doubles"] = {1.0, 0.5, 1234567.25, 1e-7};
  // The last number is the largest 64-bit unsigned value. It does not fit a signed integer, so the
  // cast keeps it from becoming a double.
  record["Ints"] = {0, -3, 42, std::uint64_t{18446744073709551615u}};
  record["Flags"] = {true, false, nullptr};
  record["Text"] = "Grüße, 世界 🎉";
  record["Escapes"] = "q\" b\\ /\b\f\n\r\t\x01\x1f\x7f\u2028";
  record["Nested"]["Deeper"]["List"] = Json::array({Json::object()});

  // The expected text is split in the middle because escapes are not processed in a raw literal,
  // so the 0x7F byte has to come from an ordinary one. Adjacent literals are joined by the
  // compiler.
  const std::string golden = R"({
  "$type": "Model.Item.Currency.CoinsCurrency, tolmar-meta",
  "Items": [
    {
      "Id": "Coins",
      "Value": 1500.0
    },
    []
  ],
  "Empty": {},
  "Doubles": [
    1.0,
    0.5,
    1234567.25,
    1E-07
  ],
  "Ints": [
    0,
    -3,
    42,
    18446744073709551615
  ],
  "Flags": [
    true,
    false,
    null
  ],
  "Text": "Grüße, 世界 🎉",
  "Escapes": "q\" b\\ /\b\f\n\r\t\u0001\u001f)"
                             "\x7f"
                             R"(\u2028",
  "Nested": {
    "Deeper": {
      "List": [
        {}
      ]
    }
  }
})";
  EXPECT_EQ(WriteJson(record), golden);
  EXPECT_EQ(WriteJson(record["Items"], false), R"([{"Id":"Coins","Value":1500.0},[]])");
  EXPECT_EQ(WriteJson(Json::object()), "{}");
  EXPECT_EQ(WriteJson(Json::array()), "[]");
}

TEST(JsonWriteTest, OrderedRecordRoundTrip) {
  Json record;
  // The names are deliberately not in alphabetical order, so a container that sorted its members
  // would fail the key check below.
  record["Zeta"] = 1;
  record["Alpha"] = Json{{"Value", 2.5}, {"HasValue", true}};
  record["Mid"] = Json::array({"b", "a"});
  record["EndTime"] = std::int64_t{638500000000000000};
  const std::string text = WriteJson(record);
  auto parsed = ParseJson(text, "t");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.value, record);
  std::vector<std::string> keys;
  for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it) keys.push_back(it.key());
  EXPECT_THAT(keys, ElementsAre("Zeta", "Alpha", "Mid", "EndTime"));
  EXPECT_TRUE(parsed.value["Alpha"]["Value"].is_number_float());
  EXPECT_TRUE(parsed.value["EndTime"].is_number_integer());
  // Writing the parsed value again must give the same text, which also confirms that the
  // difference between integers and doubles survived.
  EXPECT_EQ(WriteJson(parsed.value), text);
}

TEST(JsonWriteTest, DoublesAsDotNetWritesThem) {
  struct Case {
    double value;
    const char* text;
  };
  // The rows around each switch of notation belong together: 0.0001 stays plain while 0.00001
  // becomes 1E-05, and 1e14 stays plain while 1e15 becomes 1E+15. Size alone does not decide, as
  // 1234567890123456.0 is larger than 1e15 and still plain. Whole numbers keep a ".0", and values
  // that JSON cannot express are written as quoted strings.
  const Case cases[] = {
      {1.0, "1.0"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1500.0, "1500.0"},
      {1234567.25, "1234567.25"},
      {0.30000000000000004, "0.30000000000000004"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-5, "1.5E-05"},
      {1e-7, "1E-07"},
      {1e14, "100000000000000.0"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1234567890123456.0"},
      {12345678901234567.0, "12345678901234568.0"},
      {123456789012345678.0, "1.2345678901234568E+17"},
      {1e21, "1E+21"},
      {-1e100, "-1E+100"},
      {1.7976931348623157e308, "1.7976931348623157E+308"},
      {5e-324, "5E-324"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {std::nan(""), "\"NaN\""},
      {HUGE_VAL, "\"Infinity\""},
      {-HUGE_VAL, "\"-Infinity\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Double(c.value), c.text) << c.text;

  // Widening 0.1f to double directly would print as 0.10000000149011612. JsonFloat yields the
  // double whose shortest text is that of the float.
  EXPECT_EQ(Double(JsonFloat(0.1f)), "0.1");
  EXPECT_EQ(Double(JsonFloat(1.0f / 3.0f)), "0.33333334");
  EXPECT_EQ(Double(JsonFloat(3.4028235e38f)), "3.4028235E+38");
}

TEST(JsonWriteTest, DoublesReadBackExactly) {
  // The seed is fixed, and the standard defines this generator's output, so a failure can be
  // repeated with the same values.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns spread over the whole range of exponents, which random values from an
    // interval would not do. Patterns that form an infinity or NaN are skipped, as they are
    // written as strings.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = Double(value);
    auto parsed = ParseJson(text, "t");
    ASSERT_TRUE(parsed.ok()) << text;
    // A value without a fraction must still come back as a double, which is why the writer adds
    // ".0" or an exponent.
    ASSERT_TRUE(parsed.value.is_number_float()) << text;
    ASSERT_EQ(parsed.value.get<double>(), value) << text;
  }
}

TEST(JsonWriteTest, StringsAreAlwaysValidJson) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Ill-formed input gets one U+FFFD (EF BF BD) per bad byte: one for FF, two for C0 AF, three for
  // the encoded surrogate ED A0 80 and two for the sequence cut off at the end.
  const Case cases[] = {
      {"\xC2\x85|\xE2\x80\xA9", R"("\u0085|\u2029")"},
      {"\xC2\x80 \xC2\xA0", "\"\xC2\x80 \xC2\xA0\""},  // other C1 characters stay as they are
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"bad \xFF \xC0\xAF \xED\xA0\x80 \xE2\x82",
       "\"bad \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD "
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
       "\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteJson(Json(c.in)), c.out);
    // The same string is used as a member name and as a value, so the escaping of names is covered
    // too.
    EXPECT_TRUE(ParseJson(WriteJson(Json{{c.in, c.in}}), "t").ok());
  }
  // Binary data is written as Base64 text. Four bytes fill one group of three and leave one over,
  // hence the two padding signs.
  EXPECT_EQ(WriteJson(Json::binary({'M', 'a', 'n', 'y'})), R"("TWFueQ==")");
}

TEST(JsonWriteTest, DeepValueBuiltInCode) {
  Json deep = Json::array();
  // Each round wraps the previous value in one more array. Moving it avoids copying the whole
  // nested value again every time.
  for (int i = 0; i < 100000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  const std::string text = WriteJson(deep, false);
  // The innermost array and 100000 wrappers make 100001 pairs of brackets. The text is not parsed
  // back, because it is far deeper than the parser's limit.
  EXPECT_EQ(text.size(), 2u * 100001u);
  EXPECT_EQ(text.substr(0, 3), "[[[");
}

// --- Time ------------------------------------------------------------------

TickTime Tick(std::int64_t ticks) { return *FromTicks(ticks); }

TEST(JsonTimeTest, Format) {
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  // A tick is 100 ns, counted from the start of year 1. The fraction has up to seven digits and
  // loses its trailing zeros, so 1230000 ticks past the second give .123, and a whole second has
  // no fraction at all.
  const Case cases[] = {
      {0, "0001-01-01T00:00:00Z"},
      {kUnixEpochTicks, "1970-01-01T00:00:00Z"},
      {638501636961234567, "2024-05-01T12:34:56.1234567Z"},
      {638501636961230000, "2024-05-01T12:34:56.123Z"},
      {638501636960000001, "2024-05-01T12:34:56.0000001Z"},
      {638501636965000000, "2024-05-01T12:34:56.5Z"},
      {638501636960000000, "2024-05-01T12:34:56Z"},
      {630873792000000000, "2000-02-29T00:00:00Z"},
      {kMaxTicks, "9999-12-31T23:59:59.9999999Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIsoUtc(Tick(c.ticks)), c.text);
    // The same row is used in reverse, so formatting and parsing have to agree at both ends of the
    // range.
    EXPECT_EQ(ParseIsoDate(c.text), Tick(c.ticks)) << c.text;
  }
  EXPECT_EQ(FormatIsoUnspecified(Tick(0)), "0001-01-01T00:00:00");
  // The clock's own time points, before 1970 too.
  EXPECT_EQ(FormatIsoUtc(std::chrono::system_clock::time_point(-1ns)),
            "1969-12-31T23:59:59.9999999Z");
  // Times finer than a tick are rounded down: 123456789 ns keeps 1234567 ticks and drops 89 ns.
  // For the instant 1 ns before 1970 this gives the last tick of 1969 and not 1970 itself.
  EXPECT_EQ(FormatIsoUtc(std::chrono::system_clock::time_point(1714566896'123456789ns)),
            "2024-05-01T12:34:56.1234567Z");
  // Beyond what a record can hold: the nearest end of the range.
  EXPECT_EQ(FormatIsoUtc(TickTime(TickDuration(INT64_MAX))), "9999-12-31T23:59:59.9999999Z");
  EXPECT_EQ(FormatIsoUtc(TickTime(TickDuration(INT64_MIN))), "0001-01-01T00:00:00Z");
}

TEST(JsonTimeTest, ParseZonesAndRejects) {
  const TickTime noon = Tick(638501616000000000);  // 2024-05-01T12:00:00Z
  struct Case {
    const char* text;
    // An empty optional means that the text must be rejected.
    std::optional<TickTime> time;
  };
  // The offset is subtracted to get UTC: 15:00 at +03:00 and 06:30 at -05:30 are both 12:00, and
  // 02:00 the next day at +14:00 is noon the day before. A valid local time can therefore still
  // fail, if the subtraction leaves the years 1 to 9999.
  const Case cases[] = {
      {"2024-05-01T12:00:00", noon},
      {"2024-05-01T12:00:00z", noon},
      {"2024-05-01T15:00:00+03:00", noon},
      {"2024-05-01T15:00:00+0300", noon},
      {"2024-05-01T15:00:00+03", noon},
      {"2024-05-01T06:30:00-05:30", noon},
      {"2024-05-02T02:00:00.0+14:00", noon},
      {"0001-01-01T00:00:00+00:00", Tick(0)},
      {"0001-01-01T00:00:00+00:01", std::nullopt},  // before year 1 in UTC
      {"9999-12-31T23:59:59-00:01", std::nullopt},  // after 9999 in UTC
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt},
      {"0000-01-01T00:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T12:60:00Z", std::nullopt},
      {"2024-05-01T12:00:60Z", std::nullopt},
      {"2024-05-01T12:00:00.12345678Z", std::nullopt},
      {"2024-05-01T12:00:00.Z", std::nullopt},
      {"2024-05-01T12:00:00+3:00", std::nullopt},
      {"2024-05-01T12:00:00+03:", std::nullopt},
      {"2024-05-01T12:00:00+24:00", std::nullopt},
      {"2024-05-01T12:00:00Z ", std::nullopt},
      {"2024-05-01 12:00:00Z", std::nullopt},
      {"2024-05-01", std::nullopt},
      {"+2024-05-01T12:00:00Z", std::nullopt},
      {"２０２４-05-01T12:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIsoDate(c.text), c.time) << c.text;
}

TEST(JsonTimeTest, Ticks) {
  EXPECT_EQ(ToTicks(Tick(0)), 0);
  EXPECT_EQ(ToTicks(std::chrono::system_clock::time_point{}), 621355968000000000);
  EXPECT_EQ(ToTicks(std::chrono::system_clock::time_point(1714566896'123456789ns)),
            638501636961234567);
  EXPECT_EQ(FromTicks(621355968000000000), TickTime{});
  // FromTicks takes ticks since year 1, while a TickTime counts from 1970, so the two differ by
  // kUnixEpochTicks.
  EXPECT_EQ(FromTicks(kMaxTicks)->time_since_epoch().count(), kMaxTicks - kUnixEpochTicks);
  EXPECT_EQ(FromTicks(-1), std::nullopt);
  EXPECT_EQ(FromTicks(kMaxTicks + 1), std::nullopt);
  // Here a time outside the range gives no result, whereas FormatIsoUtc above falls back to the
  // nearest end of it.
  EXPECT_EQ(ToTicks(TickTime(TickDuration(INT64_MAX))), std::nullopt);
  EXPECT_EQ(ToTicks(TickTime(TickDuration(INT64_MIN))), std::nullopt);

  // Only instants within the clock's own range convert back.
  EXPECT_EQ(ToSystemTime(Tick(kUnixEpochTicks + 15)),
            std::chrono::system_clock::time_point(1500ns));
  // Year 1 is out of reach for a system clock that counts nanoseconds in 64 bits, which covers
  // about 292 years on either side of 1970.
  EXPECT_EQ(ToSystemTime(Tick(0)), std::nullopt);

  // TimeSpan ticks.
  EXPECT_EQ(ToTicks(90min), 54000000000);
  EXPECT_EQ(ToTicks(-1500ns), -15);
  EXPECT_EQ(ToTicks(std::chrono::duration<double>(0.25)), 2500000);
  // An hour is 36 billion ticks, so this many hours cannot fit 64 bits. The conversion has to
  // notice that before multiplying, because signed overflow is undefined.
  EXPECT_EQ(ToTicks(std::chrono::hours(INT64_MAX / 1000)), std::nullopt);
  EXPECT_EQ(ToTicks(std::chrono::duration<double>(1e300)), std::nullopt);
  EXPECT_EQ(ToTicks(std::chrono::duration<double>(std::nan(""))), std::nullopt);
  EXPECT_EQ(FromTimeSpanTicks(54000000000), 90min);
}

// --- Field reader ----------------------------------------------------------

TEST(JsonFieldReaderTest, ReadsTypedMembersAndKeepsDefaults) {
  auto parsed = ParseJson(R"({
    "name": "Wires", "count": 3, "big": 5000000000, "ratio": 2, "scale": 0.1,
    "nan": "NaN", "on": true, "at": "2024-05-01T15:00:00+03:00", "ids": [1, 2, 3],
    "grid": [[1], [2, 3]], "missingNull": null, "level": {"bombs": [{"time": 30.5}]}
  })",
                          "t");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  JsonErrors errors;
  JsonFieldReader root(parsed.value, errors);
  std::string name;
  // The 7 stands for a default set by the caller: an absent or null optional member must leave it
  // alone and report no error.
  int count = 0, untouched = 7;
  std::int64_t big = 0;
  double ratio = 0, nan = 0;
  float scale = 0;
  bool on = false;
  TickTime at;
  std::vector<int> ids;
  std::vector<std::vector<int>> grid;
  EXPECT_TRUE(root.Required("name", name));
  EXPECT_TRUE(root.Required("count", count));
  EXPECT_TRUE(root.Required("big", big));
  // The document has the integer 2 here, which is accepted for a double. The reverse, 1.5 for an
  // int, is refused in the next test.
  EXPECT_TRUE(root.Required("ratio", ratio));
  EXPECT_TRUE(root.Required("scale", scale));
  // The string "NaN" is accepted for a double, matching the way the writer puts that value into
  // text.
  EXPECT_TRUE(root.Optional("nan", nan));
  EXPECT_TRUE(root.Optional("on", on));
  EXPECT_TRUE(root.Required("at", at));
  EXPECT_TRUE(root.Required("ids", ids));
  EXPECT_TRUE(root.Required("grid", grid));
  EXPECT_FALSE(root.Optional("absent", untouched));
  EXPECT_FALSE(root.Optional("missingNull", untouched));
  EXPECT_EQ(root.Optional<std::string>("absent"), std::nullopt);

  // Both calls return something that can be empty, so the chain relies on "level" being an object
  // in this document.
  auto bombs = root.RequiredObject("level")->RequiredArray("bombs");
  ASSERT_TRUE(bombs);
  auto elements = bombs->Elements();
  ASSERT_EQ(elements.size(), 1u);
  // This form returns an optional in place of filling a variable, which suits values that have no
  // default.
  EXPECT_EQ(elements[0].Required<double>("time"), 30.5);

  EXPECT_TRUE(errors.empty()) << errors.Joined();
  EXPECT_EQ(name, "Wires");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(big, 5000000000);
  EXPECT_EQ(ratio, 2.0);
  EXPECT_EQ(scale, 0.1f);
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_TRUE(on);
  EXPECT_EQ(at, ParseIsoDate("2024-05-01T12:00:00Z"));
  EXPECT_THAT(ids, ElementsAre(1, 2, 3));
  EXPECT_EQ(grid, (std::vector<std::vector<int>>{{1}, {2, 3}}));
  EXPECT_EQ(untouched, 7);
}

TEST(JsonFieldReaderTest, ErrorsNameThePath) {
  auto parsed = ParseJson(R"({
    "levels": [{}, {}, {}, {"bombs": [{"time": "soon", "count": 1.5, "big": 3000000000,
                                       "huge": 1e39, "at": "yesterday", "ids": [1, "x", 3]}]}],
    "odd.name": [true], "list": {}, "text": 4
  })",
                          "t");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  JsonErrors errors;
  JsonFieldReader root(parsed.value, errors);
  auto levels = root.RequiredArray("levels")->Elements();
  ASSERT_EQ(levels.size(), 4u);
  // Takes its own copy of the reader, since the vector it comes from is a temporary. It still
  // reports into the shared error list, with its full path.
  auto bomb = levels[3].RequiredArray("bombs")->Elements().at(0);

  // The variables start with recognisable values so that the checks at the end can prove that a
  // failed read wrote nothing.
  double time = 9;
  int count = 9;
  float huge = 9;
  TickTime at{};
  std::vector<int> ids = {9};
  std::string text = "keep";
  EXPECT_FALSE(bomb.Required("time", time));
  EXPECT_FALSE(bomb.Required("count", count));
  // 3000000000 is a valid integer but above 2147483647, the largest 32-bit one, so the message
  // speaks of range and not of type.
  EXPECT_FALSE(bomb.Required<int>("big"));
  EXPECT_FALSE(bomb.Required("huge", huge));
  EXPECT_FALSE(bomb.Required("at", at));
  // Optional covers only absence and null. A member that is present but has the wrong type is
  // still an error.
  EXPECT_FALSE(bomb.Optional("ids", ids));
  EXPECT_FALSE(bomb.Required<bool>("fuse"));
  EXPECT_FALSE(levels[0].RequiredObject("bombs"));
  EXPECT_FALSE(root.Required<std::vector<int>>("odd.name"));
  EXPECT_FALSE(root.OptionalArray("list"));
  EXPECT_FALSE(root.Optional("text", text));
  bomb.Error("must have a colour");

  // A reader can start in the middle of a document. The third argument is then the path its
  // messages begin with, and without it, as in the reader after this one, they say "(root)".
  JsonFieldReader not_object(parsed.value["levels"], errors, "levels");
  EXPECT_FALSE(not_object.Optional<int>("a"));
  EXPECT_FALSE(not_object.Optional<int>("b"));  // the container is reported once

  JsonFieldReader root_array(parsed.value["text"], errors);
  EXPECT_TRUE(root_array.Elements().empty());

  // Messages stay in the order of the calls above. A name that contains a dot is put in brackets
  // and quotes, so that "odd.name" cannot be read as a member "name" inside "odd".
  EXPECT_THAT(
      errors.messages(),
      ElementsAre("levels[3].bombs[0].time: expected a number, got a string",
                  "levels[3].bombs[0].count: expected an integer, got 1.5",
                  "levels[3].bombs[0].big: integer 3000000000 is out of range for a "
                  "32-bit integer",
                  "levels[3].bombs[0].huge: number 1E+39 is out of range for a float",
                  "levels[3].bombs[0].at: expected an ISO 8601 date, got \"yesterday\"",
                  "levels[3].bombs[0].ids[1]: expected an integer, got a string",
                  "levels[3].bombs[0].fuse: required member is missing",
                  "levels[0].bombs: required member is missing",
                  "['odd.name'][0]: expected an integer, got a boolean",
                  "list: expected an array, got an object", "text: expected a string, got a number",
                  "levels[3].bombs[0]: must have a colour",
                  "levels: expected an object, got an array",
                  "(root): expected an array, got a number"));
  // Nothing that failed was overwritten.
  EXPECT_EQ(time, 9);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(huge, 9);
  EXPECT_EQ(at, TickTime{});
  // The first element was valid, yet the vector still holds the old 9, so elements are stored only
  // once the whole array has been read.
  EXPECT_THAT(ids, ElementsAre(9));
  EXPECT_EQ(text, "keep");
}

}  // namespace
}  // namespace fw
