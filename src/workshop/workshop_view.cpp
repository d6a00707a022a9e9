/*
 * Shows the workshop screen: it draws the three upgrade buttons, swaps scenery, brings in
 * characters and moves the cameras on entry and exit. Initialize must come before Start, which
 * collects the tagged scenery spots and hooks up the buttons, ads and coins. A press goes through
 * WorkshopUpgrades, and the view then plays the effects, sends the event, hands out a character,
 * saves and redraws. Camera moves copy a pose into the transition camera, enable it and wait for
 * the blender, after which a routine settles the cameras or switches the modules.
 * UpdatingEnvironment is the single spot whose model follows a room or cash machine level.
 */
#include "workshop/workshop_view.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/log/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "meta/ui/notification_panel_view.h"
#include "workshop/character_view.h"
#include "workshop/navigation.h"

namespace fw {

namespace {

// Marks scenery spots in Start. Children of a spot with the same tag survive ClearItem.
constexpr const char* kAnchorTag = "AnchorItem";

void SetActive(Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// Rebuilds a layout and the layout of its parent at once.
void RebuildWithParent(GameObject* o) {
  if (!o) return;
  if (auto* g = o->GetComponent<LayoutGroup>()) g->Rebuild();
  if (Transform* p = o->transform().parent())
    if (auto* g = p->gameObject().GetComponent<LayoutGroup>()) g->Rebuild();
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would find a match without
// end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

// ---- scenery spots ----------------------------------------------------------

void UpdatingEnvironment::Spawn(const std::string& model) {
  // On either failure the spot keeps no new model; both callers clear it first, so it then stays
  // empty and PlayEffect does nothing.
  AssetLibrary* assets = world().GetService<AssetLibrary>();
  if (!assets) {
    Log::Errorf("UpdatingEnvironment '{}': no asset library to build '{}'", gameObject().name(), model);
    return;
  }
  std::string error;
  GameObject* made = assets->Instantiate(world(), model, &transform(), &error);
  if (!made) {
    Log::Errorf("UpdatingEnvironment '{}': scenery '{}' cannot be built: {}", gameObject().name(), model, error);
    return;
  }
  m_environmentObject = made->ref();
}

// Returns one line per fault, and an empty list when the rows are usable. Levels 1, 4, 4 give a
// fault for row 2, since equal levels do not rise.
std::vector<std::string> UpdatingEnvironment::CheckData(const AssetLibrary& assets) const {
  std::vector<std::string> faults;
  const auto& rows = m_configItem.levelItems;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string at = "m_configItem.levelItems[" + std::to_string(i) + "]";
    if (i > 0 && rows[i].m_level <= rows[i - 1].m_level)
      faults.push_back(at + ".m_level: " + std::to_string(rows[i].m_level) + " does not rise above the row before (" +
                       std::to_string(rows[i - 1].m_level) + ")");
    if (!assets.HasTemplate(rows[i].m_model))
      faults.push_back(at + ".m_model: there is no template '" + rows[i].m_model + "'");
  }
  return faults;
}

// Brings the spot to the state of a level without any effect, as needed when the screen is first
// built. It clears before it looks for a row, so a level that no row covers leaves the spot bare.
void UpdatingEnvironment::RefreshItem(int level) {
  ClearItem();
  const int row = SceneryRowFor(m_configItem, level);
  if (row < 0) return;
  Spawn(m_configItem.levelItems[static_cast<size_t>(row)].m_model);
}

// Counterpart of RefreshItem for a rise: without a row for exactly this level the standing scenery
// stays untouched and the answer is false, which lets LevelUpItems pick a spot for a bare effect.
bool UpdatingEnvironment::LevelUpItem(int level) {
  const int row = SceneryRowExactly(m_configItem, level);
  if (row < 0) return false;
  ClearItem();
  Spawn(m_configItem.levelItems[static_cast<size_t>(row)].m_model);
  PlayEffect();
  return true;
}

void UpdatingEnvironment::ClearItem() {
  // The children are gathered first because detaching them changes the very list being walked.
  std::vector<GameObject*> doomed;
  for (Transform* child : transform().children())
    if (child->gameObject().tag() != kAnchorTag) doomed.push_back(&child->gameObject());
  for (GameObject* o : doomed) {
    // Off the spot at once, so a scenery spawned in the same frame is the only one.
    o->transform().SetParent(nullptr);
    o->SetActive(false);
    world().Destroy(o);
  }
  // Drops the reference to the model, so PlayEffect cannot reach the one just destroyed before
  // Spawn sets another.
  m_environmentObject.reset();
}

void UpdatingEnvironment::PlayEffect() {
  GameObject* current = m_environmentObject.get();
  if (!current) return;
  // The search includes inactive objects, so a particle system kept hidden in the model is found
  // and has to be switched on before it can play.
  if (auto* fx = current->GetComponentInChildren<ParticleSystem>(true)) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
}

// ---- the view ---------------------------------------------------------------

void WorkshopView::Initialize(const WorkshopViewServices& services) {
  // The view keeps its own copy of the services; when one of the three required ones is missing it
  // is emptied again, and later calls find nothing to work with.
  services_ = services;
  if (!services_.workshop || !services_.user || !services_.tables) {
    Log::Error("WorkshopView: injected without the workshop, the player or the tables");
    services_ = {};
    return;
  }
  // The status manager holds references to the three objects, so they must outlive this view. The
  // ads manager is looked up at each question, which lets one that appears later count.
  status_ = std::make_unique<WorkshopStatusManager>(
      *services_.workshop, *services_.user, *services_.tables, [this]() {
        const TolmarAdsManager* ads = TolmarAdsManager::Instance(world());
        return ads && ads->IsRewardedVideoAvailable();
      });
  // Built after the status manager, to which it keeps a reference.
  upgrades_ = std::make_unique<WorkshopUpgrades>(*status_, world().preferences());
  // A factory without storage yields no command, and SaveAll then skips that record.
  if (services_.saveWorkshopCommandFactory.storage) saveWorkshop_ = services_.saveWorkshopCommandFactory.Create();
  if (services_.saveUserCommandFactory.storage) saveUser_ = services_.saveUserCommandFactory.Create();
  if (m_cashMachine) m_cashMachine->Initialize(services_.workshop, services_.user, services_.tables);
  if (m_moduleRegistrar) {
    m_moduleRegistrar->OnModuleInitedEvent.Replace(initedToken_, [this] { OnModuleInited(); });
    // A registrar that woke first has its module already.
    if (m_moduleRegistrar->moduleInstance()) OnModuleInited();
  }
}

void WorkshopView::Start() {
  if (!IsInitialized()) return;
  started_ = true;
  // Every spot of the scene, hidden ones too: the room is hidden until shown.
  std::vector<GameObject*> stack{&gameObject()};
  // Walks the tree depth first with an explicit stack. Children are pushed in reverse so that they
  // come off in scene order: for children A and B, B is pushed first and A is visited first.
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->tag() == kAnchorTag) {
      m_environmentsList.push_back(o);
      if (auto* spot = o->GetComponent<UpdatingEnvironment>()) {
        m_environmentObjects.push_back(spot);
      } else {
        Log::Errorf("WorkshopView: the spot '{}' is tagged {} but has no UpdatingEnvironment", o->name(),
                    kAnchorTag);
      }
    }
    const auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // Empty buttons are skipped. The family is copied into each handler, since the loop's own
  // variable is gone by the time of a press.
  for (auto [button, family] : {std::pair{m_buttonUpgrade, WorkshopFamily::Room},
                                std::pair{m_buttonCashMachine, WorkshopFamily::CashMachine},
                                std::pair{m_buttonCoef, WorkshopFamily::Coefficient}})
    if (button) button->onClick.Add([this, family = family] { Upgrade(family); });
  if (m_playButton) m_playButton->onClick.Add([this] { OnPlayBtnClick(); });

  // The first drawing happens before any subscription, so the screen is filled even if no ad or
  // coin change ever arrives.
  CheckPrise();
  RefreshItems();
  // A video that becomes available or runs out can change what a button offers, so the prices are
  // drawn again.
  if (AdManager* ads = AdManager::Instance(world())) {
    subscribedAds_ = ads;
    availabilityToken_ = ads->OnRewardedVideoAvailabilityChangedEvent.Add([this](bool) { CheckPrise(); });
  }
  // Keeps the coins item it subscribed to and passes each new value straight to the price display.
  if (auto coins = services_.user->GetItem<CoinsCurrency>()) {
    coins_ = coins;
    subscriptions_.push_back(coins->ReactiveValue().Subscribe([this](const double& v) { ShowAllPrices(v); }));
  }
}

void WorkshopView::OnDestroy() {
  for (Disposable& d : subscriptions_) d.Dispose();
  subscriptions_.clear();
  // The manager is touched only if it is still the current instance; the stored pointer may
  // otherwise lead to one that no longer exists. The module below gets the same check through its
  // controller.
  if (subscribedAds_ && AdManager::Instance(world()) == subscribedAds_)
    subscribedAds_->OnRewardedVideoAvailabilityChangedEvent.Remove(availabilityToken_);
  if (subscribedModule_ && services_.modulesController &&
      services_.modulesController->GetModule("Workshop") == subscribedModule_) {
    subscribedModule_->OnModuleShowEvent.Remove(showToken_);
    subscribedModule_->OnModuleHideEvent.Remove(hideToken_);
  }
}

double WorkshopView::CoinValue() const { return status_ ? status_->Coins() : 0.0; }

// Gathers the widgets of one family so that ShowPrice can treat all three alike. The order of the
// values must match the fields of FamilyWidgets.
WorkshopView::FamilyWidgets WorkshopView::Widgets(WorkshopFamily family) const {
  switch (family) {
    case WorkshopFamily::Room:
      return {m_buttonUpgrade, m_textUpgradeLevel, m_textUpgradePrice, m_buttonUpgradeMoneyImage,
              m_buttonUpgradeImage, m_buttonUpgradeRewardUI, m_UpgradeLayoutGroup, m_colorMaxLevelUpgrade};
    case WorkshopFamily::CashMachine:
      return {m_buttonCashMachine, m_textCashMachineLevel, m_textCashMachinePrice, m_buttonCashMachineMoneyImage,
              m_buttonCashMachineImage, m_buttonCashMachineRewardUI, m_CashMachineLayoutGroup,
              m_colorMaxLevelCashMachine};
    case WorkshopFamily::Coefficient:
      return {m_buttonCoef, m_textCoefLevel, m_textCoefPrice, m_buttonCoefMoneyImage,
              m_buttonCoefImage, m_buttonCoefRewardUI, m_CoefLayoutGroup, m_colorMaxLevelCoef};
  }
  return {};
}

// Applies the computed display to one button and tolerates widgets that are not set. The coins
// come in as an argument, so a coin change can be drawn with the value just reported.
void WorkshopView::ShowPrice(WorkshopFamily family, double coins) {
  if (!status_) return;
  const PriceDisplay d = ComputePriceDisplay(*status_, family, coins);
  const FamilyWidgets w = Widgets(family);
  if (w.levelText) w.levelText->text = std::to_string(d.level);
  SetActive(w.videoMarker, d.showVideoMarker);
  SetActive(w.priceText, d.showPriceText);
  SetActive(w.coinIcon, d.showCoinIcon);
  // The button's own colour is kept once, before the first tint. Reading it later would compound
  // the dimming: 0.55 of 0.55 leaves about 0.30 after two refreshes.
  if (w.image && !buttonColours_.count(static_cast<int>(family)))
    buttonColours_[static_cast<int>(family)] = w.image->color;
  if (d.atMaximum) {
    if (w.priceText) w.priceText->color = m_colorMaxLevelMoney;
    if (w.coinIcon) w.coinIcon->color = m_colorMaxLevelMoney;
    if (w.image) w.image->color = w.maxColour;
  } else if (w.image && d.interactable) {
    // Dimmed while the coins fall short, so the player sees what can be bought.
    const glm::vec4 own = buttonColours_[static_cast<int>(family)];
    // Only red, green and blue are scaled; alpha stays. White (1, 1, 1, 1) turns into (0.55, 0.55,
    // 0.55, 1), and returns to its own colour once the button is interactable.
    w.image->color = *d.interactable ? own : glm::vec4(glm::vec3(own) * 0.55f, own.a);
  }
  if (w.priceText && d.showPriceText) w.priceText->text = d.priceText;
  if (w.button && d.interactable) w.button->interactable = *d.interactable;
  // The layouts are rebuilt last, when texts and visible icons already have their new state and
  // sizes.
  if (w.priceText) RebuildWithParent(&w.priceText->gameObject());
  if (w.layout) RebuildWithParent(&w.layout->gameObject());
}

void WorkshopView::ShowAllPrices(double coins) {
  ShowPrice(WorkshopFamily::Coefficient, coins);
  ShowPrice(WorkshopFamily::Room, coins);
  ShowPrice(WorkshopFamily::CashMachine, coins);
}

// Redraws everything that depends on levels, coins or video availability. The cash machine is
// updated before the income counter, which reads its rates.
void WorkshopView::CheckPrise() {
  if (!status_) return;
  ShowAllPrices(CoinValue());
  if (m_cashMachine) m_cashMachine->UpdateSetting();
  RefreshIncomeCounter();
}

void WorkshopView::RefreshIncomeCounter() {
  if (!m_incomeCounter || !m_cashMachine) return;
  // Works on a copy, so the format keeps its placeholder for the next refresh.
  std::string text = m_incomeCounterFormat;
  ReplaceAll(text, "{parameter_of_income}", std::to_string(IncomePerHour(m_cashMachine->Rates())));
  m_incomeCounter->text = text;
}

void WorkshopView::SendUpgradeEvent(const FarmUpgradeEvent& event) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("upgrade_farm", event.Parameters(), AnalyticsType::AppMetrica);
}

void WorkshopView::SaveAll() {
  if (saveWorkshop_) saveWorkshop_->Execute();
  if (saveUser_) saveUser_->Execute();
}

// The visible part of a rise, run after the level has changed. The video path redraws the prices
// here because OnVideoSuccess does not do so after a rise; on the coin path Upgrade redraws at its
// end.
void WorkshopView::ExtraSteps(WorkshopFamily family, bool byVideo) {
  switch (family) {
    case WorkshopFamily::Room:
      LevelUpItems(UpdatingEnvironment::TypeEnvironment::WorkshopItem);
      if (byVideo) CheckPrise();
      // Not forced: the camera moves only if the new room level has a different level camera.
      ResetupVirtualCamera(false);
      break;
    case WorkshopFamily::CashMachine:
      LevelUpItems(UpdatingEnvironment::TypeEnvironment::Cashmachine);
      if (byVideo) CheckPrise();
      break;
    case WorkshopFamily::Coefficient:
      if (m_fxPlayerUpdate) m_fxPlayerUpdate->Play();
      if (!byVideo && m_textCoefLevel) m_textCoefLevel->text = std::to_string(Data().LevelCoefficient().Value());
      if (byVideo) CheckPrise();
      // "reward_coef" was written by the rise itself.
      break;
  }
}

// Runs one button press. A coin rise is shown, reported and saved at once, while AskVideo changes
// no level and leaves the rise to OnVideoSuccess when the video pays out.
void WorkshopView::Upgrade(WorkshopFamily family) {
  if (!upgrades_) return;
  const WorkshopUpgrades::Result r = upgrades_->Upgrade(family);
  switch (r.outcome) {
    case WorkshopUpgrades::Outcome::AtMaximum:
      break;
    case WorkshopUpgrades::Outcome::Failed:
      // The table does not cover the next level: nothing changed, nothing to save.
      CheckPrise();
      return;
    case WorkshopUpgrades::Outcome::Raised:
      ExtraSteps(family, false);
      if (r.event) SendUpgradeEvent(*r.event);
      if (family == WorkshopFamily::CashMachine) TryShowCharacter();
      // Saved after the character is handed out, so the records include it along with the new
      // level.
      SaveAll();
      break;
    case WorkshopUpgrades::Outcome::AskVideo: {
      // The video may pay out after this view is gone; the reference then yields null and the
      // callback does nothing.
      Ref<WorkshopView> self = ref<WorkshopView>();
      TolmarAdsManagerProxy::TryShowRewardedVideo(
          world(), nullptr, nullptr,
          [self, family] {
            if (WorkshopView* v = self.get()) v->OnVideoSuccess(family);
          },
          nullptr, UpgradePlacement(family));
      SaveAll();
      break;
    }
  }
  CheckPrise();
}

void WorkshopView::OnVideoSuccess(WorkshopFamily family) {
  if (!upgrades_) return;
  const TickTime now = ToTickTime(world().clock().UtcNow());
  const WorkshopUpgrades::Result r = upgrades_->OnVideoSuccess(family, now);
  // The level may have reached its maximum or the row may be missing; then the display is only
  // refreshed, and nothing is reported or saved.
  if (r.outcome != WorkshopUpgrades::Outcome::Raised) {
    CheckPrise();
    return;
  }
  ExtraSteps(family, true);
  if (r.event) SendUpgradeEvent(*r.event);
  if (family == WorkshopFamily::CashMachine) TryShowCharacter();
  SaveAll();
}

// ---- scenery ----------------------------------------------------------------

void WorkshopView::RefreshItems() {
  if (!services_.workshop) return;
  for (UpdatingEnvironment* spot : m_environmentObjects) {
    if (!spot) continue;
    const bool room = spot->EnvironmentType() == UpdatingEnvironment::TypeEnvironment::WorkshopItem;
    // Spots that are not room items follow the cash machine level.
    spot->RefreshItem(room ? Data().Level().Value() : Data().CashMachine.Level);
  }
}

// Reads the level from the data, so it must run after the rise.
void WorkshopView::LevelUpItems(UpdatingEnvironment::TypeEnvironment type) {
  if (!services_.workshop) return;
  const int level = type == UpdatingEnvironment::TypeEnvironment::WorkshopItem ? Data().Level().Value()
                                                                               : Data().CashMachine.Level;
  std::vector<UpdatingEnvironment*> ofKind;
  bool changed = false;
  for (UpdatingEnvironment* spot : m_environmentObjects) {
    if (!spot || spot->EnvironmentType() != type) continue;
    ofKind.push_back(spot);
    // LevelUpItem stands first on purpose: with the operands swapped, the first changed spot would
    // short-circuit the rest and leave their scenery at the old level.
    changed = spot->LevelUpItem(level) || changed;
  }
  // Every rise shows an effect, even when no scenery changed.
  if (!changed && !ofKind.empty())
    ofKind[static_cast<size_t>(world().random().Range(0, static_cast<int>(ofKind.size())))]->PlayEffect();
}

// ---- characters -------------------------------------------------------------

void WorkshopView::AddCharacters() {
  if (!services_.user) return;
  const auto characters = services_.user->GetItems<CharacterItem>();
  // The figures walk on the room's floor: its mesh replaces any other.
  if (auto* surface = world().FindObjectOfType<NavMeshSurface>(true)) {
    NavMesh& nav = NavMesh::Of(world());
    nav.RemoveAllNavMeshData();
    nav.AddNavMeshData(surface->Data());
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    auto it = m_CharacterViewsDictionary.find(characters[i]->Id().value_or(""));
    // An entry whose figure has been destroyed no longer counts, and the character is built again.
    if (it != m_CharacterViewsDictionary.end() && it->second) continue;
    ShowCharacter(characters[i], static_cast<int>(i));
  }
}

// Builds the figure of one character; index is its place in the player's list and sets the delay
// of its entrance.
void WorkshopView::ShowCharacter(const std::shared_ptr<IItem>& item, int index) {
  if (!item) return;
  const std::string id = item->Id().value_or("");
  const std::optional<std::string> model = GiftsResources::GetItemModelPath(id);
  // An injected library takes precedence over the world's own.
  AssetLibrary* assets = services_.assets ? services_.assets : world().GetService<AssetLibrary>();
  if (!model || !assets || !assets->HasTemplate(*model)) {
    Log::Warningf("WorkshopView: no scene model for the character '{}'", id);
    return;
  }
  // Characters stand in the room: they hide with it.
  GameObject* room = m_moduleRegistrar ? m_moduleRegistrar->m_environment : nullptr;
  Transform* parent = room ? &room->transform() : &transform();
  std::string error;
  GameObject* made = assets->Instantiate(world(), *model, parent, &error);
  if (!made) {
    Log::Errorf("WorkshopView: the character '{}' cannot be built: {}", id, error);
    return;
  }
  // Remembered before the CharacterView check, so a plain model is not built again at the next
  // showing either.
  m_CharacterViewsDictionary[id] = made->ref();
  CharacterView* figure = made->GetComponent<CharacterView>();
  if (!figure) {
    // A plain model stands where it was made and does not wander.
    Log::Warningf("WorkshopView: the model of the character '{}' has no CharacterView; it stands still", id);
    return;
  }
  // Set up before the entrance effect. The delay follows from the index: index 0 waits 0.2 s,
  // index 2 waits 0.6 s.
  figure->Setup();
  // One after another, 0.2 s apart.
  figure->ShowAppearanceFX(static_cast<float>(index + 1) * 0.2f);
}

// Hands out the character of the cash machine level just reached, and does nothing when the row
// names none. The order counts: the item must belong to the player before EquipItem can find it by
// its id.
void WorkshopView::TryShowCharacter() {
  if (!services_.workshop || !services_.user) return;
  const auto* row = CashMachineConfig().GetLevel(Data().CashMachine.Level);
  if (!row || !row->m_characterItem) return;
  std::shared_ptr<IItem> item = row->m_characterItem->GetGiftItem();
  services_.user->AddItem(item);
  EquipItem(item);
  const auto characters = services_.user->GetItems<CharacterItem>();
  const auto at = std::find(characters.begin(), characters.end(), item);
  // An item not found in the list gets index -1, which makes the delay (-1 + 1) * 0.2 = 0, so the
  // figure appears without waiting.
  ShowCharacter(item, at == characters.end() ? -1 : static_cast<int>(at - characters.begin()));
}

void WorkshopView::EquipItem(const std::shared_ptr<IItem>& giftItem) {
  if (!giftItem || !services_.user) return;
  // Equips the player's own item with that id, not the object passed in; without such an item
  // nothing happens.
  std::shared_ptr<IItem> owned = services_.user->GetItem(giftItem->Id().value_or(""));
  if (!owned) return;
  std::shared_ptr<IItem> equipped = services_.user->GetEquippedItem(KindOf(*owned));
  if (!services_.equipItemAlbumCommandFactory) {
    Log::Error("WorkshopView: no equip command to equip the new character");
    return;
  }
  // The command takes the id now equipped for that kind, empty when there is none, and the id to
  // equip.
  services_.equipItemAlbumCommandFactory.Create(equipped ? equipped->Id().value_or("") : std::string(), owned->Id().value_or(""))->Execute();
}

// ---- entry, exit and the camera --------------------------------------------

void WorkshopView::OnModuleInited() {
  if (!m_moduleRegistrar) return;
  ModuleInstance* module = m_moduleRegistrar->moduleInstance();
  if (!module) return;
  if (subscribedModule_ && subscribedModule_ != module) {
    subscribedModule_->OnModuleShowEvent.Remove(showToken_);
    subscribedModule_->OnModuleHideEvent.Remove(hideToken_);
  }
  subscribedModule_ = module;
  module->OnModuleShowEvent.Replace(showToken_, [this](ModuleInstance* m) { OnModuleShow(m); });
  module->OnModuleHideEvent.Replace(hideToken_, [this](ModuleInstance* m) { OnModuleHide(m); });
}

// The blender is searched for once and kept by reference; if it has been destroyed, the next call
// searches again.
CameraBlender* WorkshopView::cameraBlender() {
  if (!m_CameraBlender) {
    if (auto* blender = world().FindObjectOfType<CameraBlender>()) m_CameraBlender = blender->ref<CameraBlender>();
  }
  return m_CameraBlender.get();
}

NotificationPanelView* WorkshopView::GetNotificationPanelView() {
  if (!notificationPanel_) {
    // Hidden panels are included in the search.
    if (auto* panel = world().FindObjectOfType<NotificationPanelView>(true))
      notificationPanel_ = panel->ref<NotificationPanelView>();
  }
  return notificationPanel_.get();
}

void WorkshopView::OnModuleShow(ModuleInstance*) {
  if (AdManager* ads = AdManager::Instance(world())) ads->HideBanner();
  if (services_.modulesController && services_.modulesController->GetModule("PeriodicReward"))
    services_.modulesController->ShowModule("PeriodicReward");
  if (services_.showPeriodicRewardCommandFactory)
    if (CommandPtr c = services_.showPeriodicRewardCommandFactory(true)) c->Execute();
  AddCharacters();
  if (CameraBlender* blender = cameraBlender()) {
    // The blends in use are kept so that OnModuleHide can put them back.
    m_CoreBlenderSettings = blender->CustomBlends();
    blender->SetCustomBlends(m_CustomBlenderSettings);
  }
  // The workshop camera starts from the game's pose, so the later blend to the room camera sets
  // out from where the player was looking.
  CopyVirtualCameraData(m_WorkshopVirtualCamera, m_ToGameVirtualCamera);
  RestartRoutine(showRoutine_, ShowAfterTwoFrames());
}

Routine WorkshopView::ShowAfterTwoFrames() {
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  // Forced, because closing the workshop overwrites the transition camera with the game's pose
  // while the last level camera is still remembered as current.
  ResetupVirtualCamera(true);
  isShowed_.SetValue(true);
}

void WorkshopView::OnModuleHide(ModuleInstance*) {
  // Stops a showing that is still waiting its two frames; otherwise it would report the workshop
  // as shown after it was hidden.
  StopRoutine(showRoutine_);
  isShowed_.SetValue(false);
  if (CameraBlender* blender = cameraBlender()) blender->SetCustomBlends(m_CoreBlenderSettings);
}

void WorkshopView::OnPlayBtnClick() {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent("play_button_tap", Json(), AnalyticsType::AppMetrica);
  OnCloseWorkshopView();
}

// Starts the way back: the transition camera takes the game's pose and is enabled, and the modules
// are switched only when that blend is over.
void WorkshopView::OnCloseWorkshopView() {
  if (NotificationPanelView* panel = GetNotificationPanelView()) panel->HideNotification();
  OnStartHideAnim();
  CopyVirtualCameraData(m_WorkshopTransitionVirtualCamera, m_ToGameVirtualCamera);
  if (m_WorkshopTransitionVirtualCamera) m_WorkshopTransitionVirtualCamera->SetEnabled(true);
  RestartRoutine(deactivateRoutine_, DeactivateAfterBlend());
}

Routine WorkshopView::DeactivateAfterBlend() {
  // One frame passes before the first question, so the blender has had a chance to react to the
  // camera just enabled. Without a blender the loop ends at once and the modules still switch.
  co_await Wait::NextFrame();
  while (CameraBlender* b = cameraBlender()) {
    if (!b->IsBlending()) break;
    co_await Wait::NextFrame();
  }
  if (ModulesController* mc = services_.modulesController) {
    if (mc->GetModule("PeriodicReward")) mc->HideModule("PeriodicReward");
    if (services_.showPeriodicRewardCommandFactory)
      if (CommandPtr c = services_.showPeriodicRewardCommandFactory(false)) c->Execute();
    // The workshop is hidden before the core module is shown, and both come after the blend, so
    // the room stays in view while the camera travels.
    mc->HideModule("Workshop");
    mc->ShowModule("Core");
  }
  if (m_WorkshopTransitionVirtualCamera) m_WorkshopTransitionVirtualCamera->SetEnabled(false);
}

// An empty result means the camera table is usable. A first start level of 0 or 1 passes; 2 would
// leave room level 1 without a camera.
std::vector<std::string> WorkshopView::CheckData() const {
  std::vector<std::string> faults;
  const auto& items = m_WorkshopLevelCameraItems;
  if (items.empty() || items.front().startLevel > 1)
    faults.push_back("m_WorkshopLevelCameraItems: the first level camera must start at room level 1");
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string at = "m_WorkshopLevelCameraItems[" + std::to_string(i) + "]";
    if (i > 0 && items[i].startLevel <= items[i - 1].startLevel)
      faults.push_back(at + ".startLevel: " + std::to_string(items[i].startLevel) + " does not rise above the one before");
    if (!items[i].virtualCamera) faults.push_back(at + ".virtualCamera: none is set");
  }
  return faults;
}

