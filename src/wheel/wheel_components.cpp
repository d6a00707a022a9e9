/*
 * Makes the wheel's component types known to the component registry, tying each settable field to
 * a text name. RegisterWheelComponents is the single entry point and covers the items, the disc,
 * the manager, the progress bar and the loading step. The three item types share one template, so
 * their common fields are listed once. The names are plain strings that the compiler cannot check
 * against the members, so a renamed member needs its string considered separately.
 */
#include "wheel/wheel_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/fly_items.h"
#include "wheel/fortune_wheel.h"

namespace fw {

namespace {
template <typename T>
void ItemFields(ComponentRegistry& registry) {
  auto r = registry.Register<T>();
  r.Field("m_getGift", &T::m_getGift)
      .Field("m_explodeEffect", &T::m_explodeEffect)
      .Field("m_shineEffect", &T::m_shineEffect)
      .Field("m_image", &T::m_image)
      .Field("m_delayBetweenEffects", &T::m_delayBetweenEffects);
  // Must be decided at compile time, since the other item types have no m_amount and an ordinary
  // if would not compile for them.
  if constexpr (std::is_same_v<T, CoinsItem>) r.Field("m_amount", &T::m_amount);
}
}  // namespace

void RegisterWheelComponents(ComponentRegistry& registry) {
  ItemFields<CoinsItem>(registry);
  ItemFields<SkinItem>(registry);
  ItemFields<CharacterWheelItem>(registry);
  registry.Register<WheelCircle>()
      .Field("segments", &WheelCircle::segments)
      .Field("anchors", &WheelCircle::anchors)
      .Field("anchorRadius", &WheelCircle::anchorRadius);
  using M = FortuneWheelManager;
  // The services and the drawChance hook are left out because code supplies them at run time, the
  // services through Inject.
  registry.Register<M>()
      .Field("m_MainAnimator", &M::m_MainAnimator)
      .Field("m_CloseButton", &M::m_CloseButton)
      .Field("m_CloseButtonAnimator", &M::m_CloseButtonAnimator)
      .Field("m_CloseButtonAppearanceDelay", &M::m_CloseButtonAppearanceDelay)
      .Field("TurnButton", &M::TurnButton)
      .Field("m_spinButtonText", &M::m_spinButtonText)
      .Field("TurnButtonAnimator", &M::TurnButtonAnimator)
      .Field("TurnButtonAdIcon", &M::TurnButtonAdIcon)
      .Field("Circle", &M::Circle)
      .Field("m_rootPoints", &M::m_rootPoints)
      .Field("m_coinsTemplate", &M::m_coinsTemplate)
      .Field("m_characterTemplate", &M::m_characterTemplate)
      .Field("m_fullCircles", &M::m_fullCircles)
      .Field("m_maxLerpRotationTime", &M::m_maxLerpRotationTime)
      .Field("m_Camera3DTransform", &M::m_Camera3DTransform)
      .Field("m_RewardUI3DObject", &M::m_RewardUI3DObject)
      .Field("m_RewardAnimator", &M::m_RewardAnimator)
      .Field("m_RewardOpenParticleSystem", &M::m_RewardOpenParticleSystem)
      .Field("m_RewardCard", &M::m_RewardCard)
      .Field("m_RewardIcon", &M::m_RewardIcon)
      .Field("m_RewardText", &M::m_RewardText)
      .Field("m_FlyItemsSpawner", &M::m_FlyItemsSpawner);
  // m_config is not listed, as the victory panel hands it in, and the two fill levels are worked
  // out by Show.
  registry.Register<WheelProgressBar>()
      .Field("m_check", &WheelProgressBar::m_check)
      .Field("m_progress", &WheelProgressBar::m_progress)
      .Field("m_disabled", &WheelProgressBar::m_disabled)
      .Field("m_progressPercent", &WheelProgressBar::m_progressPercent);
  registry.Register<LoadingFortuneWheel>()
      .Field("m_name", &LoadingFortuneWheel::m_name)
      .Field("m_loadingMode", &LoadingFortuneWheel::m_loadingMode)
      .Field("m_scenes", &LoadingFortuneWheel::m_scenes);
}

}  // namespace fw
