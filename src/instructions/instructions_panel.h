#pragma once
// The on-screen list of a bomb's steps: which modules to work and in which
// order, with the crate entry first while the bomb's crate is closed.
#include <vector>

#include "engine/core/component.h"
#include "instructions/instructions_card_layout.h"

namespace fw {

class GameObject;
class InstructionUIHelper;
class PointerHandler;

class InstructionsPanel : public Component {
  FW_COMPONENT(InstructionsPanel)
 public:

  PointerHandler* instructionsTouchScreen = nullptr;
  GameObject* stepInstruction = nullptr;   // template of a step entry
  GameObject* crateInstruction = nullptr;  // template of a crate entry
  GameObject* instructionStepsParent = nullptr;
  GameObject* instructionsStepsPanel = nullptr;  // parent of the entries; "Intro" and "End"
  GameObject* screenlocker = nullptr;
  // The entries made for the bomb on screen; they are destroyed with the
  // list, so they are held by handle.
  std::vector<Ref<InstructionUIHelper>> instructionSteps;
  std::vector<Ref<InstructionUIHelper>> openCrateInstructions;
  // The live entries, in order (a destroyed one reads as null).
  std::vector<InstructionUIHelper*> Steps() const { return Live(instructionSteps); }
  std::vector<InstructionUIHelper*> Crates() const { return Live(openCrateInstructions); }
  int instructionsNotShown = 0;
  int checkMarksSkipped = 0;

  InstructionUIHelper* InstantiateInstruction();
  InstructionUIHelper* InstantiateCrateInstruction();
  void ClearInstructions();
  void ToggleShowInstructionSteps(bool show, bool animate, float delayToAnimate);
  void ShowNormalInstructions();
  void ToggleShowOpenCrateInstructions(bool show, bool animate, float delayToAnimate);
  void ShowOpenCrateInstructions();
  void HideOpenCrateInstructions();
  void ShowInstructionCheckMark(int completedModule, bool isSameStep);
  void ShowNextInstructionStep(int completedModule, bool isSameStep);
  void InstructionAfterOpening(int modules);
  void SelectInstruction(int currentModule);
  void UnselectInstruction(int currentModule);
  void HideNextSteps(int stepToShow);

  // The x the list is scrolled to (the entries' parent's local x).
  float PanelX() const;

  // Sizes the card for the steps it lists on this screen's canvas: it grows
  // for a long list and its rows tighten when the canvas runs out.
  void FitCard();
  // The card's measures as drawn, read from the card on the first fit.
  InstructionsCardLayout cardLayout;
  const CardRows& cardRows() const { return cardRows_; }

 protected:
  void OnEnable() override { FitCard(); }

 private:
  InstructionUIHelper* Instantiate(GameObject* tpl, std::vector<Ref<InstructionUIHelper>>& list, bool hiddenItemsLater);
  static std::vector<InstructionUIHelper*> Live(const std::vector<Ref<InstructionUIHelper>>& list);
  void ShowSteps(bool shown);
  void ShowCrates(bool shown);
  // Reveals a step and scrolls the list when the step sits far right.
  void Reveal(int index);
  void SetPanelX(float x);
  InstructionUIHelper* StepAt(int index) const;
  GameObject& Panel() const;
  void MeasureCard();

  bool cardMeasured_ = false;
  CardRows cardRows_;
};

}  // namespace fw