// Copies the start levels out of the items because LevelCameraIndex works on plain numbers; a
// negative index means no camera covers the level.
VirtualCamera* WorkshopView::GetCurrentCamera(int workshopLevel) const {
  std::vector<int> starts;
  starts.reserve(m_WorkshopLevelCameraItems.size());
  for (const auto& item : m_WorkshopLevelCameraItems) starts.push_back(item.startLevel);
  const int i = LevelCameraIndex(starts, workshopLevel);
  return i < 0 ? nullptr : m_WorkshopLevelCameraItems[static_cast<size_t>(i)].virtualCamera;
}

// Returns true only when a pose was handed on, which tells ResetupVirtualCamera whether a blend is
// due.
bool WorkshopView::CopyVirtualCamera(int workshopLevel, VirtualCamera* target, bool force) {
  VirtualCamera* c = GetCurrentCamera(workshopLevel);
  if (!c) {
    // The level-camera table must start at room level 1.
    Log::Errorf("WorkshopView: no level camera for room level {}", workshopLevel);
    return false;
  }
  // If rooms 1 to 3 share a level camera, a rise from 2 to 3 stops here and starts no camera move.
  if (c == m_LastVirtualCamera && !force) return false;
  CopyVirtualCameraData(target, c);
  m_LastVirtualCamera = c;
  return true;
}

