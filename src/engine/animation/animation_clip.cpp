/*
 * Applies an animation clip to a tree of objects at a given time. Each curve names an object by
 * path and a property by text; Sample parses these into the caller's AnimationBindings once and
 * reuses them while clip, curves and root stay the same. It then evaluates the curves in order:
 * moves, scales and turns are gathered into one pose per object, while visibility, alpha and
 * colour are written straight away. The gathered poses are set before an object is switched on or
 * off and at the end.
 */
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

// Splits a property into a channel and an axis index: "localPosition.y" gives Position and 1,
// "color.a" gives Color and 3. A text that fits no form gives Unknown.
Target Parse(std::string_view property) {
  static constexpr std::array<std::pair<std::string_view, Channel>, 3> kVectors{
      {{"localPosition.", Channel::Position}, {"localScale.", Channel::Scale}, {"localEulerAngles.", Channel::Euler}}};
  if (property == "active") return {Channel::Active, 0};
  if (property == "alpha") return {Channel::Alpha, 0};
  // Six characters of prefix and one letter; the exact length turns down names such as "color.rg".
  if (property.size() == 7 && property.substr(0, 6) == "color.") {
    constexpr std::string_view kAxes = "rgba";
    const size_t axis = kAxes.find(property.back());
    if (axis != std::string_view::npos) return {Channel::Color, static_cast<int>(axis)};
  }
  for (auto [prefix, channel] : kVectors) {
    // The length test comes first, so exactly one character is left to be the axis.
    if (property.size() != prefix.size() + 1 || property.substr(0, prefix.size()) != prefix) continue;
    const char axis = property.back();
    if (axis >= 'x' && axis <= 'z') return {channel, axis - 'x'};
  }
  return {};
}

}  // namespace

