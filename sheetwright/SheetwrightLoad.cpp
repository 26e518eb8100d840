// What happens when the library is loaded into a process and unloaded from it.

#include "platform/CrashLogger.h"

namespace {

// Constructed on load, destroyed on unload: the crash logger (the one Regrava carries too) is
// installed for as long as the library is in the process, and the handlers that were active
// before it are put back when it leaves. The platform this library was first written for also
// registered it with its class framework here; nothing on Linux needs that.
CrashLogger g_crashLogger;

} // namespace
