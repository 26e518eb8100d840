/*
 * Polls the registered instruments, either searching again when no real one is there or checking
 * each real one in turn. CheckLink moves an instrument between idle and lost, and its answer goes
 * to the work dialog as the can-run state.
 */
#include "shell/InstrumentWatch.h"

#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/devora/DevoraTypes.h"
#include "shell/CWorkDlg.h"

namespace {
// 1 when the instrument can take a run after its link was checked or restored.
int CheckLink(CInstancePCR& instance)
{
    const int status = instance.GetInstanceStatus();
    // Only idle and lost are examined; an instrument in another status counts as able to run and
    // its link is not tested here.
    if (status == eInstanceIdle) {
        if (!instance.IsLinked()) {
            instance.SetInstanceStatus(eInstanceCommLost);
            return 0;
        }
    } else if (status == eInstanceCommLost) {
        if (!instance.Reinitialize()) {
            return 0;
        }
        instance.SetInstanceStatus(eInstanceIdle);
    }
    return 1;
}
} // namespace

void PollInstrumentRegistry(CWorkDlg& work, int rescanCanRun)
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    const int n = registry->GetInstanceCount();
    // Only a lone demo instrument triggers the new search. With two entries the loop below runs
    // and skips the demo ones.
    CInstancePCR* only = n == 1 ? registry->GetInstancePCR(0) : nullptr;
    if (n == 0 || (only != nullptr && only->IsDemo())) {
        if (registry->Reinitialize(1) && registry->GetInstanceCount() > 0) {
            if (CInstancePCR* available = registry->GetAvailableInstance()) {
                work.UpdateInstrumentState(available->GetName(), available->GetSN(), rescanCanRun, TRUE);
            }
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        CInstancePCR* instance = registry->GetInstancePCR(i);
        if (instance == nullptr || instance->IsDemo()) {
            continue;
        }
        const int canRun = CheckLink(*instance);
        work.UpdateInstrumentState(instance->GetName(), instance->GetSN(), canRun, FALSE);
    }
}
