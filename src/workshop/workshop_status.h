#pragma once
// The workshop's rules as plain state: what is at its maximum, what a
// rewarded video would buy, what can be afforded, and the level rises of the
// three families (room, cash machine, income coefficient) on the coin path
// and after a paid-out video. The view asks these and shows the answers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/json_time.h"
#include "meta/currency.h"
#include "meta/user.h"
#include "workshop/workshop.h"
#include "workshop/workshop_config.h"

namespace fw {

class IPreferences;

enum class WorkshopFamily { Room, CashMachine, Coefficient };

// "upgrade_type" of each family: "room", "cashbox", "cash".
const char* UpgradeTypeWord(WorkshopFamily family);
// The placement a family's rewarded video carries.
const char* UpgradePlacement(WorkshopFamily family);

// What the "upgrade_farm" event reports of one level rise.
struct FarmUpgradeEvent {
  int coinsMinus = 0;
  std::string upgradeType;
  int upgradeLevel = 0;
  bool upgradeByRv = false;
  // As sent: "coins_minus" and "upgrade_level" as numbers, "upgrade_type",
  // and "upgrade_by_rv" as the text "true" or "false".
  Json Parameters() const;
};

class WorkshopStatusManager {
 public:
  // `videoAvailable` answers whether a rewarded video can be shown now.
  WorkshopStatusManager(Workshop& workshop, User& user, const WorkshopTables& tables,
                        std::function<bool()> videoAvailable);

  const WorkshopConfig& Config() const { return tables_.workshop; }
  const fw::CashMachineConfig& CashMachineConfig() const { return tables_.cashMachine; }
  const fw::CoefficientConfig& CoefficientConfig() const { return tables_.coefficients; }
  WorkshopData& Data() { return workshop_.Data(); }
  const WorkshopData& Data() const { return workshop_.Data(); }

  bool IsMaxWorkshop() const;
  bool IsMaxCoefficient() const;
  bool IsMaxCashMachine() const;
  // Asked only below the matching maximum; a table that lacks the next row
  // answers false (and logs the failed lookup).
  bool IsRewardVideoWorkshop() const;
  bool IsRewardedVideoCoefficient() const;
  bool IsRewardedVideoCashMachine() const;
  bool IsCanUpgradeWorkshop() const;
  bool IsCanUpgradeCoefficient() const;
  bool IsCanUpgradeCashMachine() const;

  bool IsMax(WorkshopFamily family) const;
  bool IsRewardedVideo(WorkshopFamily family) const;
  // The price of the next level; nullopt at the maximum or when no row describes it.
  std::optional<int> NextPrice(WorkshopFamily family) const;
  double Coins() const;

 private:
  friend class WorkshopUpgrades;
  bool Video() const { return videoAvailable_ && videoAvailable_(); }

  Workshop& workshop_;
  User& user_;
  const WorkshopTables& tables_;
  std::function<bool()> videoAvailable_;
};

// The level rises. Each returns what happened; the caller sends the event,
// hands out the character, plays the effects and saves both records.
class WorkshopUpgrades {
 public:
  enum class Outcome {
    AtMaximum,   // nothing to buy
    Raised,      // the level rose (coins paid, or the video paid out)
    AskVideo,    // not affordable with coins or video-flagged with a video: ask for one
    Failed,      // the table lacks the next row; nothing changed
  };
  struct Result {
    Outcome outcome = Outcome::Failed;
    std::optional<FarmUpgradeEvent> event;
    // The character the new cash machine level hands out, when its row names one.
    std::shared_ptr<CharacterGiftConfig> character;
  };

  // `prefs` receives "reward_coef" when the coefficient rises.
  WorkshopUpgrades(WorkshopStatusManager& status, IPreferences& prefs) : status_(status), prefs_(prefs) {}

  // The upgrade button: pays with coins when the coins reach the price and no
  // video is to be watched instead.
  Result Upgrade(WorkshopFamily family);
  // A rewarded video of that family paid out at `now`.
  Result OnVideoSuccess(WorkshopFamily family, TickTime now);

 private:
  Result Raise(WorkshopFamily family, int coinsPaid, bool byVideo);

  WorkshopStatusManager& status_;
  IPreferences& prefs_;
};

}  // namespace fw
