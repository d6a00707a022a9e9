/*
 * Null-tolerant access to the parts of a module: a missing object or component makes a setter do
 * nothing and a getter return a fallback, so modules can leave optional parts unset. The colour
 * functions reach the material through RendererOf, and FirstHitIs turns a screen point into a
 * camera ray for press checks.
 */
#include "modules/button_dial_helpers.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"

namespace fw::modules {

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

MeshRenderer* RendererOf(GameObject* object) { return object ? object->GetComponent<MeshRenderer>() : nullptr; }

glm::vec4 MaterialColor(GameObject* object) {
  MeshRenderer* r = RendererOf(object);
  return r ? r->GetMaterial().color : glm::vec4(1.f);
}

void SetMaterialColor(GameObject* object, const glm::vec4& color) {
  if (MeshRenderer* r = RendererOf(object)) r->GetMaterial().color = color;
}

void SetParticleColor(GameObject* object, const glm::vec4& color) {
  if (!object) return;
  if (auto* p = object->GetComponent<ParticleSystem>()) p->startColor = color;
}

void SetText(GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* t = object->GetComponent<TextMesh>()) t->text = text;
}

std::string TextOf(const GameObject* object) {
  if (!object) return {};
  const auto* t = object->GetComponent<TextMesh>();
  // An object without a TextMesh and one whose text is empty give the same result.
  return t ? t->text : std::string();
}

bool FirstHitIs(World& world, glm::vec2 screenPoint, const GameObject* object) {
  Camera* cam = Camera::main(world);
  if (!cam || !object) return false;
  RaycastHit hit;
  if (!Physics::Of(world).Raycast(cam->ScreenPointToRay(screenPoint), &hit)) return false;
  // Only the exact object counts: a hit on one of its children, or on something in front of it,
  // returns false.
  return &hit.transform->gameObject() == object;
}

std::string OneDecimal(float seconds) { return fmt::format("{:.1f}", seconds); }

std::string ToUpper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace fw::modules
