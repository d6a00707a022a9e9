/*
 * Switches a screen's element roots on or off together, skipping null entries in the list.
 */
#include "screens/default_screen.h"

#include "engine/core/game_object.h"

namespace fw {

void DefaultScreen::EnableScreen() {
  for (GameObject* e : elements)
    if (e) e->SetActive(true);
}

void DefaultScreen::DisableScreen() {
  for (GameObject* e : elements)
    if (e) e->SetActive(false);
}

}  // namespace fw
