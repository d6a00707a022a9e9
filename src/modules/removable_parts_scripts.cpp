#include "modules/removable_parts_scripts.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "bomb/round_view.h"
#include "modules/part_motion.h"

namespace fw {

void RemovablePartsScripts::Awake() {
  moduleType = ModuleType::RemovablePart;
  SetInteractionArray({&gameObject()});
  GetPartStates();
  numberOfTapsNeeded = static_cast<int>(partState.size());
  for (int i = 0; i < static_cast<int>(partState.size()); ++i) ShowState(i, i == 0);
  if (!usedState) return;
  // The used look is a dark shade of the part's colour.
  MeshRenderer* r = usedState->GetComponent<MeshRenderer>();
  if (!r && usedState->transform().childCount() > 0)
    r = usedState->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
  if (r) {
    const glm::vec4 shade{imageColor.r * 0.2f, imageColor.g * 0.2f, imageColor.b * 0.2f, 1.f};
    r->color = shade;  // the renderer may wake after this part and seeds its material from it
    r->material.color = shade;
  }
  if (pressParticles)
    if (auto* ps = pressParticles->GetComponentInChildren<ParticleSystem>(true)) ps->startColor = imageColor;
}

void RemovablePartsScripts::GetPartStates() {
  partState.clear();
  if (!partStates) return;
  for (Transform* c : partStates->transform().children()) partState.push_back(&c->gameObject());
}

void RemovablePartsScripts::ShowState(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(partState.size())) return;
  if (GameObject* s = partState[static_cast<size_t>(index)]) s->SetActive(shown);
}

void RemovablePartsScripts::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  PullPart();
  HideTip();
}

void RemovablePartsScripts::PullPart() {
  const int states = static_cast<int>(partState.size());
  const int current = states - numberOfTapsNeeded;
  constexpr float kTravel = 0.03f;
  // A toy's last piece pops off the bomb and is gone when it has flown; any
  // other look gives way to the next at once.
  if (popOut && numberOfTapsNeeded == 1 && current >= 0 && current < states && partState[static_cast<size_t>(current)])
    PartMotion::PopOff(partState[static_cast<size_t>(current)], {0.f, 0.f, -kTravel * 4.f});
  else
    ShowState(current, false);
  --numberOfTapsNeeded;
  if (RoundView* round = Round()) {
    if (popOut)
      round->PlayRemoveSound();
    else
      round->PlayButtonSound();
  }
  if (numberOfTapsNeeded < 1) {
    if (usedState) {
      usedState->SetActive(true);
      if (!popOut) PartMotion::Press(usedState, glm::vec3(0.f));  // flush with the bezel: it gives in place
    }
    CompletedModule();
  } else {
    ShowState(states - numberOfTapsNeeded, true);
    // A button dips and comes back; a toy's next look rises out of it.
    const int next = states - numberOfTapsNeeded;
    if (popOut && next >= 0 && next < states)
      PartMotion::Settle(partState[static_cast<size_t>(next)], {0.f, 0.f, kTravel * 1.5f});
    else if (!popOut)
      PartMotion::Press(partStates, {0.f, 0.f, kTravel});
  }
}

InstructionEntry RemovablePartsScripts::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  // A plain part (no toy) reads as a coloured button, in the part's colour.
  if (e.kind == ModuleType::RemovablePart && !toyPart) {
    e.kind = ModuleType::ColoredButton;
    e.tint = imageColor;
  } else if (e.kind == ModuleType::ColoredButton) {
    e.tint = imageColor;
  }
  return e;
}

}  // namespace fw
