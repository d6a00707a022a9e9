/*
 * Turns stored levels, config rows and a coin value into plain results, keeping no state and
 * touching no scene object. The price display reads the current level, then settles on one of
 * three outcomes: maximum, video or coins. The row lookups return an index or -1, which a caller
 * must test before indexing. Income takes two steps, per-minute rates first and the hourly figure
 * from their sum.
 */
#include "workshop/workshop_view_rules.h"

#include <cmath>

#include "meta/string_utils.h"

namespace fw {

int CurrentLevel(const WorkshopData& data, WorkshopFamily family) {
  switch (family) {
    case WorkshopFamily::Room: return data.Level().Value();
    case WorkshopFamily::CashMachine: return data.CashMachine.Level;
    case WorkshopFamily::Coefficient: return data.LevelCoefficient().Value();
  }
  return 0;
}

PriceDisplay ComputePriceDisplay(const WorkshopStatusManager& status, WorkshopFamily family, double coins) {
  PriceDisplay d;
  d.level = CurrentLevel(status.Data(), family);
  const std::optional<int> price = status.NextPrice(family);
  // Comes first because the coin branch below dereferences the price. `interactable` stays unset
  // here.
  if (status.IsMax(family) || !price) {
    d.atMaximum = true;
    d.showPriceText = true;
    d.showCoinIcon = false;
    d.showVideoMarker = false;
    d.priceText = "MAX";
    return d;
  }
  // The coin value plays no part here, and `priceText` stays empty.
  if (status.IsRewardedVideo(family)) {
    d.interactable = true;
    d.showPriceText = false;
    d.showCoinIcon = false;
    d.showVideoMarker = true;
    return d;
  }
  // Compared as doubles, so 99.5 coins do not buy at a price of 100.
  if (*price != 0) {
    d.priceText = StringUtils::ToFormatedValue(static_cast<std::int32_t>(*price));
    d.interactable = coins >= *price;
  } else {
    d.priceText = "FREE";
    d.interactable = true;
  }
  d.showPriceText = true;
  d.showCoinIcon = true;
  d.showVideoMarker = false;
  return d;
}

int LevelCameraIndex(const std::vector<int>& startLevels, int level) {
  // With starts 1, 5, 10 and level 7, index 1 is returned. The cast before subtracting makes an
  // empty list start at -1, so the loop is skipped.
  for (int i = static_cast<int>(startLevels.size()) - 1; i >= 0; --i)
    if (startLevels[static_cast<size_t>(i)] <= level) return i;
  return -1;
}

int SceneryRowFor(const UpdatingEnvironmentConfig& config, int level) {
  for (int i = static_cast<int>(config.levelItems.size()) - 1; i >= 0; --i)
    if (config.levelItems[static_cast<size_t>(i)].m_level <= level) return i;
  return -1;
}

// With rows 1, 5, 10, a rise to 7 gives -1, where `SceneryRowFor` gives 1.
int SceneryRowExactly(const UpdatingEnvironmentConfig& config, int level) {
  for (size_t i = 0; i < config.levelItems.size(); ++i)
    if (config.levelItems[i].m_level == level) return static_cast<int>(i);
  return -1;
}

IncomeRates ComputeIncomeRates(const WorkshopData& data, const WorkshopTables& tables, const User& user) {
  IncomeRates r;
  if (const auto* row = tables.workshop.GetLevel(data.Level().Value()))
    r.workshop = static_cast<float>(row->m_incomeValue) / static_cast<float>(row->m_incomePeriod);
  if (const auto* row = tables.cashMachine.GetLevel(data.CashMachine.Level))
    r.cash = static_cast<float>(row->m_incomeValue) / static_cast<float>(row->m_incomePeriod);
  for (const auto& item : user.GetItems<CharacterItem>()) {
    const auto* c = static_cast<const CharacterItem*>(item.get());
    // Periods are checked positive where the tables are read; a stored item
    // with a broken period adds nothing rather than infinity.
    if (c->m_incomePeriod > 0)
      r.characters += static_cast<float>(c->m_incomeValue) / static_cast<float>(c->m_incomePeriod);
  }
  return r;
}

long long IncomePerHour(const IncomeRates& rates) {
  return static_cast<long long>(std::trunc(static_cast<double>(rates.Total()) * 60.0));
}

}  // namespace fw
