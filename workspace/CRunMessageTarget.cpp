/*
 * Default without a dialog: runs the reconnect directly and returns its result.
 */
#include "workspace/CRunMessageTarget.h"

#include "workspace/CCommReconnect.h"

int CRunMessageTarget::ShowCommInterrupt(CCommReconnect& reconnect)
{
    return reconnect.Run();
}
