/*
 * Counts taps for each screw and takes the plate off when no screw is in place. Start builds three
 * parallel lists in which one index stands for one screw; the screw list must come first, since
 * the other two take their size from it. An accepted tap passes through Interact, RemoveScrew and
 * CheckScrews, and the last screw leads on to CompletedModule. When the round uses tools, a tap
 * with another tool ends early with a tip.
 */
#include "modules/blocking_panel_script.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "bomb/round_view.h"
#include "modules/object_visual_removal.h"

namespace fw {

void BlockingPanelScript::Start() {
  if (tapsToUnscrew < 1)
    Log::Warning("Blocking panel '" + gameObject().name() + "': tapsToUnscrew " + std::to_string(tapsToUnscrew) +
                 " is below 1; each screw comes out on its first tap");
  GetScrews();
  SetScrewTapsArray();
  SetInteractionArray(screw);
  screwsState.assign(screw.size(), true);
  if (panel && !panel->activeSelf()) panel->SetActive(true);
}

void BlockingPanelScript::GetScrews() {
  screw.clear();
  if (!screws) return;
  for (Transform* c : screws->transform().children()) screw.push_back(&c->gameObject());
}

void BlockingPanelScript::SetScrewTapsArray() { screwTaps.assign(screw.size(), tapsToUnscrew); }

void BlockingPanelScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  RoundView* round = Round();
  // Without a round, or in a round that uses no tools, the tap is accepted whatever tool is held.
  if (round && round->UsesTools() && round->CurrentTool() != Tool::Screwdriver) {
    ShowTip(Tool::Screwdriver);
    return;
  }
  RemoveScrew(interactObject);
  HideTip();
}

void BlockingPanelScript::RemoveScrew(GameObject* screwObject) {
  // The three lists are public and could differ in length, so only indexes present in all of them
  // are visited.
  const size_t n = std::min({screw.size(), screwTaps.size(), screwsState.size()});
  for (size_t i = 0; i < n; ++i) {
    if (!screwObject || screw[i] != screwObject) continue;
    --screwTaps[i];
    Transform& t = screwObject->transform();
    // The turn is about the axis of the move that follows, so the steps add up: three taps give 90
    // degrees and 0.24 units.
    t.Rotate({0.f, 0.f, kTurnDegrees}, Space::Self);
    t.Translate({0.f, 0.f, kBackOut}, Space::Self);
    Puff(*screwObject);
    // At or below zero: a panel whose data asks for no taps must still come off.
    if (screwsState[i] && screwTaps[i] <= 0) {
      // Clearing the flag makes the removal start only once; a later tap still lowers the count
      // but passes this branch by.
      screwsState[i] = false;
      if (auto* collider = screwObject->GetComponent<SphereCollider>()) collider->SetEnabled(false);
      if (auto* removal = screwObject->GetComponent<ObjectVisualRemoval>()) {
        removal->RemoveFromPlay();
      } else {
        Log::Warning("Screw '" + screwObject->name() + "' has no ObjectVisualRemoval; it is hidden instead");
        screwObject->SetActive(false);
      }
    }
  }
  if (RoundView* round = Round()) round->PlayWireCutSound();
  // Runs even when the object matched no screw, so a panel without screws completes on its first
  // accepted tap.
  CheckScrews();
}

void BlockingPanelScript::Puff(GameObject& screwObject) {
  if (!screwParticles) return;
  GameObject* copy = InstantiateCopy(world(), *screwParticles, screwObject.transform().position(),
                                     glm::quat(1.f, 0.f, 0.f, 0.f));
  if (!copy) return;
  // The panel's own layer is the fallback when there is no asset library to look up "Bomb".
  int bombLayer = gameObject().layer();
  if (auto* library = world().GetService<AssetLibrary>()) library->layers().Find("Bomb", &bombLayer);
  Layers::SetLayerOnAll(*copy, bombLayer);
  // The puff takes the colour of the screw head.
  if (screwObject.transform().childCount() == 0) return;
  // The colour is read from the first child, so the head's renderer has to sit there; without one
  // the puff keeps its own colour.
  auto* head = screwObject.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
  auto* effect = copy->GetComponentInChildren<ParticleSystem>(true);
  if (head && effect) effect->startColor = head->material.color;
}

void BlockingPanelScript::CheckScrews() {
  if (std::find(screwsState.begin(), screwsState.end(), true) != screwsState.end()) return;
  CompletedModule();
}

void BlockingPanelScript::CompletedModule() {
  // Set before the check for a plate, so a panel without one becomes inactive too.
  moduleActive = false;
  if (!panel) return;
  if (auto* removal = panel->GetComponent<ObjectVisualRemoval>())
    removal->RemoveFromPlay();
  else
    panel->SetActive(false);  // a plate that cannot fly is at least out of the way
}

}  // namespace fw
