#pragma once

// Lines the log cannot write would otherwise be noted only on standard error, which a person at
// the window never sees: from this call on, the first lost line of the session is said once in
// the window, in the user's language. Call on the user-interface thread after the log is set up.
void WatchLogLoss();
