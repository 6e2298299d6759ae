#pragma once

// One enumeration for the buddies' palettes and the design system.
#include "Support/ColorScheme.h"
