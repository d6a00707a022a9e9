/*
 * Answers what the workshop's three families (room, cash machine, income coefficient) can buy
 * next, and carries out the level rises. WorkshopStatusManager only reads: it compares the
 * player's current levels and coins with the tables and asks the video callback anew each time.
 * WorkshopUpgrades first puts its questions to that manager, then takes coins or stamps a watch
 * time, and both of its paths end in Raise, which lifts the level and fills the event. Rooms and
 * cash machines find their next row by level number, coefficients by position, where entry 0 is
 * never current. Nothing is saved or sent here; the caller does that from the returned Result.
 */
#include "workshop/workshop_status.h"

#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

namespace fw {

const char* UpgradeTypeWord(WorkshopFamily family) {
  switch (family) {
    case WorkshopFamily::Room: return "room";
    case WorkshopFamily::CashMachine: return "cashbox";
    case WorkshopFamily::Coefficient: return "cash";
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can still
  // warn when a new family is not handled.
  return "room";
}

const char* UpgradePlacement(WorkshopFamily family) {
  switch (family) {
    case WorkshopFamily::Room: return "upgrade_lobby";
    case WorkshopFamily::CashMachine: return "upgrade_cashbox";
    case WorkshopFamily::Coefficient: return "upgrade_income";
  }
  return "upgrade_lobby";
}

Json FarmUpgradeEvent::Parameters() const {
  return Json{{"coins_minus", coinsMinus},
              {"upgrade_type", upgradeType},
              {"upgrade_level", upgradeLevel},
              {"upgrade_by_rv", upgradeByRv ? "true" : "false"}};
}

// Holds references to the workshop, the player and the tables, so all three must outlive the
// manager. An empty callback counts as no video available.
WorkshopStatusManager::WorkshopStatusManager(Workshop& workshop, User& user, const WorkshopTables& tables,
                                             std::function<bool()> videoAvailable)
    : workshop_(workshop), user_(user), tables_(tables), videoAvailable_(std::move(videoAvailable)) {}

double WorkshopStatusManager::Coins() const {
  // Looked up each time: loading the player replaces its items.
  auto coins = user_.GetItem<CoinsCurrency>();
  // A player without a coins item counts as having 0 coins, so free levels stay affordable.
  return coins ? coins->Value() : 0.0;
}

// Rows run 1, 2, 3 ... without gaps, so the row count is also the highest level: with 5 rows,
// level 5 is the maximum and level 4 is not.
bool WorkshopStatusManager::IsMaxWorkshop() const {
  return Data().Level().Value() >= static_cast<int>(tables_.workshop.Levels.size());
}
// Entry 0 is never current, so the top level is the count less one: 4 entries allow levels up to
// 3. The count becomes an int before the subtraction, so an empty table gives -1 and reads as at
// the maximum instead of wrapping round.
bool WorkshopStatusManager::IsMaxCoefficient() const {
  return Data().LevelCoefficient().Value() >= static_cast<int>(tables_.coefficients.Levels.size()) - 1;
}
bool WorkshopStatusManager::IsMaxCashMachine() const {
  return Data().CashMachine.Level >= static_cast<int>(tables_.cashMachine.Levels.size());
}

// The video is asked for first, so without one no row is looked up and no failed lookup is logged.
bool WorkshopStatusManager::IsRewardVideoWorkshop() const {
  if (!Video()) return false;
  const auto* row = tables_.workshop.GetLevel(Data().Level().Value() + 1);
  return row && row->m_adUpdate;
}
bool WorkshopStatusManager::IsRewardedVideoCoefficient() const {
  if (!Video()) return false;
  const size_t next = static_cast<size_t>(Data().LevelCoefficient().Value()) + 1;
  return next < tables_.coefficients.Levels.size() && tables_.coefficients.Levels[next].m_adUpdate;
}
bool WorkshopStatusManager::IsRewardedVideoCashMachine() const {
  if (!Video()) return false;
  const auto* row = tables_.cashMachine.GetLevel(Data().CashMachine.Level + 1);
  return row && row->m_adUpdate;
}

// The order matters: the maximum check keeps the later lookups within the table, and an offered
// video makes coins irrelevant. With 300 coins and a price of 500 the answer is true only if the
// next row is video-flagged and a video is ready.
bool WorkshopStatusManager::IsCanUpgradeWorkshop() const {
  if (IsMaxWorkshop()) return false;
  if (IsRewardVideoWorkshop()) return true;
  const auto price = NextPrice(WorkshopFamily::Room);
  return price && Coins() >= *price;
}
bool WorkshopStatusManager::IsCanUpgradeCoefficient() const {
  if (IsMaxCoefficient()) return false;
  if (IsRewardedVideoCoefficient()) return true;
  const auto price = NextPrice(WorkshopFamily::Coefficient);
  return price && Coins() >= *price;
}
bool WorkshopStatusManager::IsCanUpgradeCashMachine() const {
  if (IsMaxCashMachine()) return false;
  if (IsRewardedVideoCashMachine()) return true;
  // The row at position C holds level C + 1 (the tables are checked for that on loading).
  const size_t at = static_cast<size_t>(Data().CashMachine.Level);
  // At level 2 this reads position 2, the row of level 3.
  return at < tables_.cashMachine.Levels.size() && Coins() >= tables_.cashMachine.Levels[at].m_upgradeCost;
}

bool WorkshopStatusManager::IsMax(WorkshopFamily family) const {
  switch (family) {
    case WorkshopFamily::Room: return IsMaxWorkshop();
    case WorkshopFamily::CashMachine: return IsMaxCashMachine();
    case WorkshopFamily::Coefficient: return IsMaxCoefficient();
  }
  // An unknown family counts as finished, so NextPrice gives nothing and both upgrade paths stop
  // with AtMaximum.
  return true;
}

bool WorkshopStatusManager::IsRewardedVideo(WorkshopFamily family) const {
  switch (family) {
    case WorkshopFamily::Room: return IsRewardVideoWorkshop();
    case WorkshopFamily::CashMachine: return IsRewardedVideoCashMachine();
    case WorkshopFamily::Coefficient: return IsRewardedVideoCoefficient();
  }
  return false;
}

// A price of 0 means a free level and differs from nullopt, so callers must test that a value is
// present before they compare it.
std::optional<int> WorkshopStatusManager::NextPrice(WorkshopFamily family) const {
  if (IsMax(family)) return std::nullopt;
  switch (family) {
    case WorkshopFamily::Room:
      if (const auto* row = tables_.workshop.GetLevel(Data().Level().Value() + 1)) return row->m_price;
      return std::nullopt;
    case WorkshopFamily::CashMachine:
      if (const auto* row = tables_.cashMachine.GetLevel(Data().CashMachine.Level + 1)) return row->m_upgradeCost;
      return std::nullopt;
    case WorkshopFamily::Coefficient: {
      const size_t next = static_cast<size_t>(Data().LevelCoefficient().Value()) + 1;
      if (next < tables_.coefficients.Levels.size()) return tables_.coefficients.Levels[next].m_price;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

WorkshopUpgrades::Result WorkshopUpgrades::Upgrade(WorkshopFamily family) {
  if (status_.IsMax(family)) return {Outcome::AtMaximum, std::nullopt, nullptr};
  const auto price = status_.NextPrice(family);
  // The maximum is already ruled out, so an absent price means the table has no row for the next
  // level.
  if (!price) return {Outcome::Failed, std::nullopt, nullptr};
  // A flagged level with a video ready goes to the video even when the coins suffice: 800 coins
  // against a price of 500 still gives AskVideo. The same level is sold for coins while no video
  // is available.
  if (status_.Coins() < *price || status_.IsRewardedVideo(family)) return {Outcome::AskVideo, std::nullopt, nullptr};
  auto coins = status_.user_.GetItem<CoinsCurrency>();
  // A free level skips the payment and so needs no coins item.
  if (*price != 0) {
    if (!coins) return {Outcome::Failed, std::nullopt, nullptr};
    coins->SetValue(coins->Value() - *price);
  }
  return Raise(family, *price, false);
}

WorkshopUpgrades::Result WorkshopUpgrades::OnVideoSuccess(WorkshopFamily family, TickTime now) {
  // Asked again, because the level may have risen between the request for the video and its
  // payout.
  if (status_.IsMax(family)) return {Outcome::AtMaximum, std::nullopt, nullptr};
  WorkshopData& data = status_.Data();
  // Only a level that is not video-flagged stamps its watch time (the video was
  // asked for because the coins fell short).
  if (family == WorkshopFamily::Room) {
    const auto* row = status_.Config().GetLevel(data.Level().Value() + 1);
    if (!row) return {Outcome::Failed, std::nullopt, nullptr};
    if (!row->m_adUpdate) data.UpgradeWorkshopWatchAdTime = now;
  } else if (family == WorkshopFamily::Coefficient) {
    const size_t next = static_cast<size_t>(data.LevelCoefficient().Value()) + 1;
    // The index is within the table: below the maximum the level is at most the count less two, so
    // level 2 of 4 entries reads entry 3.
    if (!status_.CoefficientConfig().Levels[next].m_adUpdate) data.UpgradeRewardWatchAdTime = now;
  }
  return Raise(family, 0, true);
}

// Performs the rise without any checks; both callers must have ruled out the maximum first. The
// event starts with level 0 and gets the new level once it is set, so a rise from 3 to 4 reports
// 4.
WorkshopUpgrades::Result WorkshopUpgrades::Raise(WorkshopFamily family, int coinsPaid, bool byVideo) {
  WorkshopData& data = status_.Data();
  Result result{Outcome::Raised, FarmUpgradeEvent{coinsPaid, UpgradeTypeWord(family), 0, byVideo}, nullptr};
  switch (family) {
    case WorkshopFamily::Room:
      data.Level().SetValue(data.Level().Value() + 1);
      result.event->upgradeLevel = data.Level().Value();
      break;
    case WorkshopFamily::CashMachine: {
      data.CashMachine.Level += 1;
      result.event->upgradeLevel = data.CashMachine.Level;
      // Looked up after the rise, so the gift belongs to the level just reached; for most rows it
      // is null.
      if (const auto* row = status_.CashMachineConfig().GetLevel(data.CashMachine.Level))
        result.character = row->m_characterItem;
      break;
    }
    case WorkshopFamily::Coefficient: {
      data.LevelCoefficient().SetValue(data.LevelCoefficient().Value() + 1);
      const int k = data.LevelCoefficient().Value();
      result.event->upgradeLevel = k;
      // The level reward reads the current multiplier from here.
      prefs_.SetFloat("reward_coef", status_.CoefficientConfig().Levels[static_cast<size_t>(k)].m_coefficient);
      break;
    }
  }
  return result;
}

}  // namespace fw
