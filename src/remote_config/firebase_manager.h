#pragma once
// The remote configuration at start: the registry of configuration assets
// (FirebaseConfigsManager), the component that runs the service's start-up
// sequence and updates the assets (FirebaseManager), and the boot wait for it
// (FirebaseWaiter).
//
// Threads: the service's transfer runs on its worker; its callbacks, the
// activation, every asset update and the waiter's check run on the main
// thread (the composition root ticks the service once a frame). IsReady and IsFetched
// are atomic, as tools may read them from other threads.
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/unit.h"
#include "frame/loading/loading.h"
#include "remote_config/config_mapper.h"
#include "remote_config/remote_config_values.h"

namespace fw {

namespace sdk {
class IRemoteConfigSdk;
}

class FirebaseConfigsManager {
 public:
  // Index-aligned: the asset path of each listed configuration.
  std::vector<std::string> m_configsPathes;
  std::vector<FirebaseConfig*> m_firebaseConfigs;

  // Appends both unless the path is listed already.
  void AddConfig(const std::string& path, FirebaseConfig* config);
  // Removes the entry of the path; false when it was not listed.
  bool RemoveConfig(const std::string& path);
  const std::vector<FirebaseConfig*>& FirebaseConfigs() const { return m_firebaseConfigs; }
};

// What the composition root hands the manager before it wakes.
struct FirebaseServices {
  sdk::IRemoteConfigSdk* sdk = nullptr;
  FirebaseConfigsManager* configs = nullptr;
  // Filled with every known key's text once the assets are updated (the
  // keys read directly, such as "group_id").
  RemoteConfigValues* values = nullptr;
};

class FirebaseManager : public Component, public IRemoteValues {
  FW_COMPONENT(FirebaseManager)
 public:
  static constexpr const char* FirebaseGroupId = "group_id";

  static FirebaseManager* Instance(World& world);

  void Inject(const FirebaseServices& services) { services_ = services; }

  bool m_needFetch = true;
  FirebaseConfigsManager* m_firebaseConfigManagers = nullptr;
  std::string FirebaseApp;  // the service's default application, once ready
  std::atomic<bool> IsReady{false};
  std::atomic<bool> IsFetched{false};

  // The service's text for `key` (empty for a key it does not know).
  std::string GetConfig(const std::string& key) const;

  // IRemoteValues
  bool IsReadyNow() const override { return IsReady.load(); }
  std::string GetConfigText(const std::string& key) const override { return GetConfig(key); }
  bool KnowsKey(const std::string& key) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDependencies(int status);
  void OnFetchFinished(bool ok, bool noSource, const std::string& error);

  FirebaseServices services_;
  bool duplicate_ = false;
  // Callbacks of the service check this before touching the component.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FirebaseWaiter : public Waiting {
  FW_COMPONENT(FirebaseWaiter)
 public:
  float m_timeout = 5.f;  // seconds of real time

  // Signals once when the world's FirebaseManager has fetched, or when
  // m_timeout seconds have passed; checked once a frame on the main thread.
  Observable<Unit> Create() override;
};

}  // namespace fw
