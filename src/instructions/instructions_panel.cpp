/*
 * Builds the lists of step and crate entries and sizes the card around the steps. Instantiate
 * copies a template into one of the lists, after which FitCard fits the rows and rebuilds the
 * layout. Module numbers run ahead of list positions when several modules share a step, so
 * checkMarksSkipped and instructionsNotShown are subtracted to turn a module number into a step
 * index. ClearInstructions resets both counters and the scroll along with the lists.
 */
#include "instructions/instructions_panel.h"

#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "instructions/instruction_ui_helper.h"

namespace fw {
namespace {

float LocalX(const GameObject& o) {
  if (const auto* rect = o.GetComponent<RectTransform>()) return rect->anchoredPosition.x;
  return o.transform().localPosition().x;
}

// A step this far right is off the list's visible width: scroll by one entry.
constexpr float kRevealScrollX = 500.f;
constexpr float kScrollStep = 120.f;

}  // namespace

GameObject& InstructionsPanel::Panel() const {
  return instructionsStepsPanel ? *instructionsStepsPanel : gameObject();
}

float InstructionsPanel::PanelX() const { return LocalX(Panel()); }

void InstructionsPanel::SetPanelX(float x) {
  GameObject& panel = Panel();
  if (auto* rect = panel.GetComponent<RectTransform>()) {
    rect->anchoredPosition.x = x;
  } else {
    glm::vec3 p = panel.transform().localPosition();
    p.x = x;
    panel.transform().SetLocalPosition(p);
  }
}

// Entries that no longer resolve stay in as null, so positions match the list and callers have to
// check each pointer.
std::vector<InstructionUIHelper*> InstructionsPanel::Live(const std::vector<Ref<InstructionUIHelper>>& list) {
  std::vector<InstructionUIHelper*> live;
  live.reserve(list.size());
  for (const auto& entry : list) live.push_back(entry.get());
  return live;
}

// Returns null without a template, or when the copy lacks the component. With hiddenItemsLater the
// entry is tied to its template, because its empty item slots are built from there later; the
// template has to stay around for that.
InstructionUIHelper* InstructionsPanel::Instantiate(GameObject* tpl, std::vector<Ref<InstructionUIHelper>>& list,
                                                    bool hiddenItemsLater) {
  if (!tpl) {
    Log::Error("Instructions panel has no entry template");
    return nullptr;
  }
  // A step shows one of its many items: the others are not built at all.
  InstructionUIHelper* source = hiddenItemsLater ? tpl->GetComponent<InstructionUIHelper>() : nullptr;
  GameObject* copy =
      InstantiateUnder(world(), *tpl, &Panel().transform(), nullptr, source ? source->HiddenItems() : CloneLeaveOut());
  InstructionUIHelper* entry = copy ? copy->GetComponent<InstructionUIHelper>() : nullptr;
  if (entry && source) entry->BuildItemsFrom(*source);
  if (entry) list.push_back(entry->ref<InstructionUIHelper>());
  FitCard();
  return entry;
}

InstructionUIHelper* InstructionsPanel::InstantiateInstruction() {
  return Instantiate(stepInstruction, instructionSteps, true);
}

InstructionUIHelper* InstructionsPanel::InstantiateCrateInstruction() {
  return Instantiate(crateInstruction, openCrateInstructions, false);
}

void InstructionsPanel::ClearInstructions() {
  for (auto* list : {&instructionSteps, &openCrateInstructions}) {
    for (InstructionUIHelper* entry : Live(*list))
      if (entry) {
        entry->gameObject().SetActive(false);  // out of the layout before it is gone
        world().Destroy(&entry->gameObject());
      }
    // Emptied before FitCard runs, so the entries being destroyed are not counted as rows.
    list->clear();
  }
  instructionsNotShown = 0;
  checkMarksSkipped = 0;
  SetPanelX(0.f);
  FitCard();
}

// Runs once, before FitCard first writes: afterwards the card and the spacing hold fitted values,
// and measuring those would make a tightened layout the new normal.
void InstructionsPanel::MeasureCard() {
  if (cardMeasured_) return;
  cardMeasured_ = true;
  if (auto* card = instructionStepsParent ? instructionStepsParent->GetComponent<RectTransform>() : nullptr) {
    cardLayout.drawnCardHeight = card->sizeDelta.y;
    cardLayout.drawnCentreY = card->anchoredPosition.y;
  }
  // The list stretches between the card's header and its caption.
  if (auto* steps = instructionsStepsPanel ? instructionsStepsPanel->GetComponent<RectTransform>() : nullptr;
      steps && steps->anchorMin.y == 0.f && steps->anchorMax.y == 1.f) {
    // With stretched anchors and a central pivot, sizeDelta.y is minus the sum of both margins.
    // For a size of -310 and a position of -45 the header is 155 + 45 = 200 and the footer 155 -
    // 45 = 110.
    cardLayout.headerHeight = -0.5f * steps->sizeDelta.y - steps->anchoredPosition.y;
    cardLayout.footerHeight = -0.5f * steps->sizeDelta.y + steps->anchoredPosition.y;
  }
  if (auto* row = stepInstruction ? stepInstruction->GetComponent<RectTransform>() : nullptr)
    cardLayout.rowHeight = row->sizeDelta.y;
  if (auto* layout = Panel().GetComponent<LayoutGroup>()) cardLayout.spacing = layout->spacing;
}

void InstructionsPanel::FitCard() {
  auto* card = instructionStepsParent ? instructionStepsParent->GetComponent<RectTransform>() : nullptr;
  auto* layout = Panel().GetComponent<LayoutGroup>();
  if (!card) {
    if (layout) layout->Rebuild();
    return;
  }
  MeasureCard();
  UiRect placed;
  const Canvas* canvas = nullptr;
  if (!UiCanvasRect(*instructionStepsParent, &placed, &canvas) || !canvas) return;
  int rows = 0;
  for (InstructionUIHelper* entry : Steps())
    if (entry) ++rows;
  cardRows_ = cardLayout.Fit(rows, canvas->Size(world().screen()).y);
  card->sizeDelta.y = cardRows_.cardHeight;
  card->anchoredPosition.y = cardRows_.cardCentreY;
  card->transform().SetLocalScale(glm::vec3(cardRows_.scale, cardRows_.scale, 1.f));
  // A shrinking entry sets its own height from the size it started with, so writing the row height
  // here would make it jump.
  for (InstructionUIHelper* entry : Steps())
    if (entry && !entry->shrinking())
      if (auto* rect = entry->gameObject().GetComponent<RectTransform>()) rect->sizeDelta.y = cardRows_.rowHeight;
  if (layout) {
    layout->spacing = cardRows_.spacing;
    layout->Rebuild();
  }
}

void InstructionsPanel::ShowSteps(bool shown) {
  for (InstructionUIHelper* entry : Steps())
    if (entry) entry->gameObject().SetActive(shown);
}

void InstructionsPanel::ShowCrates(bool shown) {
  for (InstructionUIHelper* entry : Crates())
    if (entry) entry->gameObject().SetActive(shown);
}

// The delay counts for an animated show; hiding takes effect at once, whatever animate says.
void InstructionsPanel::ToggleShowInstructionSteps(bool show, bool animate, float delayToAnimate) {
  if (animate && show)
    Invoke(&InstructionsPanel::ShowNormalInstructions, delayToAnimate);
  else
    ShowSteps(show);
}

void InstructionsPanel::ShowNormalInstructions() {
  if (auto* animator = Panel().GetComponent<Animator>()) animator->SetTrigger("Intro");
  ShowSteps(true);
}

void InstructionsPanel::ToggleShowOpenCrateInstructions(bool show, bool animate, float delayToAnimate) {
  if (animate && show) {
    Invoke(&InstructionsPanel::ShowOpenCrateInstructions, delayToAnimate);
  } else if (animate) {
    // The "End" trigger is set first and the entries go 0.5 later, so they are still there
    // meanwhile. delayToAnimate is not used for hiding.
    if (auto* animator = Panel().GetComponent<Animator>()) animator->SetTrigger("End");
    Invoke(&InstructionsPanel::HideOpenCrateInstructions, 0.5f);
  } else {
    ShowCrates(show);
  }
}

void InstructionsPanel::ShowOpenCrateInstructions() { ShowCrates(true); }
void InstructionsPanel::HideOpenCrateInstructions() { ShowCrates(false); }

// Example: modules 0 and 1 share a step. Completing 0 with isSameStep just counts the skip;
// completing 1 then ticks step 1 - 1 = 0.
void InstructionsPanel::ShowInstructionCheckMark(int completedModule, bool isSameStep) {
  if (isSameStep) {
    ++checkMarksSkipped;
    return;
  }
  if (InstructionUIHelper* step = StepAt(completedModule - checkMarksSkipped)) step->ShowCheckMark();
}

void InstructionsPanel::Reveal(int index) {
  InstructionUIHelper* step = StepAt(index);
  if (!step) return;
  step->Unhide();
  // The step's x is relative to the list, so scrolling does not change it: each step revealed at
  // 500 or beyond moves the list another 120 to the left.
  if (LocalX(step->gameObject()) >= kRevealScrollX) SetPanelX(PanelX() - kScrollStep);
}

void InstructionsPanel::ShowNextInstructionStep(int completedModule, bool isSameStep) {
  Log::Debug("Completed: " + std::to_string(completedModule));
  if (isSameStep) {
    ++instructionsNotShown;
    return;
  }
  // Shifted like the check marks but by a separate counter, which InstructionAfterOpening also
  // changes.
  Reveal(completedModule - instructionsNotShown);
}

// Taking one off makes later reveals land one step further: with the counter going from 0 to -1,
// completing module 1 reveals step 2.
void InstructionsPanel::InstructionAfterOpening(int) {
  --instructionsNotShown;
  Reveal(1);
}

// Uses the check marks' counter, so a module's highlight and its tick fall on the same entry as
// long as no skip is counted in between.
void InstructionsPanel::SelectInstruction(int currentModule) {
  if (InstructionUIHelper* step = StepAt(currentModule - checkMarksSkipped)) step->SelectStepItem();
}

void InstructionsPanel::UnselectInstruction(int currentModule) {
  if (InstructionUIHelper* step = StepAt(currentModule - checkMarksSkipped)) step->UnselectStepItem();
}

InstructionUIHelper* InstructionsPanel::StepAt(int index) const {
  // An index past the list is ignored rather than read outside it.
  if (index < 0 || index >= static_cast<int>(instructionSteps.size())) return nullptr;
  return instructionSteps[static_cast<size_t>(index)].get();
}

// Positions count from 0: a stepToShow of 0 covers all but the first entry, and -1 covers that one
// too. Entries up to stepToShow are left as they are, not uncovered.
void InstructionsPanel::HideNextSteps(int stepToShow) {
  for (size_t i = 0; i < instructionSteps.size(); ++i)
    if (InstructionUIHelper* entry = instructionSteps[i].get(); entry && static_cast<int>(i) > stepToShow) entry->Hide();
}

}  // namespace fw
