/*
 * Cuts a wire: a player's interaction, once the tool check lets it through, and Demine both end in
 * Cut, which reports the module completed before it swaps the intact mesh for the cut one.
 * ResetModule swaps them back, so the same wire can be cut again.
 */
#include "modules/wire_script.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "bomb/round_view.h"

namespace fw {

void WireScript::Awake() {
  moduleType = ModuleType::Wire;
  SetInteractionArray({&gameObject()});
}

void WireScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  RoundView* round = Round();
  if (round && round->UsesTools() && round->CurrentTool() != Tool::Cutter) {
    // Not a mistake: the player is only told which tool cuts.
    ShowTip(Tool::Cutter);
    return;
  }
  Cut();
}

void WireScript::Demine() { Cut(); }

void WireScript::Cut() {
  CompletedModule();
  CutWire();
  HideTip();
  if (RoundView* round = Round()) round->PlayWireCutSound();
}

void WireScript::CutWire() {
  if (normalVersionMesh) normalVersionMesh->SetActive(false);
  if (cutVersionMesh) cutVersionMesh->SetActive(true);
  if (sparkParticles)
    if (auto* sparks = sparkParticles->GetComponentInChildren<ParticleSystem>(true)) {
      sparkParticles->SetActive(true);
      // Particles left from an earlier cut are dropped, so the burst starts afresh after a reset.
      sparks->Clear();
      sparks->Play();
    }
}

void WireScript::ResetModule() {
  ModuleClass::ResetModule();
  if (cutVersionMesh) cutVersionMesh->SetActive(false);
  if (normalVersionMesh) normalVersionMesh->SetActive(true);
}

glm::vec4 WireScript::GetColor() {
  if (normalVersionMesh)
    if (auto* r = normalVersionMesh->GetComponentInChildren<MeshRenderer>(true)) color = r->material.color;
  return color;
}

InstructionEntry WireScript::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  // The tint is the stored colour; the mesh is not read here, so GetColor must have run for it to
  // match the material.
  if (e.kind == ModuleType::Wire) e.tint = color;
  return e;
}

}  // namespace fw
