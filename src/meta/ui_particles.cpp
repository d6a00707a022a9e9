/*
 * Draws the particles of the ParticleSystem on the same object as UI images. Each LateUpdate
 * matches particle i with dot i in images_, creates child dots where needed and hides those left
 * over. The dots are reused from frame to frame, and shown_ carries the visible number over to the
 * next one.
 */
#include "meta/ui_particles.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace fw {

void UiParticles::LateUpdate() {
  auto* system = gameObject().GetComponent<ParticleSystem>();
  static const std::vector<ParticleSystem::Particle> kNone;
  const auto& particles = system ? system->particles() : kNone;  // read in place, not copied
  // A negative maxShown counts as zero. Without a system the count is 0, so the loop below never
  // touches the null pointer.
  const int count = std::min(static_cast<int>(particles.size()), std::max(maxShown, 0));
  const glm::vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    // A slot whose image has been destroyed is filled again as well.
    if (i >= static_cast<int>(images_.size()) || !images_[i]) {
      GameObject* dot = world().CreateObject("Particle", &transform());
      dot->SetLayer(gameObject().layer());
      auto* rect = dot->AddComponent<RectTransform>();
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      auto* image = dot->AddComponent<UiImage>();
      image->raycastTarget = false;
      image->sprite = sprite;
      if (i >= static_cast<int>(images_.size())) images_.resize(i + 1);
      images_[i] = image->ref<UiImage>();
    }
    const ParticleSystem::Particle& p = particles[i];
    UiImage* image = images_[i].get();
    auto* rect = image->gameObject().GetComponent<RectTransform>();
    const float size = p.size * unitsPerWorldUnit;
    rect->sizeDelta = glm::vec2(size);
    // At 100 units per world unit, a particle 0.5 right of the origin sits 50 right of centre.
    rect->anchoredPosition = glm::vec2(p.position - origin) * unitsPerWorldUnit;
    image->cornerRadius = sprite.empty() ? size * 0.5f : 0.f;
    image->color = system->ColorOf(p);
    image->gameObject().SetActive(true);
  }
  // Only the dots shown last frame can be showing: the rest were hidden then.
  const size_t shownBefore = std::min(static_cast<size_t>(std::max(shown_, 0)), images_.size());
  for (size_t i = count; i < shownBefore; ++i)
    if (UiImage* image = images_[i].get()) image->gameObject().SetActive(false);
  shown_ = count;
}

}  // namespace fw
