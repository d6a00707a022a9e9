#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.f;
  ++plays_;
}

void ParticleSystem::Stop() {
  if (!playing_) return;
  playing_ = false;
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: world().Destroy(&gameObject()); break;
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += world().time().deltaTime;
  if (!loop && time_ >= duration) Stop();
}

}  // namespace fw
