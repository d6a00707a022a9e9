#pragma once
// What the player sees of a wrong step, a defused bomb and a loss beyond the
// controller's own rules: a red flash and a red clock, the "DEFUSED" banner
// with a burst of sparkles, the blast (flash, fire, smoke, camera shake) and
// the loss panel held back until the blast has peaked. It only decorates:
// the controller's order of steps is the same with or without it.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/log/call_journal.h"
#include "engine/random/random.h"

namespace fw {

class ParticleSystem;
class UiImage;
class UiText;

class BombFeedback : public Component, public CallJournal {
  FW_COMPONENT(BombFeedback)
 public:
  UiImage* flash = nullptr;      // a full-screen image, hidden while idle
  UiText* clockText = nullptr;   // tinted on a wrong step
  ParticleSystem* blast = nullptr;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* sparkle = nullptr;  // the defused burst
  glm::vec4 wrongColor{0.95f, 0.12f, 0.08f, 0.45f};
  glm::vec4 blastColor{1.f, 0.88f, 0.6f, 0.95f};
  glm::vec4 tintColor{1.f, 0.15f, 0.1f, 1.f};
  float shakeIntensity = 0.18f;  // world units at the start, easing to 0
  float shakeDuration = 0.6f;

  void WrongStep();
  // `banner` pops in (it is hidden again by its owner); the sparkles burst at `at`.
  void Defused(GameObject* banner, glm::vec3 at);
  // The blast at `at`; `holdBack` (the loss panel) is faded in after the peak.
  // Only its look waits: it is active and its buttons work throughout.
  void Explode(glm::vec3 at, GameObject* holdBack);

  bool flashing() const { return flashT_ >= 0.f; }
  bool shaking() const { return shakeT_ >= 0.f; }
  // Seconds since the last blast, negative before any.
  float sinceBlast() const { return blastT_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void StartFlash(glm::vec4 color, float length);
  void StepFlash(float dt);
  void StepTint(float dt);
  void StepShake(float dt);
  void StepHold(float dt);
  void StepPop(float dt);
  void EndShake();

  glm::vec4 flashColor_{0.f};
  float flashLength_ = 0.f, flashT_ = -1.f;
  float tintT_ = -1.f;
  glm::vec4 clockColor_{1.f};
  float shakeT_ = -1.f;
  glm::vec3 shakeOffset_{0.f};
  Ref<GameObject> shaken_;
  // Its own generator: a shake must not move the game's draws.
  Random shakeRandom_{0x5eed};
  float blastT_ = -1.f;
  Ref<GameObject> held_;
  float heldAlpha_ = 1.f;
  Ref<GameObject> banner_;
  float popT_ = -1.f;
};

}  // namespace fw
