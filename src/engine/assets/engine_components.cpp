/*
 * Tells a component registry which engine component types data may name and which of their members
 * data may set. Each statement registers one type and then chains its JSON keys to member
 * pointers, and the registry keeps these as closures that create, read and copy that type.
 * Building a template or scene and cloning a live object both go through those closures, so this
 * one list decides what can be loaded and also what survives a copy. It has to run before anything
 * is built from data, since a type name the registry does not hold gives no component.
 */
#include "engine/assets/engine_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_fade_in.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // With no argument, Register takes the type name from T::kTypeName, and that is the text data
  // writes under "type". The Builder is a temporary that ends at the semicolon, but the field list
  // is shared with the read and copy closures, so fields added after Register returns still reach
  // both. A member left out of a chain cannot be set from data, and a clone keeps its default
  // value instead of the original's.
  registry.Register<Camera>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("fitAspect", &Camera::fitAspect)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("overlay", &Camera::overlay)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("vignette", &Camera::vignette);
  // Each key covers one whole member, and its type is deduced from the member pointer. Changing
  // the type of a member such as clips can therefore change the JSON it accepts with no edit here.
  registry.Register<Animator>()
      .Field("controller", &Animator::controller)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Field("defaultState", &Animator::defaultState)
      .Field("cullingMode", &Animator::cullingMode)
      .Field("clips", &Animator::clips)
      .Field("transitions", &Animator::transitions);
  // The library calls Awake only after the fields are set, so playOnAwake and loop already hold
  // the values from data by then.
  registry.Register<AudioSource>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  registry.Register<CameraBlender>()
      .Field("defaultBlendDuration", &CameraBlender::defaultBlendDuration)
      .Field("defaultBlend", &CameraBlender::defaultBlend)
      .Field("customBlends", &CameraBlender::customBlends);
  // Copying hands the clone map to the field list. A member that refers to an object inside the
  // copied tree ends up on that object's copy, while one that refers outside keeps its target.
  registry.Register<VirtualCamera>()
      .Field("priority", &VirtualCamera::priority)
      .Field("lens", &VirtualCamera::lens)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("follow", &VirtualCamera::follow)
      .Field("aim", &VirtualCamera::aim)
      .Field("body", &VirtualCamera::body);
  registry.Register<ParticleSystem>()
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burst", &ParticleSystem::burst)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("stopAction", &ParticleSystem::stopAction)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravity", &ParticleSystem::gravity);
  // Every type has its own field list, so keys such as "color" and "cornerRadius" can recur in
  // other types without clashing.
  registry.Register<MeshRenderer>()
      .Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("lit", &MeshRenderer::lit)
      .Field("cutoff", &MeshRenderer::cutoff)
      .Field("cornerRadius", &MeshRenderer::cornerRadius)
      .Field("glossiness", &MeshRenderer::glossiness)
      .Field("metallic", &MeshRenderer::metallic)
      .Field("emission", &MeshRenderer::emission)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("still", &MeshRenderer::still);
  registry.Register<TextMesh>()
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("font", &TextMesh::font)
      .Field("glow", &TextMesh::glow);
  registry.Register<Light>()
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambientSkyColor", &Light::ambientSkyColor)
      .Field("ambientGroundColor", &Light::ambientGroundColor)
      .Field("rimColor", &Light::rimColor)
      .Field("rimIntensity", &Light::rimIntensity)
      .Field("fillColor", &Light::fillColor)
      .Field("fillIntensity", &Light::fillIntensity)
      .Field("environmentIntensity", &Light::environmentIntensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowCenter", &Light::shadowCenter)
      .Field("shadowRadius", &Light::shadowRadius)
      .Field("shadowStrength", &Light::shadowStrength);
  registry.Register<Canvas>()
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("expand", &Canvas::expand)
      .Field("sortingOrder", &Canvas::sortingOrder);
  registry.Register<UiFadeIn>().Field("duration", &UiFadeIn::duration);
  // A clone takes the members' present values, not those of the file: a group whose alpha is 0.4
  // when it is copied yields a copy that starts at 0.4.
  registry.Register<CanvasGroup>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  registry.Register<UiButton>()
      .Field("interactable", &UiButton::interactable)
      .Field("pressedScale", &UiButton::pressedScale);
  // No fields, yet the registration is needed: without it Find returns null and Create makes
  // nothing. A node for it carries just "type" and "enabled", the two keys the registry handles
  // for every component.
  registry.Register<PointerHandler>();
  // Keys are plain strings that the compiler does not compare with the member names, so data has
  // to use the exact spelling given here, as in "centred".
  registry.Register<LayoutGroup>()
      .Field("vertical", &LayoutGroup::vertical)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("padding", &LayoutGroup::padding)
      .Field("centred", &LayoutGroup::centred)
      .Field("gridColumns", &LayoutGroup::gridColumns)
      .Field("cellSize", &LayoutGroup::cellSize);
  registry.Register<UiSlider>()
      .Field("minValue", &UiSlider::minValue)
      .Field("maxValue", &UiSlider::maxValue)
      .Field("wholeNumbers", &UiSlider::wholeNumbers)
      .Field("interactable", &UiSlider::interactable)
      .Field("fillRect", &UiSlider::fillRect);
  registry.Register<UiScrollView>()
      .Field("content", &UiScrollView::content)
      .Field("decelerationRate", &UiScrollView::decelerationRate)
      .Field("inertia", &UiScrollView::inertia);
  // Order in this function has no effect on lookup, which goes by name. Registering the same name
  // again would replace the earlier closures and start an empty field list.
  registry.Register<RectTransform>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
  registry.Register<UiImage>()
      .Field("color", &UiImage::color)
      .Field("sprite", &UiImage::sprite)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillClockwise", &UiImage::fillClockwise)
      .Field("fillOrigin", &UiImage::fillOrigin)
      .Field("fillStartAngle", &UiImage::fillStartAngle)
      .Field("cornerRadius", &UiImage::cornerRadius)
      .Field("softness", &UiImage::softness)
      .Field("raycastTarget", &UiImage::raycastTarget);
  registry.Register<UiText>()
      .Field("text", &UiText::text)
      .Field("font", &UiText::font)
      .Field("fontSize", &UiText::fontSize)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("wrap", &UiText::wrap)
      .Field("lineSpacing", &UiText::lineSpacing)
      .Field("outlineColor", &UiText::outlineColor)
      .Field("outlineWidth", &UiText::outlineWidth)
      .Field("raycastTarget", &UiText::raycastTarget);
  // For {"type": "BoxCollider", "size": [1,1,1]}, the registry finds this entry by name, creates a
  // default BoxCollider and reads size into it through the pointer given here.
  registry.Register<BoxCollider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
  registry.Register<SphereCollider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

}  // namespace fw
