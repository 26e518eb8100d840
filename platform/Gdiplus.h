#pragma once

// Everything of the anti-aliased drawing calls in one include, as the program's code expects.

#include "platform/Graphics.h"