// The target comes first and the source second; if either is missing nothing is copied.
void WorkshopView::CopyVirtualCameraData(VirtualCamera* target, const VirtualCamera* source) {
  if (!target || !source) return;
  target->CopyFrom(*source);
}

// Gives the transition camera the pose for the current room level and enables it, then leaves the
// rest to ActivateAfterBlend.
void WorkshopView::ResetupVirtualCamera(bool force) {
  if (!services_.workshop) return;
  if (!CopyVirtualCamera(Data().Level().Value(), m_WorkshopTransitionVirtualCamera, force)) return;
  if (m_WorkshopTransitionVirtualCamera && !m_WorkshopTransitionVirtualCamera->enabled())
    m_WorkshopTransitionVirtualCamera->SetEnabled(true);
  RestartRoutine(activateRoutine_, ActivateAfterBlend());
}

Routine WorkshopView::ActivateAfterBlend() {
  co_await Wait::NextFrame();
  while (CameraBlender* b = cameraBlender()) {
    if (!b->IsBlending()) break;
    co_await Wait::NextFrame();
  }
  // The workshop camera takes over the pose before the transition camera is switched off, so the
  // view does not jump and the transition camera is free for the next move.
  CopyVirtualCameraData(m_WorkshopVirtualCamera, m_WorkshopTransitionVirtualCamera);
  if (m_WorkshopTransitionVirtualCamera) m_WorkshopTransitionVirtualCamera->SetEnabled(false);
}

}  // namespace fw
