/*
 * Tells the component registry which component classes exist here and which of their members go by
 * which field name. The UI components are added through their own function on the same registry,
 * then the classes named here follow one by one. Field names are plain strings beside the member
 * pointers, so renaming a member in code does not change the name it is registered under, and a
 * new member stays unknown to the registry until it gets a Field line.
 */
#include "meta/meta_components.h"

#include <cmath>
#include <string>

#include "engine/camera/camera.h"

#include "engine/assets/component_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "meta/coins_panel_view.h"
#include "meta/gifts.h"
#include "engine/ui/canvas.h"
#include "meta/fly_items.h"
#include "meta/ui_particles.h"
#include "meta/ui/meta_ui_components.h"

namespace fw {

void RegisterMetaComponents(ComponentRegistry& registry) {
  RegisterMetaUiComponents(registry);
  registry.Register<CoinsPanelView>()
      .Field("updateDuration", &CoinsPanelView::updateDuration)
      .Field("increaseFX", &CoinsPanelView::increaseFX)
      .Field("m_coinsBarAnim", &CoinsPanelView::m_coinsBarAnim)
      .Field("m_IconImage", &CoinsPanelView::m_IconImage)
      .Field("m_coinsCounters", &CoinsPanelView::m_coinsCounters)
      .Field("m_RewardTag", &CoinsPanelView::m_RewardTag);
  registry.Register<UiParticles>()
      .Field("unitsPerWorldUnit", &UiParticles::unitsPerWorldUnit)
      .Field("maxShown", &UiParticles::maxShown)
      .Field("sprite", &UiParticles::sprite);
  // Registered without fields, so only the class itself is made known.
  registry.Register<GetCoinsGift>();
  // Two fields carry a check that returns an empty text for a good value and otherwise says what
  // was expected. m_Distance has to be finite and above 0, so 0, -1 and infinity all get the
  // message. m_TurnSpeed only has to be finite, so 0 and negative speeds pass.
  registry.Register<UI3DObject>()
      .Field("m_BorderBounds", &UI3DObject::m_BorderBounds)
      .Field("m_EulerAngles", &UI3DObject::m_EulerAngles)
      .Field("m_Camera", &UI3DObject::m_Camera)
      .Field("m_Frame", &UI3DObject::m_Frame)
      .Field("m_Distance", &UI3DObject::m_Distance,
             [](float d) { return std::isfinite(d) && d > 0.f ? std::string() : std::string("a distance above 0"); })
      .Field("m_TurnSpeed", &UI3DObject::m_TurnSpeed,
             [](float v) { return std::isfinite(v) ? std::string() : std::string("a finite number of degrees"); });
  registry.Register<RotationConstrait>().Field("m_EulerAngles", &RotationConstrait::m_EulerAngles);
  registry.Register<FlyItemToUI>().Field("animator", &FlyItemToUI::animator);
  {
    using S = FlyItemsSpawner;
    // S is a local short name for FlyItemsSpawner, kept inside this block.
    registry.Register<S>()
        .Field("icon", &S::icon)
        .Field("eFlyItemStartPositionType", &S::eFlyItemStartPositionType)
        .Field("StartPosition", &S::StartPosition)
        .Field("StartPositionTransformAnchor", &S::StartPositionTransformAnchor)
        .Field("m_SpawnMaxOffset", &S::m_SpawnMaxOffset)
        .Field("m_SpawnItemsCount", &S::m_SpawnItemsCount)
        .Field("m_Scale", &S::m_Scale)
        .Field("m_AppearanceDelay", &S::m_AppearanceDelay)
        .Field("m_AppearanceDuration", &S::m_AppearanceDuration)
        .Field("m_FlyDelay", &S::m_FlyDelay)
        .Field("m_FlyDuration", &S::m_FlyDuration)
        .Field("m_FlyOffsetPositions", &S::m_FlyOffsetPositions)
        .Field("eFlyItemFinishPositionType", &S::eFlyItemFinishPositionType)
        .Field("UITargetElement", &S::UITargetElement)
        .Field("FinishFixedPosition", &S::FinishFixedPosition)
        .Field("m_Canvas", &S::m_Canvas);
  }
}

}  // namespace fw
