// The effect tests' stand-in for the delay editor (see stand_in_editor.cpp).
#pragma once

#include <atomic>

#include "effects/delay_editor_link.h"

// Every parameterChanged any stand-in editor has heard, from any thread.
extern std::atomic<int> gStandInNotifications;
