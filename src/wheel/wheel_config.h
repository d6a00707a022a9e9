#pragma once
// The fortune wheel's tables and rules as plain state: which levels open a
// wheel, what its segments hold, how a prize is drawn before the wheel turns,
// where the wheel stops, and how far the progress bar is to the next wheel.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace fw {

class Random;

struct WheelFortuneConfig {
  int wheelSegmentsCount = 8;  // remote key "wheel_segment_count"
};

struct WheelGiftConfig {
  struct WheelGiftData {
    int weight = 0;
    int wheel_step_for_reward = 0;  // 0: drawn by weight; n > 0: the prize of the n-th spin
    std::string gift_id;
    std::string ToString() const;
  };
  struct PostLevelWheels {
    int level_number = 0;
    bool is_free = false;
    std::vector<WheelGiftData> gifts;  // segment order from segment 0
    std::string ToString() const;
  };

  std::vector<PostLevelWheels> postLevelsWheels;  // remote key "config_postlevel_wheels"
  int m_openWheelLevel = 5;
  int m_maxTurnWheelCountFree = 1;
  int m_maxTurnWheelCount = 3;           // remote key "wheel_spin_count"
  int showIntervalInRandomLevels = 4;    // remote key "wheel_show_in_random_levels"

  // The largest level_number of the list (0 for an empty list).
  int TriggerLevel() const;
  bool HasWheelForLevel(int level) const;
  // The listed wheel of `level`, else a random paid one, else a random free
  // one made paid for the rest of the run; null when the list is empty.
  PostLevelWheels* ChooseWheel(int level, Random& random);
};

// The tables of config/wheel.json: the segment count and one or more wheel
// configurations.
struct WheelTables {
  WheelFortuneConfig fortune;
  std::vector<WheelGiftConfig> configs;
};

inline constexpr std::string_view kWheelFile = "config/wheel.json";

// Reads {"wheelSegmentsCount": 8, "configs": [{"m_openWheelLevel": 5, ...,
// "postLevelsWheels": [{"level_number": 3, "is_free": true, "gifts": [...]}]}]}.
// Levels must rise through each list (the progress bar walks it in order), a
// wheel needs one gift per segment at most, weights are 0 or more. False
// with one line per fault, each naming `file` and the entry.
bool ReadWheelTables(const Json& j, std::string_view file, WheelTables* out, std::vector<std::string>* errors);

// The odds of one segment in the draw.
struct WheelOdds {
  float key = 0.f;  // the angle of the segment's upper edge, (360 / N) x (i + 1)
  float weight = 0.f;
  int wheelStep = 0;
  float chanceMin = 0.f, chanceMax = 0.f;

  bool IsForceItem(int step) const { return wheelStep == step; }
  bool IsTargetItem(float chance) const { return chanceMin <= chance && chance <= chanceMax; }
};

// The segments still on the wheel, in segment order.
class WheelDraw {
 public:
  std::vector<WheelOdds> items;

  // Spreads [0, 1] over the unforced items in proportion to their weights.
  void CalculateChances();
  // The prize of spin number `spin` for the draw `r` in [0, 1]: the item
  // forced to that spin, else the unforced item whose range holds r. A draw
  // above the last range (float rounding) goes to the unforced item whose
  // range ends last; when no unforced item is left either, the first item.
  // -1 only when no item is left.
  int PickTarget(int spin, float r) const;
  // Takes the won segment out and spreads the rest again.
  void Remove(float key);
  bool empty() const { return items.empty(); }
};

namespace WheelRotation {
// The stop angle for the segment with key `key`: that segment's middle
// under the pointer after `fullCircles` whole turns.
float FinalAngle(float key, int fullCircles, int segments);
// s(x) = x^3 (x (6x - 15) + 10), x held to 0..1.
float Ease(float x);
}  // namespace WheelRotation

// The two fill levels of the progress bar for `currentLevel`; false when the
// bar is not shown (below the opening level, or no further wheel exists).
struct WheelProgress {
  float startFill = 0.f, endFill = 0.f;
};
bool WheelProgressFor(const WheelGiftConfig& config, int currentLevel, WheelProgress* out);
// "67%": the fill in percent, halves to the even neighbour.
std::string WheelPercentText(float fill);

}  // namespace fw
