#pragma once

// The menu declares what it asks of the result screen; one definition for both sides.
#include "share/MenuViewDelegate.h"
