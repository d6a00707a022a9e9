/*
 * Loads the album's scenes through a command sequence, hands the album's components their services
 * by type, and swaps modules and the ad banner as the player enters and leaves the album.
 * LoadingAlbum starts an InitAlbumCommand and holds it until its completion callback runs; it
 * needs its factory from AlbumInstaller first, or the command reports failure. The entry button
 * polls canOpen in Update, while AlbumView follows the show and hide events of its
 * ModuleRegistrar.
 */
#include "album/album_module.h"

#include "ads/ad_manager.h"
#include "album/album_ui_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui_button.h"
#include "frame/modules_controller.h"

namespace fw {

void InitAlbumCommand::Execute() {
  sequence_ = factory_.macroCommandsFactory ? factory_.macroCommandsFactory->Create(MacroCommandType::Sequence)
                                            : nullptr;
  if (!sequence_ || !factory_.loadSceneCommandFactory.world) {
    OnCompleted(false);
    return;
  }
  for (const SceneLoadingSettings& s : scenes_) sequence_->Add(factory_.loadSceneCommandFactory.Create(s));
  sequence_->AddCompleted([this](ICommand&, bool result) {
    // OnCompleted reaches the handler in LoadingAlbum::Run, which erases its shared pointer to
    // this command; self keeps the command, and the sequence it owns, alive until the call
    // returns.
    auto self = shared_from_this();
    OnCompleted(result);
  });
  sequence_->Execute();
}

void LoadingAlbum::Run() {
  std::shared_ptr<InitAlbumCommand> command = factory_.Create(m_scenes);
  // Stored before Execute, because a command without a macro factory or a world completes inside
  // that call, and the handler must already find the entry it erases.
  running_.push_back(command);
  InitAlbumCommand* raw = command.get();
  command->AddCompleted([this, raw](ICommand&, bool result) {
    if (!result) Log::Error("LoadingAlbum: the album's scenes did not load");
    std::erase_if(running_, [raw](const std::shared_ptr<InitAlbumCommand>& c) { return c.get() == raw; });
  });
  command->Execute();
}

void AlbumInstaller::Inject(Component& c) const {
  if (auto* loading = dynamic_cast<LoadingAlbum*>(&c))
    loading->Initialize(initAlbumCommandFactory);
  else if (auto* view = dynamic_cast<AlbumView*>(&c))
    view->Initialize(services);
  else if (auto* ui = dynamic_cast<AlbumUIManager*>(&c))
    ui->Initialize(services);
}

void AlbumEntryButton::Awake() {
  if (!button) button = gameObject().GetComponent<UiButton>();
  if (button) button->onClick.Replace(clickToken_, [this] { Open(); });
}

void AlbumEntryButton::Update() {
  const bool show = !canOpen || canOpen();
  if (show == shown_) return;
  shown_ = show;
  GameObject* shownPart = face ? face : &gameObject();
  if (shownPart != &gameObject()) shownPart->SetActive(show);
  if (button) button->interactable = show;
}

void AlbumEntryButton::Open() {
  if (canOpen && !canOpen()) return;
  ModulesController* modules = world().GetService<ModulesController>();
  // Both modules are looked up before either is touched, so a missing one leaves the current
  // screen up.
  if (!modules || !modules->GetModule("Album") || !modules->GetModule(m_hideModule)) return;
  modules->HideModule(m_hideModule);
  modules->ShowModule("Album");
}

void AlbumView::Initialize(const AlbumServices& services) {
  services_ = services;
  if (!m_moduleRegistrar) return;
  registrar_ = m_moduleRegistrar->ref<ModuleRegistrar>();
  m_moduleRegistrar->OnModuleInitedEvent.Replace(initedToken_, [] {});
  m_moduleRegistrar->OnModuleShowEvent.Replace(shownToken_, [this] { OnModuleShow(); });
  m_moduleRegistrar->OnModuleHideEvent.Replace(hiddenToken_, [this] { OnModuleHide(); });
}

void AlbumView::Start() {
  if (services_.signals) equipSubscription_ = services_.signals->Subscribe<EquipItemSignal>([](const EquipItemSignal&) {});
}

void AlbumView::OnDestroy() {
  equipSubscription_.Dispose();
  if (ModuleRegistrar* r = registrar_.get()) {
    r->OnModuleInitedEvent.Remove(initedToken_);
    r->OnModuleShowEvent.Remove(shownToken_);
    r->OnModuleHideEvent.Remove(hiddenToken_);
  }
}

void AlbumView::OnModuleShow() {
  AdManager* ads = AdManager::Instance(world());
  if (!ads) return;
  // Read before HideBanner, since OnModuleHide goes by whether a banner was up at this moment.
  bannerWasShown_ = ads->activeBanner();
  ads->HideBanner();
}

void AlbumView::OnModuleHide() {
  // The banner comes back where it was shown before: the album's hide at load
  // and a return to a bomb must not put a banner over the game.
  if (AdManager* ads = AdManager::Instance(world()); ads && bannerWasShown_) ads->ShowBanner();
  // Cleared so that a second hide with no show in between does not raise the banner again.
  bannerWasShown_ = false;
}

}  // namespace fw
