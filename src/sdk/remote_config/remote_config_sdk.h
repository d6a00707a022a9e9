#pragma once
// The remote configuration service, behind the operations the game relies
// on: check its platform dependencies, the default application object, an
// instance token, fetch, activate, values by key as text, the known keys and
// defaults.
//
// The stand-in fetches one JSON object of key -> value from a local file or
// an http:// or https:// URL. Only the transfer runs on a worker thread: it
// touches nothing but its own result slot. Every callback is delivered by
// Tick(), which the owner calls on the main thread once a frame, so the
// fetched values reach game state on the main thread only. Activated values
// are kept in the preferences: a start without network uses the last ones.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fw {
class IPreferences;
}

namespace fw::sdk {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

enum class TaskStatus { Completed, Faulted, Canceled };

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
  std::string text;  // empty for a key the service does not know
  ValueSource source = ValueSource::Static;
};

struct FetchResult {
  bool ok = false;
  std::string error;  // why the fetch failed; names the source
  bool noSource = false;  // failed because no source is set: nothing was asked
};

class IRemoteConfigSdk {
 public:
  virtual ~IRemoteConfigSdk() = default;
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // The default application object's name; empty until the dependencies are available.
  virtual std::string DefaultAppName() const = 0;
  virtual void RequestInstanceTokenAsync(std::function<void(TaskStatus)> done) = 0;
  // Values cached for less than `cacheLifetime` are not fetched again; zero
  // always asks the source.
  virtual void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void(const FetchResult&)> done) = 0;
  // Makes the last fetched values the active ones; false when nothing new was fetched.
  virtual bool ActivateFetched() = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  // Every key with an active or a default value, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Delivers the callbacks of finished tasks on the calling thread.
  virtual void Tick() = 0;
};

struct RemoteConfigOptions {
  // A file path or an http:// / https:// URL; empty: every fetch fails at once.
  std::string source;
  double timeoutSeconds = 5.0;
  // What the dependency check reports (a device without the service's
  // platform parts reports one of the unavailable states).
  DependencyStatus dependencies = DependencyStatus::Available;
};

class RemoteConfigService final : public IRemoteConfigSdk {
 public:
  // The preference under which the activated values are kept (a JSON object of texts).
  static constexpr const char* kActivatedKey = "remote_config_activated";

  // `prefs` may be null (nothing kept between runs); it is used on the main thread only.
  RemoteConfigService(RemoteConfigOptions options, IPreferences* prefs);
  ~RemoteConfigService() override;
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  std::string DefaultAppName() const override;
  void RequestInstanceTokenAsync(std::function<void(TaskStatus)> done) override;
  void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void(const FetchResult&)> done) override;
  bool ActivateFetched() override;
  ConfigValue GetValue(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  void SetDefaults(const std::map<std::string, std::string>& defaults) override;
  void Tick() override;

  // True while a fetch is on its way.
  bool fetching() const { return fetch_ != nullptr; }

  // Reads the source and parses it into key -> text (strings as they stand,
  // other values as compact JSON). Blocking; this is what the worker runs.
  static FetchResult ReadSource(const std::string& source, double timeoutSeconds,
                                std::map<std::string, std::string>* values);

 private:
  struct FetchTask {
    std::mutex mutex;
    bool done = false;
    FetchResult result;
    std::map<std::string, std::string> values;
  };

  void FinishFetch(const FetchResult& result, std::map<std::string, std::string> values);

  RemoteConfigOptions options_;
  IPreferences* prefs_;
  bool available_ = false;
  std::vector<std::function<void()>> ready_;  // callbacks due at the next Tick
  std::shared_ptr<FetchTask> fetch_;
  std::thread worker_;
  std::chrono::steady_clock::time_point deadline_{};
  std::function<void(const FetchResult&)> fetchDone_;
  std::optional<std::map<std::string, std::string>> fetched_;  // waiting for ActivateFetched
  std::chrono::steady_clock::time_point fetchedAt_{};
  bool everFetched_ = false;
  std::map<std::string, std::string> active_;
  std::map<std::string, std::string> defaults_;
  std::vector<std::thread> finished_;  // workers past their deadline, joined at the end
};

}  // namespace fw::sdk
