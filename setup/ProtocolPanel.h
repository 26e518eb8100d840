#pragma once

// Protocol commands a page hosting the protocol view can share: the drop part of a split button
// and its menu, the edit-step and edit-segment commands with their messages, and the dispatch of
// all of a host's protocol buttons. The buttons'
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

// A host's protocol buttons: the two split buttons with the ids of their commands and the
// edit and delete commands. Each split button's menu items (before, after, append) have
// consecutive ids from segmentBefore and stepBefore.
struct tagProtocolCommands
{
    CWnd& insertSegmentButton;
    CWnd& insertStepButton;
    UINT insertSegment;
    UINT insertStep;
    UINT editStep;
    UINT editSegment;
    UINT deleteSteps;
    UINT segmentBefore;
    UINT stepBefore;
};
// Runs command id of the host's protocol buttons on its view: a split button's click inserts
// after the selection, or opens its menu (to owner) when on the drop part. False when id is not
// one of them.
bool RunProtocolCommand(CWnd* owner, CMySegDlg& view, const tagProtocolCommands& commands, UINT id);
