// What happens when the library is loaded into a process and unloaded from it.

#include "platform/CrashLogger.h"

namespace {

// Constructed on load, destroyed on unload: the crash logger Regrava shares with Sheetwright is
// installed for as long as the library is in the process, and the handlers that were active
// before it are put back when it leaves.
CrashLogger g_crashLogger;

} // namespace
