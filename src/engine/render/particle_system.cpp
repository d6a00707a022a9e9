/*
 * Simulates a particle effect with a burst and a steady stream. Play restarts the clock and emits
 * the burst; each Update then ages, moves and expires particles and emits new ones, until a
 * non-looping effect passes its duration or Stop is called. Once emission has ended and no
 * particle is left, the stop action runs, at most once per Play.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

void ParticleSystem::Awake() {
  // A generator of its own: effects must not shift the game's shared random
  // sequence (seeded runs stay reproducible with or without effects).
  random_ = world().randomSource().Make(0x9E3779B97F4A7C15ull ^
                                        std::hash<std::string>{}(gameObject().name()));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  emitting_ = true;
  stopped_ = false;
  // Particles still flying from an earlier Play are kept.
  playTime_ = 0.f;
  emitDebt_ = 0.f;
  active_ = true;
  ++plays_;
  if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  stopped_ = true;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  glm::vec4 c = startColor;
  // Fades late: at half its life a particle keeps 75% of the starting alpha.
  c.a *= 1.f - t * t;
  return c;
}

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  const glm::vec3 origin = t.position();
  const glm::quat rot = t.rotation();
  const float maxCone = glm::radians(std::clamp(coneAngle, 0.f, 180.f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap around +Z.
    const float cosMax = std::cos(maxCone);
    // z is the cosine of the angle to the axis; a coneAngle of 0 makes it 1, straight along +Z.
    const float z = 1.f - random_.value() * (1.f - cosMax);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    const float phi = random_.value() * 6.2831853f;
    const glm::vec3 dir = rot * glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed * random_.Range(0.7f, 1.f);
    p.lifetime = startLifetime * random_.Range(0.75f, 1.f);
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = world().time().deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Done before emitting, so expired particles free their places under maxParticles in the same
  // frame.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    playTime_ += dt;
    if (!loop && playTime_ > duration) {
      emitting_ = false;
    } else {
      emitDebt_ += emissionRate * dt;
      // The fraction carries over: a debt of 2.5 emits 2 and leaves 0.5 for the next frame.
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
  }
  if (active_ && !emitting_ && particles_.empty()) {
    active_ = false;
    switch (stopAction) {
      case ParticleStopAction::None: break;
      case ParticleStopAction::Disable: gameObject().SetActive(false); break;
      case ParticleStopAction::Destroy: world().Destroy(&gameObject()); break;
    }
  }
}

}  // namespace fw
