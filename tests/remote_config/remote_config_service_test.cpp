/*
 * Exercises the remote configuration service against a loopback HTTP server, files in a temporary
 * directory and preferences held in memory. Getting a value takes three steps in order: FetchAsync
 * starts the transfer, Tick hands its answer to the callback, and ActivateFetched makes the
 * fetched values the ones GetValue returns. Activated values are also written to the preferences
 * the service was given, from which a later service starts. Tests that only need the answer go
 * through FetchNow, which does the ticking for them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/prefs/memory_preferences.h"
#include "sdk/remote_config/remote_config_sdk.h"
#include "support/remote_support.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

using sdk::FetchResult;
using sdk::RemoteConfigOptions;
using sdk::RemoteConfigService;
using test::LoopbackServer;

// Ticks the service like the frame loop does until the fetch has answered.
FetchResult FetchNow(RemoteConfigService& service, std::chrono::seconds limit = std::chrono::seconds(20)) {
  // Stays empty until the callback runs, so a fetch that answered with a failure can be told from
  // one that did not answer.
  std::optional<FetchResult> result;
  service.FetchAsync(std::chrono::seconds(0), [&](const FetchResult& r) { result = r; });
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!result && std::chrono::steady_clock::now() < until) {
    service.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so need a
  // void function. After a silent fetch the caller gets a default FetchResult.
  EXPECT_TRUE(result.has_value()) << "the fetch never answered";
  return result.value_or(FetchResult{});
}

TEST(RemoteConfigServiceTest, FetchesOverHttpActivatesAndKeepsTheValuesForAnOfflineStart) {
  // One value is a JSON string, one a number and one an array, so the text checks below cover both
  // the plain and the converted form.
  LoopbackServer server(R"({"ads_inter_interval": "45", "wheel_spin_count": 2, "config_levels": [{"level_number": 1}]})");
  // Declared outside the block so that it outlives the first service; it is the one thing the
  // offline service shares with it.
  MemoryPreferences prefs;
  {
    RemoteConfigService service(RemoteConfigOptions{server.url(), 5.0}, &prefs);
    EXPECT_EQ(service.GetValue("ads_inter_interval").text, "");
    const FetchResult r = FetchNow(service);
    ASSERT_TRUE(r.ok) << r.error;
    // Fetched is not active yet.
    EXPECT_EQ(service.GetValue("ads_inter_interval").source, sdk::ValueSource::Static);
    EXPECT_TRUE(service.ActivateFetched());
    EXPECT_FALSE(service.ActivateFetched());  // nothing new
    EXPECT_EQ(service.GetValue("ads_inter_interval").text, "45");
    // Values that are not texts come as compact JSON.
    EXPECT_EQ(service.GetValue("wheel_spin_count").text, "2");
    // The served body has a space after the colon and this text has none: the value is written out
    // anew, not cut from the body.
    EXPECT_EQ(service.GetValue("config_levels").text, R"([{"level_number":1}])");
    // Sorted by name, not in the order served: wheel_spin_count comes before config_levels in the
    // body.
    EXPECT_EQ(service.Keys(), (std::vector<std::string>{"ads_inter_interval", "config_levels", "wheel_spin_count"}));
    // The server sent no group_id, so the default is what answers for it.
    service.SetDefaults({{"group_id", "b"}});
    EXPECT_EQ(service.GetValue("group_id").source, sdk::ValueSource::Default);
    // Activating twice, reading and setting defaults cost no further request.
    EXPECT_EQ(server.requests(), 1);
  }
  // The next start has no network: the last activated values stay in use.
  RemoteConfigService offline(RemoteConfigOptions{"http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) +
                                                      "/config.json",
                                                  2.0},
                              &prefs);
  // Read before any fetch, so the 45 can only have come from the preferences when the service was
  // made.
  EXPECT_EQ(offline.GetValue("ads_inter_interval").text, "45");
  const FetchResult r = FetchNow(offline);
  EXPECT_FALSE(r.ok);
  // A failed fetch leaves nothing to activate, and the 45 from the earlier run survives it.
  EXPECT_FALSE(offline.ActivateFetched());
  EXPECT_EQ(offline.GetValue("ads_inter_interval").text, "45");
}

TEST(RemoteConfigServiceTest, AFinishedTransferReachesTheCallerOnlyThroughTickOnTheCallersThread) {
  LoopbackServer server(R"({"a": "1"})");
  // With null preferences the service still fetches and activates; the values are just not kept
  // for another start.
  RemoteConfigService service(RemoteConfigOptions{server.url(), 5.0}, nullptr);
  std::optional<std::thread::id> calledOn;
  service.FetchAsync(std::chrono::seconds(0), [&](const FetchResult&) { calledOn = std::this_thread::get_id(); });
  // Wait for the transfer itself; without a Tick nothing is delivered or activated.
  for (int i = 0; i < 2000 && server.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The server counts a request before the client necessarily has the whole answer; the extra 100
  // ms lets the transfer finish, so that only the Tick is lacking.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(calledOn.has_value());
  EXPECT_FALSE(service.ActivateFetched());
  for (int i = 0; i < 2000 && !calledOn; ++i) {
    service.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(calledOn.has_value());
  EXPECT_EQ(*calledOn, std::this_thread::get_id());
  EXPECT_TRUE(service.ActivateFetched());
  EXPECT_EQ(service.GetValue("a").text, "1");
}

TEST(RemoteConfigServiceTest, FailuresNameTheSourceAndChangeNothing) {
  LoopbackServer server;
  test::TempDir dir;
  const std::string file = (dir.path() / "remote.json").string();
  std::ofstream(file) << R"({"rate_us_show_after": "6"})";
  const std::string notJson = (dir.path() / "broken.json").string();
  std::ofstream(notJson) << R"({"rate_us_show_after": )";
  // The error is a fragment looked for inside the message, since directory and port differ from
  // run to run. Body and status matter only to the rows that use the server's URL.
  struct Case {
    std::string source;
    std::string body;
    int status;
    std::string error;  // empty: succeeds
  };
  // Each server failure has one cause: "{}" with 404 is a valid object and fails by its status
  // alone, while "[1, 2]" with 200 arrives properly and fails by its type.
  const std::vector<Case> cases = {
      {file, "", 200, ""},
      {notJson, "", 200, "broken.json:1:"},
      {(dir.path() / "absent.json").string(), "", 200, "absent.json: cannot be read"},
      {server.url(), R"({"a": "1"})", 200, ""},
      {server.url(), "{}", 404, "HTTP status 404"},
      {server.url(), "[1, 2]", 200, "an array, not an object"},
      {"ftp://127.0.0.1/x.json", "", 200, "only files and http:// or https:// URLs"},
      {"", "", 200, "no remote configuration source is set"},
  };
  for (const Case& c : cases) {
    server.Serve(c.body, c.status);
    // Fresh for each case, so a key left by an earlier one cannot blur the check that a failure
    // stores nothing.
    MemoryPreferences prefs;
    RemoteConfigService service(RemoteConfigOptions{c.source, 5.0}, &prefs);
    const FetchResult r = FetchNow(service);
    EXPECT_EQ(r.ok, c.error.empty()) << c.source << ": " << r.error;
    if (!c.error.empty()) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      EXPECT_FALSE(service.ActivateFetched());
      EXPECT_FALSE(prefs.HasKey(RemoteConfigService::kActivatedKey));
    }
  }
}

TEST(RemoteConfigServiceTest, ASlowServerIsGivenUpAtTheTimeout) {
  LoopbackServer server(R"({"a": "1"})");
  // Five times the 0.3 s timeout, yet far below the 20 s FetchNow waits, so a service that ignored
  // its timeout would be seen to succeed.
  server.Delay(std::chrono::milliseconds(1500));
  RemoteConfigService service(RemoteConfigOptions{server.url(), 0.3}, nullptr);
  // Without the timeout the answer would come, late but whole.
  const FetchResult r = FetchNow(service);
  EXPECT_FALSE(r.ok);
  // The transfer's own read timeout or the service's deadline, whichever ends it.
  EXPECT_NE(r.error.find(server.url()), std::string::npos) << r.error;
  EXPECT_FALSE(service.ActivateFetched());
}

TEST(RemoteConfigServiceTest, UnreadableKeptValuesAreSetAsideNotLost) {
  MemoryPreferences prefs;
  prefs.SetString(RemoteConfigService::kActivatedKey, "[not an object");
  // No source is set and nothing is fetched: the kept text is read, and found unusable, as the
  // service is made.
  RemoteConfigService service(RemoteConfigOptions{}, &prefs);
  EXPECT_TRUE(service.Keys().empty());
  EXPECT_EQ(prefs.GetString(std::string(RemoteConfigService::kActivatedKey) + ".unreadable", ""), "[not an object");
}

}  // namespace
}  // namespace fw
