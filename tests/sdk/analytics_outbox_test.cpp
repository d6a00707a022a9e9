/*
 * Checks the files in which the analytics back ends record their events, one JSON object per line
 * and one file per back end. Each test works in its own temporary folder, sends events through the
 * SDK interfaces and reads the files back from disk. Besides the normal path it covers a second
 * run on the same folder, text that is not valid UTF-8 and a folder that cannot be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "sdk/analytics/analytics_outboxes.h"
#include "support/temp_dir.h"

namespace fw::sdk {
namespace {

// Parses every line on its own. A bad line is a non-fatal failure and still adds an entry, so the
// size equals the number of lines; a file that cannot be opened gives an empty list.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> out;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    JsonParseResult r = ParseJson(line, file.string());
    EXPECT_TRUE(r.ok()) << r.error;
    out.push_back(r.value);
  }
  return out;
}

TEST(AnalyticsOutboxTest, EachBackEndAppendsOneFlushedLinePerEvent) {
  test::TempDir dir;
  const Json params = {{"level_number", "1"}, {"secs_in_game", 3}};
  {
    // The inner scope destroys these outboxes before the second set opens the same files.
    AnalyticsOutboxes sdks(dir.path());
    sdks.appMetrica.ReportEvent("level_start", params);
    sdks.firebase.LogEvent("day_1_session", {{"a", "1"}, {"b", "2"}});
    sdks.facebook.LogAppEvent("level_start", 0.f, params);
    sdks.appsFlyer.TrackRichEvent("day_1_session", {{"a", "1"}});
    // Readable while the stand-ins still run: nothing waits in a buffer.
    const auto metrica = ReadLines(dir.path() / "analytics/appmetrica.jsonl");
    ASSERT_EQ(metrica.size(), 1u);
    // The back ends shape the same kind of data differently: here the parameters stay an object,
    // Firebase gets a list of name and value pairs, and AppsFlyer puts them under "values".
    EXPECT_EQ(metrica[0], (Json{{"event", "level_start"}, {"parameters", params}}));
    EXPECT_EQ(ReadLines(dir.path() / "analytics/firebase.jsonl").at(0)["parameters"],
              Json::parse(R"([{"name":"a","value":"1"},{"name":"b","value":"2"}])"));
    EXPECT_EQ(ReadLines(dir.path() / "analytics/facebook.jsonl").at(0)["valueToSum"], 0.0);
    EXPECT_EQ(ReadLines(dir.path() / "analytics/appsflyer.jsonl").at(0)["values"],
              (Json{{"a", "1"}}));
  }
  // The next run appends.
  AnalyticsOutboxes again(dir.path());
  // Null parameters must still give a line, and a count of 2 shows that the earlier line was kept.
  again.appMetrica.ReportEvent("level_completed", nullptr);
  const auto metrica = ReadLines(dir.path() / "analytics/appmetrica.jsonl");
  ASSERT_EQ(metrica.size(), 2u);
  EXPECT_EQ(metrica[1]["event"], "level_completed");
}

TEST(AnalyticsOutboxTest, AttributionKeysStayOutOfTheOutboxAndMalformedTextIsSafe) {
  test::TempDir dir;
  AppsFlyerOutbox sdk(dir.path());
  sdk.SetAppsFlyerKey("SECRET-KEY");
  sdk.SetAppId("com.example.app");
  // The key is handed over a second time here, so both ways in are covered by the search below.
  sdk.InitSdk("SECRET-KEY", IAppsFlyerSdk::kCallbackObjectName);
  EXPECT_TRUE(sdk.started());
  // A lone 0xff and a cut-off 0xc3 sequence are invalid UTF-8. The name must come back with the
  // replacement character U+FFFD, whose bytes are EF BF BD, and the line must still parse.
  sdk.TrackRichEvent("bad\xff", {{"k", "v\xc3"}});
  // The raw file is searched rather than parsed fields, so the key would be found wherever it was
  // written.
  std::ifstream in(dir.path() / "analytics/appsflyer.jsonl", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
  EXPECT_EQ(text.find("com.example"), std::string::npos);
  EXPECT_EQ(ReadLines(dir.path() / "analytics/appsflyer.jsonl").at(0)["event"], "bad\xef\xbf\xbd");
}

TEST(AnalyticsOutboxTest, AnOutboxThatCannotBeOpenedIsReportedOnce) {
  test::TempDir dir;
  // A plain file takes the name of the folder, so the folder cannot be made and opening the outbox
  // fails.
  dir.Write("analytics", "a file where the folder should be");
  LogCapture log;
  AppMetricaOutbox sdk(dir.path());
  sdk.ReportEvent("a", Json::object());
  // The second event meets the same closed outbox and must not add another error.
  sdk.ReportEvent("b", Json::object());
  EXPECT_FALSE(sdk.outbox().ok());
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("appmetrica.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace fw::sdk
