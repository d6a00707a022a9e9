/*
 * Plays the visual beats of a wrong step, a defused bomb or a blast, with a timer for each effect.
 * A public call sets its timers to 0 and stores what has to be put back; Update then lets each
 * Step method advance its own timer, where a negative value means idle. Effects may overlap, so a
 * call during a running effect must not take the altered look for the original.
 */
#include "game/bomb_feedback.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/feedback_beats.h"

namespace fw {

namespace {

void Burst(ParticleSystem* effect, glm::vec3 at) {
  if (!effect) return;
  effect->gameObject().SetActive(true);
  effect->transform().SetPosition(at);
  effect->Clear();
  effect->Play();
}

}  // namespace

void BombFeedback::StartFlash(glm::vec4 color, float length) {
  flashColor_ = color;
  flashLength_ = length;
  flashT_ = 0.f;
  if (flash) {
    // The image covers the screen while shown, so it must not catch presses. It starts at alpha 0
    // and StepFlash brings it up.
    flash->raycastTarget = false;
    flash->color = glm::vec4(glm::vec3(color), 0.f);
    flash->gameObject().SetActive(true);
  }
}

void BombFeedback::WrongStep() {
  StartFlash(wrongColor, FeedbackBeats::kWrongFlash);
  if (clockText) {
    // A second wrong step during the tint finds the clock already tinted; saving that colour would
    // leave it so for good.
    if (tintT_ < 0.f) clockColor_ = clockText->color;
    clockText->color = tintColor;
    tintT_ = 0.f;
  }
  Record("WrongStep");
}

void BombFeedback::Defused(GameObject* banner, glm::vec3 at) {
  Burst(sparkle, at);
  if (banner) {
    banner->SetActive(true);
    banner->transform().SetLocalScale(glm::vec3(0.f));
    banner_ = banner->ref();
    popT_ = 0.f;
  }
  Record("Defused");
}

void BombFeedback::Explode(glm::vec3 at, GameObject* holdBack) {
  Burst(blast, at);
  Burst(smoke, at);
  StartFlash(blastColor, FeedbackBeats::kBlastFlash);
  // Takes back the offset of a shake still running, before `shaken_` and the timer start over.
  EndShake();
  if (Camera* camera = Camera::main(world())) {
    shaken_ = camera->gameObject().ref();
    shakeT_ = 0.f;
  }
  blastT_ = 0.f;
  if (holdBack) {
    auto* group = holdBack->GetComponent<CanvasGroup>();
    if (!group) group = holdBack->AddComponent<CanvasGroup>();
    // A panel still held is at alpha 0 or partly faded in, so its own alpha is saved only when the
    // hold begins.
    if (held_.get() != holdBack) heldAlpha_ = group->alpha;
    group->alpha = 0.f;
    held_ = holdBack->ref();
  }
  Record("Explode");
}

void BombFeedback::Update() {
  const float dt = world().time().deltaTime;
  StepFlash(dt);
  StepTint(dt);
  StepShake(dt);
  StepHold(dt);
  StepPop(dt);
}

void BombFeedback::StepFlash(float dt) {
  if (flashT_ < 0.f) return;
  flashT_ += dt;
  const float a = FeedbackBeats::Flash(flashT_, flashLength_);
  if (flash) flash->color = glm::vec4(glm::vec3(flashColor_), flashColor_.a * a);
  if (flashT_ >= flashLength_) {
    flashT_ = -1.f;
    if (flash) flash->gameObject().SetActive(false);
  }
}

void BombFeedback::StepTint(float dt) {
  if (tintT_ < 0.f) return;
  tintT_ += dt;
  if (tintT_ < FeedbackBeats::kWrongTint) return;
  tintT_ = -1.f;
  if (clockText) clockText->color = clockColor_;
}

void BombFeedback::StepShake(float dt) {
  if (shakeT_ < 0.f) return;
  GameObject* cam = shaken_.get();
  if (!cam || shakeDuration <= 0.f) {
    shakeT_ = -1.f;
    return;
  }
  shakeT_ += dt;
  // The shake moves the camera by an offset it takes back each frame, so it
  // never fights whatever else places the camera meanwhile.
  glm::vec3 p = cam->transform().localPosition() - shakeOffset_;
  shakeOffset_ = glm::vec3(0.f);
  if (shakeT_ < shakeDuration) {
    // Fades in a straight line: halfway, at 0.3 of 0.6 seconds, an intensity of 0.18 has become
    // 0.09.
    const float k = shakeIntensity * (1.f - shakeT_ / shakeDuration);
    shakeOffset_ = glm::vec3(shakeRandom_.Range(-k, k), shakeRandom_.Range(-k, k), 0.f);
  } else {
    shakeT_ = -1.f;
  }
  cam->transform().SetLocalPosition(p + shakeOffset_);
}

void BombFeedback::EndShake() {
  if (GameObject* cam = shaken_.get())
    cam->transform().SetLocalPosition(cam->transform().localPosition() - shakeOffset_);
  shakeOffset_ = glm::vec3(0.f);
  shakeT_ = -1.f;
}

void BombFeedback::StepHold(float dt) {
  if (blastT_ < 0.f) return;
  blastT_ += dt;
  GameObject* held = held_.get();
  // The timer runs on without a panel, since sinceBlast() reports it.
  if (!held) return;
  auto* group = held->GetComponent<CanvasGroup>();
  const float reveal = FeedbackBeats::PanelReveal(blastT_);
  if (group) group->alpha = heldAlpha_ * reveal;
  if (reveal >= 1.f) held_ = {};
}

void BombFeedback::StepPop(float dt) {
  if (popT_ < 0.f) return;
  popT_ += dt;
  GameObject* banner = banner_.get();
  if (!banner) {
    popT_ = -1.f;
    return;
  }
  banner->transform().SetLocalScale(glm::vec3(FeedbackBeats::Pop(popT_)));
  if (popT_ >= FeedbackBeats::kPop) popT_ = -1.f;
}

void BombFeedback::OnDestroy() {
  EndShake();
  // A panel that outlives this component gets its alpha back, or it would stay hidden.
  if (GameObject* held = held_.get())
    if (auto* group = held->GetComponent<CanvasGroup>()) group->alpha = heldAlpha_;
}

}  // namespace fw
