#include "sim/autoplay_instructions.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "bomb/bomb_info.h"
#include "bomb/module_class.h"
#include "instructions/instruction_step_item.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"
#include "modules/button_module_script.h"
#include "modules/clock_script.h"
#include "modules/covered_button_module_script.h"
#include "modules/removable_parts_scripts.h"
#include "modules/wire_script.h"

namespace fw {
namespace {

// What a player can read off a module on the bomb: its words and its colour.
struct Looks {
  std::set<std::string> words;  // in capitals
  std::optional<glm::vec4> color;
};

Looks LooksOf(ModuleClass& m) {
  Looks l;
  auto add = [&](const std::string& s) {
    if (!s.empty()) l.words.insert(ToUpperAscii(s));
  };
  add(m.GetLabel());
  // The colour cue's letter on the bomb matches the name and letter the entry shows.
  if (m.colourCueLabel && m.colourCueLabel->activeSelf()) add(m.colourCue);
  if (auto* c = dynamic_cast<CoveredButtonModuleScript*>(&m)) add(c->instructionsName);
  if (auto* b = dynamic_cast<ButtonModuleScript*>(&m)) add(b->colorName);
  if (auto* clock = dynamic_cast<ClockScript*>(&m)) add(ClockCaption(clock->desiredHour));
  if (auto* w = dynamic_cast<WireScript*>(&m)) l.color = w->color;
  if (auto* p = dynamic_cast<RemovablePartsScripts*>(&m)) l.color = p->imageColor;
  return l;
}

InstructionStepItem* ShownItem(InstructionUIHelper& entry) {
  for (InstructionStepItem* item : entry.itens)
    if (item && item->gameObject().activeSelf()) return item;
  return nullptr;
}

bool SameKind(ModuleType shown, const ModuleClass& m) {
  if (shown == m.moduleType) return true;
  auto* part = dynamic_cast<const RemovablePartsScripts*>(&m);
  return shown == ModuleType::ColoredButton && part && m.moduleType == ModuleType::RemovablePart;
}

// How well a module fits what the item shows; negative when it cannot be it.
int Fit(InstructionStepItem& item, ModuleClass& m) {
  if (!SameKind(item.moduleType, m)) return -1;
  const Looks looks = LooksOf(m);
  int score = 0;
  if (item.image && !m.instructionImage.empty()) {
    if (item.image->sprite == m.instructionImage)
      ++score;
    else if (item.moduleType != ModuleType::Wire && item.moduleType != ModuleType::Keypad &&
             item.moduleType != ModuleType::Clock && item.moduleType != ModuleType::HoldButton &&
             item.moduleType != ModuleType::ColoredButton)
      return -1;  // the picture shows another module
  }
  const std::string caption = ToUpperAscii(item.caption());
  if (!caption.empty()) {
    if (!looks.words.count(caption)) return -1;
    score += 2;
  }
  if (item.imageToColor && looks.color) {
    const glm::vec4 d = item.imageToColor->color - *looks.color;
    if (glm::dot(d, d) > 1e-4f) return -1;
    score += 2;
  }
  return score;
}

}  // namespace

std::vector<ModuleClass*> ReadInstructionSteps(const InstructionsPanel& panel, const BombInfo& bomb,
                                               const std::vector<int>& trueOrder) {
  std::vector<ModuleClass*> plan;
  std::set<ModuleClass*> taken;
  const auto& modules = bomb.modules();
  for (size_t i = 0; i < panel.instructionSteps.size(); ++i) {
    InstructionUIHelper* entry = panel.instructionSteps[i].get();
    InstructionStepItem* item = entry ? ShownItem(*entry) : nullptr;
    ModuleClass* best = nullptr;
    int bestFit = -1;
    if (item) {
      for (ModuleClass* m : modules) {
        if (!m || taken.count(m) || m->specialEventModule) continue;
        const int fit = Fit(*item, *m);
        // Look-alikes (two red buttons) a person tells apart by looking
        // closer; the bot settles the tie with the bomb's own order.
        const bool truth = i < trueOrder.size() && trueOrder[i] >= 0 &&
                           trueOrder[i] < static_cast<int>(modules.size()) &&
                           modules[static_cast<size_t>(trueOrder[i])] == m;
        if (fit > bestFit || (fit == bestFit && fit >= 0 && truth)) {
          best = m;
          bestFit = fit;
        }
      }
    }
    if (best) taken.insert(best);
    plan.push_back(best);
  }
  return plan;
}

}  // namespace fw
