/*
 * Runs the service's start-up as a chain of callbacks: dependency check, instance token, fetch,
 * then activation and the update of the listed assets. The manager registers itself as a world
 * service, which is how the waiter finds it. The flag the waiter polls is raised at the end of the
 * chain, so a chain that stops early leaves the waiter to its timeout.
 */
#include "remote_config/firebase_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "sdk/remote_config/remote_config_sdk.h"

namespace fw {

// The first configuration listed under a path stays; a second one with the same path is ignored,
// even if it is a different object.
void FirebaseConfigsManager::AddConfig(const std::string& path, FirebaseConfig* config) {
  if (std::find(m_configsPathes.begin(), m_configsPathes.end(), path) != m_configsPathes.end()) return;
  m_configsPathes.push_back(path);
  m_firebaseConfigs.push_back(config);
}

bool FirebaseConfigsManager::RemoveConfig(const std::string& path) {
  auto it = std::find(m_configsPathes.begin(), m_configsPathes.end(), path);
  if (it == m_configsPathes.end()) return false;
  // The index is taken before the erase, which invalidates the iterator, and is then used to keep
  // the two vectors aligned.
  const auto i = it - m_configsPathes.begin();
  m_configsPathes.erase(it);
  m_firebaseConfigs.erase(m_firebaseConfigs.begin() + i);
  return true;
}

FirebaseManager* FirebaseManager::Instance(World& world) { return world.GetService<FirebaseManager>(); }

void FirebaseManager::Awake() {
  World& w = world();
  if (FirebaseManager* other = Instance(w); other && other != this) {
    // Start and OnDestroy test this flag, so a duplicate neither contacts the service nor clears
    // the first manager's registration.
    duplicate_ = true;
    w.Destroy(&gameObject());  // one per run
    return;
  }
  w.SetService<FirebaseManager>(this);
  w.DontDestroyOnLoad(&gameObject());
  // A registry already assigned to the field takes precedence over the injected one.
  if (!m_firebaseConfigManagers) m_firebaseConfigManagers = services_.configs;
}

void FirebaseManager::Start() {
  if (duplicate_) return;
  if (!services_.sdk) {
    Log::Warning("Could not resolve all Firebase dependencies: no remote configuration service");
    return;
  }
  // The callback holds only a weak reference. Once OnDestroy has reset alive_, the lock fails and
  // the dangling this pointer is never used.
  std::weak_ptr<bool> alive = alive_;
  services_.sdk->CheckAndFixDependenciesAsync([this, alive](sdk::DependencyStatus status) {
    if (alive.lock()) OnDependencies(static_cast<int>(status));
  });
}

void FirebaseManager::OnDependencies(int statusValue) {
  const auto status = static_cast<sdk::DependencyStatus>(statusValue);
  if (status != sdk::DependencyStatus::Available) {
    Log::Warningf("Could not resolve all Firebase dependencies: {}", sdk::DependencyStatusName(status));
    return;
  }
  FirebaseApp = services_.sdk->DefaultAppName();
  // Must be set before the assets are updated, since the mapper does nothing while IsReadyNow is
  // false.
  IsReady = true;
  std::weak_ptr<bool> alive = alive_;
  services_.sdk->RequestInstanceTokenAsync([this, alive](sdk::TaskStatus) {
    // The token itself is not used; whatever the outcome, the values are fetched.
    if (!alive.lock() || !m_needFetch) return;
    services_.sdk->FetchAsync(std::chrono::seconds(0), [this, alive](const sdk::FetchResult& r) {
      if (alive.lock()) OnFetchFinished(r.ok, r.noSource, r.error);
    });
  });
}

// Reached after a failed fetch as well: activation and the asset update run whatever the outcome,
// and only the log line differs.
void FirebaseManager::OnFetchFinished(bool ok, bool noSource, const std::string& error) {
  sdk::IRemoteConfigSdk& sdk = *services_.sdk;
  if (ok)
    Log::Debug("Remote configuration: fetched");
  else if (noSource)
    Log::Debug("Remote configuration: no source is set; the values activated before are used");
  else
    Log::Warningf("Remote configuration: the fetch failed ({}); the values activated before are used", error);
  // Activation comes before the keys are read, so the texts gathered below are those in force
  // after this fetch.
  sdk.ActivateFetched();
  std::map<std::string, std::string> defaults;
  for (const std::string& key : sdk.Keys()) defaults[key] = sdk.GetValue(key).text;
  sdk.SetDefaults(defaults);
  if (defaults.empty())
    // Nothing fetched now or before: no key to apply, and no missing key worth an error.
    Log::Debug("Remote configuration: no remote values; the assets keep their values");
  else if (m_firebaseConfigManagers)
    for (FirebaseConfig* config : m_firebaseConfigManagers->FirebaseConfigs())
      if (config) config->UpdateConfig(*this);
  if (services_.values) services_.values->values = defaults;
  // Set last, so whoever sees it true finds the assets updated and the shared values filled.
  IsFetched = true;
}

std::string FirebaseManager::GetConfig(const std::string& key) const {
  return services_.sdk ? services_.sdk->GetValue(key).text : std::string();
}

// A value whose source is Static counts as unknown, which makes the mapper report the key as
// missing. Without a service no key is known.
bool FirebaseManager::KnowsKey(const std::string& key) const {
  return services_.sdk && services_.sdk->GetValue(key).source != sdk::ValueSource::Static;
}

void FirebaseManager::OnDestroy() {
  alive_.reset();
  if (!duplicate_ && Instance(world()) == this) world().SetService<FirebaseManager>(nullptr);
}

// m_timeout is read here, but the deadline starts at each subscription. A negative timeout becomes
// 0, so the first check already ends the wait.
Observable<Unit> FirebaseWaiter::Create() {
  World* w = &world();
  const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.f, m_timeout)));
  return Observable<Unit>::Create([w, timeout](const Observer<Unit>& o) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Both are shared between the frame check and the disposable. The hook's id exists only after
    // AddFrameHook returns, when the check has already captured its copy of the pointer.
    auto hook = std::make_shared<World::HookId>(0);
    auto done = std::make_shared<bool>(false);
    auto check = [w, o, until, hook, done] {
      if (*done) return;
      // Looked up at every check, so the wait also works if the manager registers after the
      // subscription.
      FirebaseManager* m = FirebaseManager::Instance(*w);
      const bool fetched = m && m->IsFetched.load();
      if (!fetched && std::chrono::steady_clock::now() < until) return;
      if (!fetched) Log::Warning("Remote configuration: the boot goes on with the asset values (no fetch in time)");
      *done = true;
      // The hook is removed and the done flag set before the observer is called, so disposing from
      // inside OnNext finds nothing left to remove.
      if (*hook) w->RemoveFrameHook(*hook);
      *hook = 0;
      o.OnNext(Unit{});
      o.OnCompleted();
    };
    *hook = w->AddFrameHook(FrameSlot::Tools, [check](float) { check(); });
    return Disposable::Create([w, hook, done] {
      *done = true;
      if (*hook) w->RemoveFrameHook(*hook);
      *hook = 0;
    });
  });
}

}  // namespace fw
