#pragma once

// The two long-lived view models of the signed-in app over fakes, with nothing on the network and no widgets' store:
// the base of the app-shell tests whose objects watch them.

#include "FoodLogFakes.h"

using ViewModelRig = FoodLogFakes;
