#pragma once
// What the result screen and the controller read of the fortune wheel's settings.
#include "wheel/wheel_config.h"
