#pragma once

// Private to platform/: the toolkit's key codes and the program's virtual-key codes, both ways
// (the second way lets the test kit deliver keys through the toolkit's own events).

#include "platform/WinTypes.h"

UINT VirtualKeyFor(int qtKey);
// 0 when the virtual key has no toolkit key.
int QtKeyFor(UINT virtualKey);
