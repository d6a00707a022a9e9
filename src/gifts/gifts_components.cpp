/*
 * Makes the gift window's two component types known to the component registry, tying a text name
 * to each GiftsManager member that can be set from outside. The engine, UI and meta headers supply
 * full definitions of types such as Animator and UiButton, which gifts_manager.h only
 * forward-declares.
 */
#include "gifts/gifts_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "gifts/gifts_manager.h"
#include "meta/coins_panel_view.h"
#include "meta/fly_items.h"

namespace fw {

void RegisterGiftsComponents(ComponentRegistry& registry) {
  // Registered without fields: its event is subscribed to in code by GiftsManager.
  registry.Register<GiftAnimatorEventListener>();
  using G = GiftsManager;
  // The name strings are separate from the member pointers, so renaming a member leaves its
  // registered name as it was. Injected services, routine handles and event tokens are runtime
  // state and are not listed; neither is OnCantClaimEvent.
  registry.Register<G>()
      .Field("m_HideWindowDelay", &G::m_HideWindowDelay)
      .Field("m_Window", &G::m_Window)
      .Field("m_GiftBoxAnimator", &G::m_GiftBoxAnimator)
      .Field("m_GiftAnimatorEventListener", &G::m_GiftAnimatorEventListener)
      .Field("m_RewardAnimator", &G::m_RewardAnimator)
      .Field("m_RewardView", &G::m_RewardView)
      .Field("m_RewardIcon", &G::m_RewardIcon)
      .Field("m_RewardText", &G::m_RewardText)
      .Field("m_RewardCard", &G::m_RewardCard)
      .Field("m_OpenParticles", &G::m_OpenParticles)
      .Field("m_Prize", &G::m_Prize)
      .Field("m_PrizeScaleCurve", &G::m_PrizeScaleCurve)
      .Field("m_OpenButton", &G::m_OpenButton)
      .Field("m_OpenButtonAnimator", &G::m_OpenButtonAnimator)
      .Field("m_OpenAgainButton", &G::m_OpenAgainButton)
      .Field("m_OpenAgainButtonAnimator", &G::m_OpenAgainButtonAnimator)
      .Field("m_OpenFreeButton", &G::m_OpenFreeButton)
      .Field("m_OpenFreeButtonAnimator", &G::m_OpenFreeButtonAnimator)
      .Field("m_OpenFreeButtonText", &G::m_OpenFreeButtonText)
      .Field("m_CloseButton", &G::m_CloseButton)
      .Field("m_CloseButtonAnimator", &G::m_CloseButtonAnimator)
      .Field("m_CloseBtnShowDelay", &G::m_CloseBtnShowDelay)
      .Field("m_CoinsPanelView", &G::m_CoinsPanelView)
      .Field("m_FlyItemsSpawner", &G::m_FlyItemsSpawner)
      .Field("m_FlyStart", &G::m_FlyStart);
}

}  // namespace fw
