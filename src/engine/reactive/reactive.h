#pragma once
// Everything of the reactive layer in one include.
#include "engine/reactive/disposable.h"
#include "engine/reactive/frame_timers.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/signal_bus.h"
#include "engine/reactive/subject.h"
#include "engine/reactive/unit.h"
