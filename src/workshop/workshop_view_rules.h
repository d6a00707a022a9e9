#pragma once
// What the workshop screen shows, as plain answers the view applies to its
// objects: a price display per upgrade family, the level camera for a room
// level, the scenery row of a spot, the income per hour.
#include <optional>
#include <string>
#include <vector>

#include "workshop/workshop_config.h"
#include "workshop/workshop_status.h"

namespace fw {

struct PriceDisplay {
  int level = 0;                 // the level text
  bool atMaximum = false;        // price and coin icon in the maximum colour, the button's maximum look
  bool showPriceText = true;
  bool showCoinIcon = true;
  bool showVideoMarker = false;
  std::string priceText;         // "MAX", "FREE" or the short number; unchanged when the text is hidden
  std::optional<bool> interactable;  // none: left as it was (at the maximum)
};

// The family's current level: room L, cash machine C, coefficient K.
int CurrentLevel(const WorkshopData& data, WorkshopFamily family);

// The display for coin value `coins`. A table that lacks the next row shows
// the maximum: nothing more can be bought there.
PriceDisplay ComputePriceDisplay(const WorkshopStatusManager& status, WorkshopFamily family, double coins);

// The position of the level camera for `level`: the last entry whose start
// level is at most `level`, scanning from the end; -1 when none qualifies.
int LevelCameraIndex(const std::vector<int>& startLevels, int level);

// Scenery rows of one spot. The row shown at `level` when the screen starts:
// the last row not above it (-1: none). The row a rise to `level` brings: the
// first row naming it exactly (-1: the scenery stays).
int SceneryRowFor(const UpdatingEnvironmentConfig& config, int level);
int SceneryRowExactly(const UpdatingEnvironmentConfig& config, int level);

// The three rates of the income, coins per minute (float division).
struct IncomeRates {
  float workshop = 0.f;
  float cash = 0.f;
  float characters = 0.f;
  float Total() const { return workshop + cash + characters; }
};
// Rates for the stored levels and the owned characters; a level no row
// describes earns nothing (and is logged by the lookup).
IncomeRates ComputeIncomeRates(const WorkshopData& data, const WorkshopTables& tables, const User& user);
// The whole coins per hour the counter shows: the fraction dropped.
long long IncomePerHour(const IncomeRates& rates);

}  // namespace fw
