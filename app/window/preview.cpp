#include "window/preview.h"

#include <chrono>
#include <memory>

#include "ads/ad_manager.h"
#include "ads/tolmar_ads_manager.h"
#include "album/album_module.h"
#include "engine/core/world.h"
#include "frame/loading/splash_screen.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "screens/menu_screen.h"
#include "screens/settings_panel.h"
#include "workshop/character.h"
#include "workshop/workshop_view.h"

namespace fw::window {

const std::vector<std::string>& PreviewNames() {
  static const std::vector<std::string> names = {"offer", "result", "victory", "rewarded",
                                                 "interstitial", "banner", "workshop", "cashbox",
                                                 "characters", "menu", "settings", "wrong", "defused",
                                                 "album"};
  return names;
}

void InstallPreview(GameApp& game, const std::string& what) {
  auto done = std::make_shared<bool>(false);
  World& world = game.world();
  world.AddFrameHook(FrameSlot::Tools, [&game, &world, what, done](float) {
    if (*done) return;
    BombGameManager* gm = game.manager();
    if (!gm || !gm->m_CurrentBombObject) return;
    // Shown once the boot's splash has gone, so the picture is of the state.
    if (world.FindObjectOfType<SplashScreen>(true)) return;
    // From level index 4 a start opens the room itself, without a level set up.
    const bool roomPreview = what == "workshop" || what == "cashbox" || what == "characters" || what == "album";
    const ModuleInstance* room = game.modulesController().GetModule("Workshop");
    const bool inRoom = roomPreview && room && room->IsShowed;
    if (gm->currentGameState != GameState::Ready && gm->currentGameState != GameState::Play && !inRoom) return;
    AdManager* ads = AdManager::Instance(world);
    if (what == "offer") {
      gm->TimeOver();
    } else if (what == "wrong") {
      gm->OnInstructionsClick();  // the bomb in view, as in play
      gm->FailedStep();
    } else if (what == "defused") {
      gm->CompleteCurrentLevel(0.f);
    } else if (what == "result") {
      gm->GameOver();
    } else if (what == "victory") {
      gm->LevelUp();
    } else if (what == "rewarded") {
      if (!ads || !ads->isRewardedVideoAvailable()) return;  // not loaded yet
      TolmarAdsManagerProxy::TryShowRewardedVideo(world, nullptr, nullptr, nullptr, nullptr,
                                                  "preview");
    } else if (what == "interstitial") {
      if (!ads || !ads->isInterstitialReady()) return;
      ads->ShowInterstitialStartSession(nullptr, nullptr, "preview");
    } else if (what == "banner") {
      if (!ads) return;
      ads->ShowBanner();
    } else if (what == "menu") {
      // The lobby as it shows between levels, held on screen.
      gm->HideGameUI(false);
      gm->HideInstructionsPanel();
      gm->ShowLobbyUI(true);
      if (gm->menuScreen) gm->menuScreen->ToggleStartStartScreen(gm->currentLevel >= gm->m_minStartLevelsCount, false);
    } else if (what == "settings") {
      SettingsPanel* panel = world.FindObjectOfType<SettingsPanel>();
      if (!panel) return;
      panel->ShowPanel();
    } else if (what == "album") {
      // Opened from the room, as its album button does it.
      if (!inRoom) {
        gm->OnClickShop();
        return;
      }
      AlbumEntryButton* button = world.FindObjectOfType<AlbumEntryButton>();
      if (!button) return;
      button->Open();
    } else if (what == "workshop" || what == "cashbox" || what == "characters") {
      ModulesController& mc = game.modulesController();
      if (!mc.GetModule("Workshop") || !mc.GetModule("Core")) return;
      if (what == "cashbox") {
        // An hour away: the cash machine offers what the room earned meanwhile.
        game.workshop().Data().StartProduceTime -= std::chrono::hours(1);
      } else if (what == "characters") {
        // Every figure the cash machine's levels and the prizes hand out.
        auto own = [&game](const CharacterGiftConfig& gift) {
          if (game.user().GetItem(gift.m_id)) return;
          const CharacterItem& tpl = *gift.characterItem;
          auto item = std::make_shared<CharacterItem>();
          item->m_incomeValue = tpl.m_incomeValue;
          item->m_incomePeriod = tpl.m_incomePeriod;
          item->characterRare = tpl.characterRare;
          item->SetId(gift.m_id);
          item->SetValue(1);
          game.user().AddItem(item);
        };
        for (const auto& row : game.config().workshop.cashMachine.Levels)
          if (row.m_characterItem) own(*row.m_characterItem);
        for (const auto& group : game.config().gifts.GiftsResourcesGroups())
          for (const auto& data : group.giftResourcesDatas)
            if (auto* gift = dynamic_cast<const CharacterGiftConfig*>(data.giftConfig.get())) own(*gift);
        // From level index 4 the lobby has opened the room already: it hands them out now.
        if (auto* view = world.FindObjectOfType<WorkshopView>()) view->AddCharacters();
      }
      // As the menu's workshop button does it.
      if (!inRoom) gm->OnClickShop();
    }
    *done = true;
  });
}

}  // namespace fw::window
