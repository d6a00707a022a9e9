#pragma once
// The app-usage analytics SDK, as the game uses it: report an event with its
// parameter dictionary.
#include <filesystem>
#include <string>

#include "engine/json/json.h"
#include "sdk/analytics/jsonl_outbox.h"

namespace fw::sdk {

class IAppMetricaSdk {
 public:
  virtual ~IAppMetricaSdk() = default;
  virtual void ReportEvent(const std::string& name, const Json& parameters) = 0;
};

// Stand-in: every report becomes a line {"event", "parameters"} in
// analytics/appmetrica.jsonl.
class AppMetricaOutbox final : public IAppMetricaSdk {
 public:
  static constexpr const char* kBackend = "appmetrica";
  explicit AppMetricaOutbox(const std::filesystem::path& dataDir)
      : outbox_(OutboxPath(dataDir, kBackend)) {}
  void ReportEvent(const std::string& name, const Json& parameters) override;
  const JsonLinesOutbox& outbox() const { return outbox_; }

 private:
  JsonLinesOutbox outbox_;
};

}  // namespace fw::sdk
