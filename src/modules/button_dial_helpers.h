#pragma once
// Small steps the button, keypad, clock, meter, switch and pin modules share:
// showing optional parts, material colours, world-space texts and the
// "does the press begin on this object" ray cast.
#include <glm/glm.hpp>

#include <string>

namespace fw {

class GameObject;
class MeshRenderer;
class World;

namespace modules {

// Shows or hides an optional part; a missing part is left alone.
void SetShown(GameObject* object, bool shown);
MeshRenderer* RendererOf(GameObject* object);
// The colour of the object's material; opaque white without a renderer.
glm::vec4 MaterialColor(GameObject* object);
void SetMaterialColor(GameObject* object, const glm::vec4& color);
// The dimmed tone of a pressed part: red, green and blue × 0.2, opaque.
inline glm::vec4 Dimmed(const glm::vec4& c) { return {c.r * 0.2f, c.g * 0.2f, c.b * 0.2f, 1.f}; }
// Sets the start colour of the object's particle effect, if it carries one.
void SetParticleColor(GameObject* object, const glm::vec4& color);
// Writes the object's world-space text, if it carries one.
void SetText(GameObject* object, const std::string& text);
std::string TextOf(const GameObject* object);
// True when the first thing under the screen point, seen through the main
// camera, is `object` itself.
bool FirstHitIs(World& world, glm::vec2 screenPoint, const GameObject* object);
// One decimal, as a read-out of seconds shows it.
std::string OneDecimal(float seconds);
std::string ToUpper(std::string text);

}  // namespace modules
}  // namespace fw
