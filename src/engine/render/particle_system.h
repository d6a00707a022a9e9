#pragma once
// A simple particle effect: particles leave the object in a cone around its
// +Z, fly under gravity, fade out and are drawn as camera-facing billboards.
// The simulation runs in the per-frame step, so headless runs see the same
// particle counts as the window.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"
#include "engine/random/random.h"

namespace fw {

// What happens to the effect's object once it has finished playing: one-shot
// copies made at run time clean themselves up this way.
enum class ParticleStopAction : std::int32_t { None = 0, Disable = 1, Destroy = 2 };

template <>
struct EnumNames<ParticleStopAction> {
  static constexpr std::array<std::pair<std::string_view, ParticleStopAction>, 3> values{
      {{"None", ParticleStopAction::None},
       {"Disable", ParticleStopAction::Disable},
       {"Destroy", ParticleStopAction::Destroy}}};
};

class ParticleSystem : public Component {
  FW_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    glm::vec3 position{0.f};  // world space
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 0.1f;
  };

  glm::vec4 startColor{1.f};
  float startSize = 0.08f;     // world units
  float startSpeed = 1.5f;     // world units per second
  float startLifetime = 0.8f;  // seconds
  float emissionRate = 30.f;   // particles per second while playing
  int burst = 0;               // particles emitted at once by Play
  float duration = 1.f;        // seconds of emission per cycle
  bool loop = false;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int maxParticles = 200;
  float coneAngle = 25.f;  // degrees either side of +Z
  glm::vec3 gravity{0.f, -2.f, 0.f};

  void Play();
  // Stops emitting; particles in flight live out their time (and are drawn)
  // but the effect no longer counts as playing.
  void Stop();
  // Removes every particle in flight.
  void Clear() {
    particles_.clear();
    ++clears_;
  }
  // From Play until Stop, or until a cycle without loop has ended and its
  // last particle has died.
  bool isPlaying() const { return emitting_ || (!stopped_ && !particles_.empty()); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return playTime_; }  // seconds since the last Play
  int playCount() const { return plays_; }
  int clearCount() const { return clears_; }
  // The colour of a particle now: the start colour fading out over its life.
  glm::vec4 ColorOf(const Particle& p) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Emit(int count);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool stopped_ = true;
  float playTime_ = 0.f;
  float emitDebt_ = 0.f;
  bool active_ = false;  // played and not yet finished: the stop action is due
  int plays_ = 0;
  int clears_ = 0;
  Random random_;
};

}  // namespace fw
