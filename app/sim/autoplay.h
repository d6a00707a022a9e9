#pragma once
// A bot that plays as a person would, through the input layer only: it closes
// the instructions (reading the steps off them) with a tap on their touch area,
// looks at them again once per bomb, presses the bomb to start, works the required modules at
// their screen points and turns the bomb by dragging when nothing it needs is
// in sight. How to work each module kind is a strategy registered by the
// module's type name; the default taps the module's first visible part.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/world.h"

namespace fw {
class AlbumConfig;
class World;
class BombGameManager;
class BombInfo;
class Camera;
class GameObject;
class ModuleClass;
class ScriptedInput;
namespace headless {
class HeadlessRunner;
}

struct AutoplayContext {
  World& world;
  ScriptedInput& script;
  Camera& camera;
  BombGameManager& gm;
  // The screen point of `object` if the first thing under it is the object
  // itself (or one of its children), i.e. the player can see and reach it.
  std::optional<glm::vec2> VisiblePoint(GameObject* object) const;
};

// Queues the input for the next step on `module`; false when nothing it needs
// is in sight (the bot then turns the bomb).
using ModuleStrategy = std::function<bool(ModuleClass& module, AutoplayContext& ctx)>;

class AutoplayBot {
 public:
  AutoplayBot(World& world, headless::HeadlessRunner& runner);
  // Called once per frame after the frame ran.
  void Step();
  void SetStrategy(std::string moduleTypeName, ModuleStrategy strategy) {
    strategies_[std::move(moduleTypeName)] = std::move(strategy);
  }

  // The share of bombs on which the bot does nothing, so that their clock runs
  // out and the second chance is offered (0: it works every bomb).
  float timeOutShare = 0.f;

  int taps() const { return taps_; }
  int drags() const { return drags_; }
  int instructionReopens() const { return reopens_; }
  int multiplierPresses() const { return multiplierPresses_; }
  int noThanksPresses() const { return noThanksPresses_; }
  int workshopVisits() const { return workshopVisits_; }
  int workshopUpgrades() const { return workshopUpgrades_; }
  int periodicRewardTaps() const { return periodicRewardTaps_; }
  int cashTaps() const { return cashTaps_; }
  int cashCollections() const { return cashCollections_; }
  int cashTriples() const { return cashTriples_; }
  int wheelPresses() const { return wheelPresses_; }
  int giftOpens() const { return giftOpens_; }
  // Presses on the wheel and the gift window that ask for a rewarded video.
  int featureVideoPresses() const { return featureVideoPresses_; }
  int albumUnlocks() const { return albumUnlocks_; }
  int tutorialPresses() const { return tutorialPresses_; }
  int consentAccepts() const { return consentAccepts_; }
  void CountTap() { ++taps_; }
  // The album's tabs, for knowing when an unlock is affordable (none: no visits).
  void SetAlbumConfig(const AlbumConfig* config) { albumConfig_ = config; }

 private:
  // The one live T, from a list the world keeps of T from the first look on:
  // the bot looks every step, and a scan of every component grows with play.
  template <typename T>
  T* Find() const {
    world_.IndexType<T>();
    return world_.FindObjectOfType<T>();
  }
  bool WorkNextModule(BombGameManager& gm);
  void ReadSteps(BombGameManager& gm);
  void CloseInstructions(BombGameManager& gm);
  bool MaybeReopenInstructions(BombGameManager& gm);
  // Second chances and ads (autoplay_offers.cpp).
  void AnswerOffer(BombGameManager& gm);
  bool LetsThisBombTimeOut(BombGameManager& gm);
  bool AdOnScreen() const;
  // Closes the video of a revive early when the bot chose so (it pays nothing).
  void MaybeCloseVideo();
  bool TapUi(GameObject* object);
  // The privacy consent dialog (autoplay_consent.cpp): true while it is up.
  bool AnswerConsent();
  bool readTerms_ = false;
  int consentAccepts_ = 0;
  // The album (autoplay_album.cpp): true while the bot is busy there.
  bool VisitAlbum(BombGameManager& gm);
  const AlbumConfig* albumConfig_ = nullptr;
  std::string albumWon_;
  int albumStep_ = 0;
  int albumUnlocks_ = 0;
  // Result screens (autoplay_results.cpp): after a loss replay or menu; after
  // a win the multiplier video about half the time, else no-thanks or menu.
  void AnswerResult(BombGameManager& gm);
  // The first-run hints (autoplay_tutorial.cpp): true while one is up.
  bool TutorialStep();
  int tutorialPresses_ = 0;
  // The workshop (autoplay_workshop.cpp): true while the bot is busy there.
  bool WorkshopStep(BombGameManager& gm);
  int workshopLevel_ = -1;  // the level it last went to the workshop from
  int workshopVisits_ = 0;
  int workshopUpgrades_ = 0;
  // The periodic reward in the workshop (autoplay_periodic.cpp): true while
  // the bot is busy with it, so that it does not press play meanwhile.
  bool PeriodicRewardStep();
  int periodicRewardTaps_ = 0;
  int markerTries_ = 0;
  int videoTries_ = 0;
  // The cash machine (autoplay_cash.cpp): true while the bot is busy with it.
  bool CashStep();
  int cashTappedVisit_ = -1;  // the workshop visit it last pressed the machine on
  int cashTaps_ = 0;
  int cashCollections_ = 0;
  int cashTriples_ = 0;
  // The gift window and the fortune wheel; true while either is up.
  bool AnswerGiftsAndWheel(BombGameManager& gm);
  int featureShows_ = 0;
  int giftVideoPresses_ = 0;
  int wheelRefusals_ = 0;
  int lastWheelSpins_ = -1;
  int pressGap_ = 0;
  int wheelPresses_ = 0;
  int giftOpens_ = 0;
  int featureVideoPresses_ = 0;
  int resultShows_ = 0;
  bool takesMultiplier_ = false;
  bool triedMultiplier_ = false;
  bool replays_ = true;
  int rolledBomb_ = 0;  // serial of the bomb the roll was made for
  bool idleBomb_ = false;
  bool triedVideo_ = false;
  bool takesOffer_ = false;
  bool closesVideoEarly_ = false;
  int offerShows_ = 0;
  World& world_;
  headless::HeadlessRunner& runner_;
  std::map<std::string, ModuleStrategy> strategies_;
  float waitUntil_ = 0.f;
  int taps_ = 0;
  int drags_ = 0;
  int reopens_ = 0;
  int multiplierPresses_ = 0;
  int noThanksPresses_ = 0;
  // The modules in the order the instructions list them, for the bomb with
  // serial `planBomb_` (bombs are told apart by serial, not address).
  std::vector<Ref<ModuleClass>> plan_;
  int planBomb_ = 0;
  int reopenedBomb_ = 0;
};

// Taps the first visible entry of the module's interactable objects.
bool TapFirstVisiblePart(ModuleClass& module, AutoplayContext& ctx);

// Every module kind's strategy (one registration function per module family).
void RegisterAutoplayStrategies(AutoplayBot& bot);

}  // namespace fw
