#pragma once
// The attribution SDK, as the game uses it: developer key, application id,
// start-up with the name of the object that receives its callbacks, and
// rich events with text values.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "sdk/analytics/jsonl_outbox.h"

namespace fw::sdk {

// Event values in the order they were given.
using StringPairs = std::vector<std::pair<std::string, std::string>>;

class IAppsFlyerSdk {
 public:
  // The object name the SDK's own callback component expects.
  static constexpr const char* kCallbackObjectName = "AppsFlyerObject";

  virtual ~IAppsFlyerSdk() = default;
  virtual void SetAppsFlyerKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  virtual void InitSdk(const std::string& devKey, const std::string& callbackObjectName) = 0;
  virtual void TrackRichEvent(const std::string& name, const StringPairs& values) = 0;
};

// Stand-in: keeps the key and id in memory only (they never reach a file or a
// log); every rich event becomes a line {"event", "values"} in
// analytics/appsflyer.jsonl.
class AppsFlyerOutbox final : public IAppsFlyerSdk {
 public:
  static constexpr const char* kBackend = "appsflyer";
  explicit AppsFlyerOutbox(const std::filesystem::path& dataDir)
      : outbox_(OutboxPath(dataDir, kBackend)) {}
  void SetAppsFlyerKey(const std::string& devKey) override { devKey_ = devKey; }
  void SetAppId(const std::string& appId) override { appId_ = appId; }
  void InitSdk(const std::string& devKey, const std::string& callbackObjectName) override;
  void TrackRichEvent(const std::string& name, const StringPairs& values) override;

  bool started() const { return started_; }
  const std::string& callbackObjectName() const { return callbackObject_; }
  const JsonLinesOutbox& outbox() const { return outbox_; }

 private:
  JsonLinesOutbox outbox_;
  std::string devKey_, appId_, callbackObject_;
  bool started_ = false;
};

}  // namespace fw::sdk
