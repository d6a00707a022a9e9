#pragma once
// A particle effect: plays for `duration` seconds of scaled time (or until
// stopped when it loops). The window draws its particles; headless runs keep
// only its state, so effects can be checked in tests. A one-shot copy made
// at run time ends by itself through `stopAction`.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"

namespace fw {

// What happens to the effect's object once a non-looping effect has finished.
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
  glm::vec4 startColor{1.f};
  float duration = 1.f;  // seconds
  bool loop = false;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;

  void Play();
  // Ends emission; a finished non-looping effect stops by itself.
  void Stop();
  // Removes the particles alive now; playing goes on.
  void Clear() { ++clears_; }
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds since the last Play
  int playCount() const { return plays_; }
  int clearCount() const { return clears_; }

 protected:
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.f;
  int plays_ = 0;
  int clears_ = 0;
};

}  // namespace fw
