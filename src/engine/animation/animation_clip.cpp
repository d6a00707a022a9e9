#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

namespace {

enum class Channel { Position, Scale, Euler, Active, Alpha, Color, Unknown };

struct Target {
  Channel channel = Channel::Unknown;
  int axis = 0;
};

Target Parse(std::string_view property) {
  static constexpr std::array<std::pair<std::string_view, Channel>, 3> kVectors{
      {{"localPosition.", Channel::Position}, {"localScale.", Channel::Scale}, {"localEulerAngles.", Channel::Euler}}};
  if (property == "active") return {Channel::Active, 0};
  if (property == "alpha") return {Channel::Alpha, 0};
  if (property.size() == 7 && property.substr(0, 6) == "color.") {
    constexpr std::string_view kAxes = "rgba";
    const size_t axis = kAxes.find(property.back());
    if (axis != std::string_view::npos) return {Channel::Color, static_cast<int>(axis)};
  }
  for (auto [prefix, channel] : kVectors) {
    if (property.size() != prefix.size() + 1 || property.substr(0, prefix.size()) != prefix) continue;
    const char axis = property.back();
    if (axis >= 'x' && axis <= 'z') return {channel, axis - 'x'};
  }
  return {};
}

}  // namespace

float AnimationCurve::Evaluate(float seconds) const {
  if (keys.empty()) return 0.f;
  if (seconds <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    const glm::vec2 a = keys[i - 1], b = keys[i];
    if (seconds > b.x) continue;
    const float span = b.x - a.x;
    return span > 0.f ? a.y + (b.y - a.y) * ((seconds - a.x) / span) : b.y;
  }
  return keys.back().y;
}

bool AnimationCurve::IsKnownProperty(const std::string& property) {
  return Parse(property).channel != Channel::Unknown;
}

void AnimationClip::Sample(Transform& root, float seconds) const {
  // Euler channels of one object are gathered and set together, so that a
  // rotation read back in another Euler form never feeds the next key.
  std::vector<std::pair<Transform*, glm::vec3>> rotations;
  // The curves of one object come together (its x, y and z): the path is
  // looked up once for them.
  const std::string* foundPath = nullptr;
  Transform* found = nullptr;
  for (const AnimationCurve& curve : curves) {
    if (!curve.path.empty() && (!foundPath || *foundPath != curve.path)) {
      found = root.Find(curve.path);
      foundPath = &curve.path;
    }
    Transform* t = curve.path.empty() ? &root : found;
    const Target target = Parse(curve.property);
    if (!t || target.channel == Channel::Unknown) continue;
    const float v = curve.Evaluate(seconds);
    switch (target.channel) {
      case Channel::Position: {
        glm::vec3 p = t->localPosition();
        p[target.axis] = v;
        t->SetLocalPosition(p);
        break;
      }
      case Channel::Scale: {
        glm::vec3 s = t->localScale();
        s[target.axis] = v;
        t->SetLocalScale(s);
        break;
      }
      case Channel::Euler: {
        auto it = std::find_if(rotations.begin(), rotations.end(), [t](const auto& r) { return r.first == t; });
        if (it == rotations.end()) it = rotations.insert(rotations.end(), {t, glm::vec3(0.f)});
        it->second[target.axis] = v;
        break;
      }
      case Channel::Active:
        // The animator's own object stays on: switching it off would stop the clip.
        if (t != &root) t->gameObject().SetActive(v > 0.5f);
        foundPath = nullptr;  // what that runs may change the tree
        break;
      case Channel::Alpha:
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>()) group->alpha = v;
        break;
      case Channel::Color:
        // The colour of whatever the object shows: an image, a text or a mesh.
        if (auto* image = t->gameObject().GetComponent<UiImage>()) image->color[target.axis] = v;
        if (auto* text = t->gameObject().GetComponent<UiText>()) text->color[target.axis] = v;
        if (auto* mesh = t->gameObject().GetComponent<MeshRenderer>()) mesh->color[target.axis] = v;
        break;
      case Channel::Unknown: break;
    }
  }
  for (auto& [t, euler] : rotations) t->SetLocalEulerAngles(euler);
}

}  // namespace fw
