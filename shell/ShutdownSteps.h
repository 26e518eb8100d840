#pragma once

// The releases of the shut-down, named as they happen: written to the log while it runs, and
// handed to an observer a test installs to check their order against what it can see then.

#include <functional>

using ShutdownObserver = std::function<void(const char* step)>;

// An empty observer removes the one installed.
void SetShutdownObserver(ShutdownObserver observer);
// Called right after each release; toLog only while the log still exists (asking for it later
// would make a new one that nobody frees).
void NoteShutdownStep(const char* step, bool toLog);
