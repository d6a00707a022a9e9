#pragma once
// The social network's SDK, as the game uses it: initialisation, app
// activation and app events.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/json/json.h"
#include "sdk/analytics/jsonl_outbox.h"

namespace fw::sdk {

class IFacebookSdk {
 public:
  virtual ~IFacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInitComplete` runs on the main thread once the SDK is ready.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, float valueToSum, const Json& parameters) = 0;
};

// Stand-in: ready at once; every app event becomes a line {"event",
// "valueToSum", "parameters"} in analytics/facebook.jsonl.
class FacebookOutbox final : public IFacebookSdk {
 public:
  static constexpr const char* kBackend = "facebook";
  explicit FacebookOutbox(const std::filesystem::path& dataDir)
      : outbox_(OutboxPath(dataDir, kBackend)) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override { ++activations_; }
  void LogAppEvent(const std::string& name, float valueToSum, const Json& parameters) override;

  int activations() const { return activations_; }
  const JsonLinesOutbox& outbox() const { return outbox_; }

 private:
  JsonLinesOutbox outbox_;
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace fw::sdk
