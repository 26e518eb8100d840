#pragma once

// The instrument poll both main windows run on their watchdog tick.

class CWorkDlg;

// With no instrument, or only a demo one, the registry searches again and the first available
// instrument is reported to every page with rescanCanRun (lists refreshed). Otherwise every real
// instrument's link is checked (an idle one that lost it is marked lost, a lost one is
// reconnected) and its can-run state reported to the pages that use it.
void PollInstrumentRegistry(CWorkDlg& work, int rescanCanRun);
