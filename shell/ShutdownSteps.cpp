/*
 * Passes each named step first to the log, if wanted and initialised, then to the single installed
 * observer, if there is one.
 */
#include "shell/ShutdownSteps.h"

#include "external/devora/CLogManager.h"

#include <string>

namespace {
ShutdownObserver& Observer()
{
    // Built on first use, so it exists whichever caller comes first.
    static ShutdownObserver observer;
    return observer;
}
} // namespace

void SetShutdownObserver(ShutdownObserver observer)
{
    Observer() = std::move(observer);
}

void NoteShutdownStep(const char* step, bool toLog)
{
    CLogManager* log = toLog ? CLogManager::GetInstance() : nullptr;
    if (log != nullptr && log->IsInitialized()) {
        log->WriteLog((std::string("Shut-down: ") + step).c_str());
    }
    if (Observer()) {
        Observer()(step);
    }
}
