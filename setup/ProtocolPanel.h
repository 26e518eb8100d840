#pragma once

// Protocol commands a page hosting the protocol view can share: the drop part of a split button
// and its menu, and the edit-step and edit-segment commands with their messages. The buttons'
// looks are StyleProtocolButton and StyleInsertButton (CProcSetDlg.h).

#include "platform/CWnd.h"
#include "workspace/CMySegDlg.h"

// Whether the pointer is on the drop part (the rightmost 28 pixels) of a split button.
bool IsOnDropPart(CWnd& button);
// The three-item menu under a split button; the chosen command goes to owner.
void ShowInsertMenu(CWnd* owner, CWnd& button, const UINT (&commands)[3], const int (&texts)[3]);
// The first selected step (from the first segment) in the step dialog; tips 240 and 241.
void EditFirstSelectedStep(CMySegDlg& view);
// The first segment holding a selected step in the segment dialog; tips 240 and 242.
void EditSelectedSegment(CMySegDlg& view);
