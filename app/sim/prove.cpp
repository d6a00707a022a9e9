/*
 * Plays each bomb template once per module order and judges it by its worst run. Choices turns a
 * template's facts into the orders to play. ProveBombs hands them to the game manager through two
 * override callbacks that read currentTemplate and currentOrder, so both must be set before
 * SetLobbyState is called for a run. Frames and bot steps then alternate until the bomb is solved,
 * its time runs out or a limit passes.
 */
#include "sim/prove.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bomb/bomb_info.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "game/bomb_game_manager.h"
#include "game/level_selection.h"
#include "root/game_app.h"
#include "sim/autoplay.h"

namespace fw {
namespace {

// Every way to pick `k` of `pool`, in order, stopping past `limit`.
void Combinations(const std::vector<int>& pool, int k, size_t limit, std::vector<std::vector<int>>* out) {
  std::vector<int> pick;
  auto rec = [&](auto&& self, size_t from) -> void {
    // Tested on entry, so at most limit + 1 picks are stored: with a limit of 20, a 21st pick
    // tells the caller there are too many without listing the rest.
    if (out->size() > limit) return;
    if (static_cast<int>(pick.size()) == k) {
      out->push_back(pick);
      return;
    }
    // Going on from the next index keeps picks free of repeats: pool {0, 1, 2} with k = 2 gives
    // 01, 02 and 12. A k of 0 gives one empty pick.
    for (size_t i = from; i < pool.size(); ++i) {
      pick.push_back(pool[i]);
      self(self, i + 1);
      pick.pop_back();
    }
  };
  rec(rec, 0);
}

// The orders of required modules the bomb is played with.
std::vector<std::vector<int>> Choices(const BombFacts& b, int most) {
  const int required = ClampModulesToSolve(b.modulesToSolve, b.moduleCount);
  // A fixed order leaves a single choice, the first modules by index: three required modules give
  // 0, 1, 2.
  if (b.fixedModuleOrder) {
    std::vector<int> order(static_cast<size_t>(required));
    for (int i = 0; i < required; ++i) order[static_cast<size_t>(i)] = i;
    return {order};
  }
  std::vector<int> taken;
  // Ids that are out of range, repeated or beyond the required count are dropped, so taken never
  // outgrows the number of modules to solve.
  for (int id : b.mandatoryModulesID)
    if (id >= 0 && id < b.moduleCount && static_cast<int>(taken.size()) < required &&
        std::find(taken.begin(), taken.end(), id) == taken.end())
      taken.push_back(id);
  std::vector<int> pool;
  for (int i = 0; i < b.moduleCount; ++i)
    if (std::find(taken.begin(), taken.end(), i) == taken.end()) pool.push_back(i);
  std::vector<std::vector<int>> picks;
  Combinations(pool, required - static_cast<int>(taken.size()), static_cast<size_t>(most), &picks);
  std::vector<std::vector<int>> orders;
  // Seeded from the sublevel index alone, so the same template gets the same orders in every
  // proof.
  Random shuffle(static_cast<std::uint64_t>(b.sublevelIndex) * 7919u + 1u);
  // Six free modules with three to pick make 20 choices, which fit a limit of 20; seven make 35
  // and go on to the seeded draws below.
  if (picks.size() <= static_cast<size_t>(most)) {
    for (auto& p : picks) {
      std::vector<int> order = taken;
      order.insert(order.end(), p.begin(), p.end());
      // The list order is the player's; shuffled as the game does.
      for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(shuffle.Range(0, static_cast<int>(i)))]);
      orders.push_back(order);
    }
    return orders;
  }
  // Index 3 with 20 draws uses seeds 3001 to 3020. Draws are not compared with each other, so an
  // order can come up twice and the table counts plays, not distinct orders.
  for (int seed = 1; seed <= most; ++seed) {
    Random rng(static_cast<std::uint64_t>(b.sublevelIndex) * 1000u + static_cast<std::uint64_t>(seed));
    orders.push_back(RandomizeModuleOrder(b.modulesToSolve, b.moduleCount, b.mandatoryModulesID, rng));
  }
  return orders;
}

// The result of one run; the run with the least time to spare stands for its template in the
// table.
struct Play {
  bool defused = false;
  float used = 0.f;       // seconds of countdown used (wrong steps included)
  float countdown = -1.f;  // kNoCountdown without one
};

}  // namespace

