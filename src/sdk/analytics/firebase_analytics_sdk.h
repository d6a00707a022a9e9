#pragma once
// The mobile-measurement analytics SDK, as the game uses it: log an event
// with a list of (name, text) parameters.
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/analytics/jsonl_outbox.h"

namespace fw::sdk {

struct FirebaseParameter {
  std::string name;
  std::string value;
  bool operator==(const FirebaseParameter&) const = default;
};

class IFirebaseAnalyticsSdk {
 public:
  virtual ~IFirebaseAnalyticsSdk() = default;
  virtual void LogEvent(const std::string& name,
                        const std::vector<FirebaseParameter>& parameters) = 0;
};

// Stand-in: every event becomes a line {"event", "parameters": [{"name",
// "value"}, ...]} in analytics/firebase.jsonl.
class FirebaseAnalyticsOutbox final : public IFirebaseAnalyticsSdk {
 public:
  static constexpr const char* kBackend = "firebase";
  explicit FirebaseAnalyticsOutbox(const std::filesystem::path& dataDir)
      : outbox_(OutboxPath(dataDir, kBackend)) {}
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
  const JsonLinesOutbox& outbox() const { return outbox_; }

 private:
  JsonLinesOutbox outbox_;
};

}  // namespace fw::sdk