// Keys hold the time in x and the value in y and must be in ascending time. Values are linear
// between keys and held outside them: with (0, 2), (1, 4), (3, 0), time 2 lies halfway through the
// second span and gives 4 + (0 - 4) * 0.5 = 2.
float AnimationCurve::Evaluate(float seconds) const {
  if (keys.empty()) return 0.f;
  if (seconds <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    const glm::vec2 a = keys[i - 1], b = keys[i];
    // Two keys at the same time make a step: with (1, 5) and (1, 9) the value is 5 at time 1 and
    // continues from 9 just after it.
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
  // These bindings last for one call, so each call parses and looks up everything anew; a caller
  // that samples repeatedly saves that work by keeping its own.
  AnimationBindings bindings;
  Sample(root, seconds, bindings);
}

namespace {

// Whether `t`, found at `depth` below `root` once, still hangs there.
bool StillUnder(const Transform* t, int depth, const Transform& root) {
  // Climbs exactly `depth` parents, so an object moved to another level fails the test even if it
  // is still somewhere below the root. Running out of parents leaves null, which is not the root.
  for (int i = 0; i < depth && t; ++i) t = t->parent();
  return t == &root;
}

// "a/b/c" has two slashes, so its object lies three levels down.
int Depth(std::string_view path) { return 1 + static_cast<int>(std::count(path.begin(), path.end(), '/')); }

}  // namespace

void AnimationClip::Sample(Transform& root, float seconds, AnimationBindings& bindings, bool transforms) const {
  // Any difference here discards the cached bindings. Changing a curve's path or property in place
  // alters none of the four, so the old channel, depth and target would stay in use.
  if (bindings.clip != this || bindings.firstCurve != curves.data() || bindings.root != &root ||
      bindings.curves.size() != curves.size()) {
    bindings.clip = this;
    bindings.firstCurve = curves.data();
    bindings.root = &root;
    // Clears the handles too; the targets are looked up when their curves first need them.
    bindings.curves.assign(curves.size(), {});
    for (size_t i = 0; i < curves.size(); ++i) {
      const Target target = Parse(curves[i].property);
      bindings.curves[i].channel = static_cast<std::int8_t>(target.channel);
      bindings.curves[i].axis = static_cast<std::int8_t>(target.axis);
      bindings.curves[i].depth = curves[i].path.empty() ? 0 : Depth(curves[i].path);
    }
  }
  // Euler channels of one object are gathered and set together, so that a
  // rotation read back in another Euler form never feeds the next key.
  // Positions and scales too, so that an object moves once per sample.
  struct Pose {
    Transform* t;
    glm::vec3 position, scale, euler;
    bool moved = false, scaled = false, turned = false;
  };
  // The first eight objects need no heap memory; further ones go to `more`, so pose 9 is more[1].
  std::array<Pose, 8> inline_;
  std::vector<Pose> more;
  size_t poses = 0;
  auto at = [&](size_t i) -> Pose& { return i < inline_.size() ? inline_[i] : more[i - inline_.size()]; };
  // The reference is meant for immediate use: a later call may grow `more` and move its elements.
  auto poseOf = [&](Transform* t) -> Pose& {
    for (size_t i = 0; i < poses; ++i) {
      Pose& p = at(i);
      if (p.t == t) return p;
    }
    // Position and scale start from the object's present values, so an axis without a curve keeps
    // its own. Euler angles start from zero: a lone localEulerAngles.z of 90 sets the rotation (0,
    // 0, 90).
    Pose fresh{t, t->localPosition(), t->localScale(), glm::vec3(0.f)};
    ++poses;
    if (poses <= inline_.size()) return inline_[poses - 1] = fresh;
    return more.emplace_back(fresh);
  };
  // Objects switched on or off run code that may change the tree: the poses
  // gathered so far are set first.
  auto flush = [&] {
    for (size_t i = 0; i < poses; ++i) {
      Pose& p = at(i);
      // Equal values are not written, so a clip that holds still does not touch the transform.
      if (p.moved && p.position != p.t->localPosition()) p.t->SetLocalPosition(p.position);
      if (p.scaled && p.scale != p.t->localScale()) p.t->SetLocalScale(p.scale);
      if (p.turned) {
        const glm::quat q = glm::normalize(EulerToQuat(p.euler));
        if (q != p.t->localRotation()) p.t->SetLocalRotation(q);
      }
    }
    // Later curves must start from the transforms as they are after the switch, so no gathered
    // pose is carried over.
    poses = 0;
    more.clear();
  };
  for (size_t i = 0; i < curves.size(); ++i) {
    const AnimationCurve& curve = curves[i];
    AnimationBindings::Binding& b = bindings.curves[i];
    const auto channel = static_cast<Channel>(b.channel);
    if (channel == Channel::Unknown) continue;
    // With `transforms` false the clip still drives visibility, alpha and colour but leaves the
    // poses alone.
    if (!transforms && (channel == Channel::Position || channel == Channel::Scale || channel == Channel::Euler))
      continue;
    Transform* t = &root;
    if (!curve.path.empty()) {
      GameObject* object = b.target.get();
      t = object ? &object->transform() : nullptr;
      // The stored handle is used only while its object is alive and at its old depth under this
      // root; otherwise the path is searched again.
      if (!t || !StillUnder(t, b.depth, root)) {
        // The curves of one object come together (its x, y and z): one that
        // follows a curve of the same path takes what that one found.
        if (i > 0 && curves[i - 1].path == curve.path && bindings.curves[i - 1].target) {
          b.target = bindings.curves[i - 1].target;
        } else {
          Transform* found = root.Find(curve.path);
          b.target = found ? found->gameObject().ref() : Ref<GameObject>();
        }
        object = b.target.get();
        t = object ? &object->transform() : nullptr;
      }
      // Only this curve is skipped. Its handle stays empty, so the next sample searches again and
      // picks up an object added in the meantime.
      if (!t) continue;
    }
    const float v = curve.Evaluate(seconds);
    const int axis = b.axis;
    switch (channel) {
      case Channel::Position: {
        Pose& p = poseOf(t);
        p.position[axis] = v;
        p.moved = true;
        break;
      }
      case Channel::Scale: {
        Pose& p = poseOf(t);
        p.scale[axis] = v;
        p.scaled = true;
        break;
      }
      case Channel::Euler: {
        Pose& p = poseOf(t);
        p.euler[axis] = v;
        p.turned = true;
        break;
      }
      case Channel::Active:
        // The animator's own object stays on: switching it off would stop the clip.
        if (t != &root) {
          flush();
          // Exactly 0.5 is still off: a curve rising from 0 at 0 s to 1 at 1 s switches the object
          // on just after half a second.
          t->gameObject().SetActive(v > 0.5f);
        }
        break;
      case Channel::Alpha:
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>()) group->alpha = v;
        break;
      // One component is written per curve, so fading color.a leaves the other three as they are.
      case Channel::Color:
        // The colour of whatever the object shows: an image, a text or a mesh.
        if (auto* image = t->gameObject().GetComponent<UiImage>()) image->color[axis] = v;
        if (auto* text = t->gameObject().GetComponent<UiText>()) text->color[axis] = v;
        if (auto* mesh = t->gameObject().GetComponent<MeshRenderer>()) mesh->color[axis] = v;
        break;
      // Unknown curves were skipped at the top of the loop; the case only completes the switch.
      case Channel::Unknown: break;
    }
  }
  // Sets the poses gathered since the last switch, or all of them if the clip switches nothing;
  // without it they would be lost.
  flush();
}

}  // namespace fw
