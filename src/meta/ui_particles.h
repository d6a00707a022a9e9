#pragma once
// Shows a particle effect that sits on the interface: every canvas is drawn
// over the screen, so a world-space effect there would be seen nowhere near
// its element. The effect's particles are mirrored into image children,
// placed by their offset from the effect's origin.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace fw {

class ParticleSystem;
class UiImage;

class UiParticles : public Component {
  FW_COMPONENT(UiParticles)
 public:
  float unitsPerWorldUnit = 100.f;  // reference units per world unit of the effect
  int maxShown = 48;
  std::string sprite;  // the particle's picture; empty draws a round dot

  int shownCount() const { return shown_; }

 protected:
  void LateUpdate() override;

 private:
  std::vector<Ref<UiImage>> images_;
  int shown_ = 0;
};

}  // namespace fw
