#include "frame/loading/loading.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

void InitAppCommand::Execute() {
  // The caller owns the command while it runs; capturing ourselves here would
  // make a cycle with sequence_ that outlives the run.
  sequence_ = _macroCommandsFactory ? _macroCommandsFactory->Create(MacroCommandType::Sequence) : nullptr;
  if (!sequence_) {
    OnCompleted(false);
    return;
  }
  if (_loadUserCommandFactory) sequence_->Add(_loadUserCommandFactory());
  for (const SceneLoadingSettings& s : _scenes) sequence_->Add(_loadSceneCommandFactory.Create(s));
  sequence_->AddCompleted([this](ICommand&, bool result) {
    auto self = shared_from_this();  // a listener may drop the last owner
    OnCompleted(result);
  });
  sequence_->Execute();
}

void LoadingMeta::Run() {
  last_ = factory_.Create(m_scenes);
  running_.push_back(last_);
  InitAppCommand* raw = last_.get();
  // The result is not awaited: the game goes on with what loaded.
  last_->AddCompleted([this, raw](ICommand&, bool) {
    std::erase_if(running_, [raw](const std::shared_ptr<InitAppCommand>& c) { return c.get() == raw; });
  });
  std::shared_ptr<InitAppCommand> keep = last_;  // it may report, and leave running_, at once
  keep->Execute();
}

LoadingController* LoadingController::Instance(World& world) { return world.GetService<LoadingController>(); }

void LoadingController::Start() {
  World& w = world();
  w.time().vSyncCount = 0;
  w.time().targetFrameRate = 60;
  if (LoadingController* other = Instance(w); other && other != this) {
    w.Destroy(&gameObject());  // one per run
    return;
  }
  w.SetService<LoadingController>(this);
  w.DontDestroyOnLoad(&gameObject());
  std::vector<Observable<Unit>> waits;
  for (Waiting* waiter : m_waiters)
    if (waiter) waits.push_back(waiter->Create());
  waiting_ = Observable<Unit>::WhenAll(waits).Subscribe([this](Unit) { RunLoaders(); });
}

void LoadingController::RunLoaders() {
  if (loadersStarted_) return;
  loadersStarted_ = true;
  for (Loading* loader : m_loaders)
    if (loader) loader->Load(true);
  if (m_camera) m_camera->SetActive(false);
}

bool LoadingController::LoadModule(const std::string& loaderName) {
  Loading* found = nullptr;
  int count = 0;
  for (Loading* l : m_loaders)
    if (l && l->Name() == loaderName) {
      found = l;
      ++count;
    }
  if (count != 1) {
    Log::Errorf("LoadModule: {} loaders named '{}'", count, loaderName);
    return false;
  }
  found->Run();
  return true;
}

void LoadingController::OnDestroy() {
  waiting_.Dispose();
  if (Instance(world()) == this) world().SetService<LoadingController>(nullptr);
}

void Loader::Start() {
  Invoke([this] { world().LoadScene(sceneName, LoadSceneMode::Single); }, delay);
}

}  // namespace fw