int ProveBombs(GameApp& game, World& world, headless::HeadlessRunner& runner, const ProveOptions& options,
               std::ostream& out, std::ostream& err) {
  BombGameManager* gm = game.manager();
  if (!gm) {
    err << "fuseworks-sim: --prove: the game has no bomb controller\n";
    return 1;
  }
  // Which levels play each bomb, for the table.
  std::map<std::string, std::set<int>> levelsOf;
  for (const Level& level : game.config().levelsConfig.levels)
    for (const std::string& name : BombsForSubLevels(gm->allBombsInfo, level)) levelsOf[name].insert(level.level_number);
  // The pointers lead into gm->allBombsInfo, so that list must stay as it is while the proof runs.
  std::vector<const BombFacts*> bombs;  // every template once: the max-rank pool holds them all
  std::set<std::string> seen;
  for (const BombFacts& b : gm->allBombsInfo)
    if (seen.insert(b.templateName).second) bombs.push_back(&b);

  std::string currentTemplate;
  std::vector<int> currentOrder;
  // Both callbacks hold references to locals, so they must be reset before this function returns.
  gm->bombPackageOverride = [&](int) { return std::vector<std::string>{currentTemplate}; };
  gm->moduleOrderOverride = [&](const BombInfo&) { return currentOrder; };
  AutoplayBot bot(world, runner);
  // A bomb left to run out on purpose would count as a failure here.
  bot.timeOutShare = 0.f;

  int failures = 0;
  // Only timed bombs lower this; without one below 100% the last line names no bomb.
  double worstShare = 1.0;
  std::string worstBomb;
  out << fmt::format("{:<16} {:>7} {:>8} {:>9} {:>9} {:>7}  {}\n", "bomb", "choices", "defused", "used s",
                     "countdown", "spare", "levels");
  for (const BombFacts* b : bombs) {
    const auto orders = Choices(*b, options.choices);
    int defused = 0;
    Play worst;
    double share = 2.0;  // above any share: the first play sets it
    std::string why;
    for (const auto& order : orders) {
      currentTemplate = b->templateName;
      currentOrder = order;
      gm->SetLobbyState(false, false);
      const double start = world.time().time;
      const float countdown = gm->levelTime;
      // The 5 extra seconds let the game's own time-out end a timed run first. A bomb without a
      // countdown counts as stuck after 180 s.
      const double limit = countdown > 0.f ? countdown + 5.0 : 180.0;
      Play play{.countdown = countdown};
      while (world.time().time - start < limit) {
        runner.Frame();
        bot.Step();
        if (gm->currentBomb && static_cast<int>(gm->m_ModulesSolvedHashSet.size()) >= gm->modulesToSolve) {
          play.defused = true;
          break;
        }
        if (gm->currentGameState == GameState::ExtraEventTimeOut) break;
      }
      // Read from the countdown, not the clock, so that time lost to wrong steps counts: 60 s with
      // 42 left is 18 used.
      play.used = countdown > 0.f ? countdown - gm->m_TimeLeft : static_cast<float>(world.time().time - start);
      if (play.defused) ++defused;
      // A failed run scores 0 and an untimed success 1; 18 s used of 60 scores 0.7.
      const double s = !play.defused ? 0.0 : countdown > 0.f ? (countdown - play.used) / countdown : 1.0;
      if (s < share) {
        share = s;
        worst = play;
      }
      // The first failing order is the one explained; later ones only show in the defused count.
      if (!play.defused && why.empty()) {
        std::string ids;
        for (int id : order) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        why = fmt::format("not defused with modules {} ({})", ids,
                          countdown > 0.f && gm->m_TimeLeft <= 0.f ? "the countdown ran out" : "the bot was stuck");
      }
    }
    std::string levels;
    for (int l : levelsOf[b->templateName]) levels += (levels.empty() ? "" : ",") + std::to_string(l);
    if (levels.empty()) levels = "max rank";
    const bool timed = worst.countdown > 0.f;
    out << fmt::format("{:<16} {:>7} {:>8} {:>9.1f} {:>9} {:>7}  {}\n", b->templateName, orders.size(),
                       fmt::format("{}/{}", defused, orders.size()), worst.used,
                       timed ? fmt::format("{:.0f}", worst.countdown) : std::string("none"),
                       timed ? fmt::format("{:.0f}%", share * 100.0) : std::string("-"), levels);
    // A failed order also has a share of 0, so the else keeps a bomb from being counted as failing
    // twice.
    if (defused < static_cast<int>(orders.size())) {
      ++failures;
      err << "fuseworks-sim: --prove: " << b->templateName << ": " << why << "\n";
    } else if (timed && share < options.minSpare) {
      ++failures;
      err << fmt::format("fuseworks-sim: --prove: {}: only {:.0f}% of its {:.0f} s countdown to spare (at least "
                         "{:.0f}% needed)\n",
                         b->templateName, share * 100.0, worst.countdown, options.minSpare * 100.0);
    }
    if (timed && share < worstShare) {
      worstShare = share;
      worstBomb = b->templateName;
    }
  }
  gm->bombPackageOverride = nullptr;
  gm->moduleOrderOverride = nullptr;
  out << fmt::format("fuseworks-sim: --prove: {} levels, {} bombs, worst spare {:.0f}% ({}); {} failing\n",
                     game.config().levelsConfig.levels.size(), bombs.size(), worstShare * 100.0, worstBomb, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace fw
