#pragma once

// The user-interface thread: the thread that starts the event loop owns every window. Other
// threads reach windows only through PostMessage, SendMessage and RunOnUiThread.

#include "platform/WinTypes.h"

#include <functional>

// Starts the windowing system on the calling thread, which becomes the user-interface thread.
// Safe to call again. Headless runs use QT_QPA_PLATFORM=offscreen.
void UiInitialize();
bool IsUiThread();

// Serves messages until PostQuitMessage; returns its exit code.
int RunMessageLoop();
void PostQuitMessage(int nExitCode);

// Runs the task on the user-interface thread and returns when it has finished; on that thread
// it simply runs the task.
void RunOnUiThread(const std::function<void()>& task);
// Queues the task for the user-interface thread and returns at once; tasks and messages are
// served in the order they were queued. False (nothing queued) when there is no such thread.
bool PostToUiThread(std::function<void()> task);

// Serves everything already waiting (messages, due timers, paints) without blocking.
void PumpWaitingMessages();
