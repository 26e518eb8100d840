/*
 * Carries out the insert, edit and delete commands of a protocol view for a host that supplies its
 * own buttons and command ids. RunProtocolCommand is the entry: it matches the id against the
 * host's table and calls the view or a helper here. A click on a drop part only opens a menu; the
 * item picked there reaches the owner as a second command, which has to go through
 * RunProtocolCommand again to insert anything. No state is kept between the two.
 */
#include "setup/ProtocolPanel.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/language/LanguageText.h"
#include "platform/CMenu.h"

namespace {

constexpr int kProtocolPanelTextNoSegment = 240;
constexpr int kTextNoStepForStep = 241;
constexpr int kTextNoStepForSegment = 242;
// Not scaled: the drop part's triangle area is the same at every screen size.
constexpr int kDropPartWidth = 28;
// The menu items: before, after, append.
constexpr int kSegmentMenuTexts[3] = {254, 255, 256};
constexpr int kStepMenuTexts[3] = {257, 258, 256};
constexpr int kMenuItems = 3;

bool IsMenuItem(UINT id, UINT first)
{
    return id >= first && id < first + kMenuItems;
}

} // namespace

// Cursor and window rectangle are both in screen coordinates, so they compare directly. With a
// right edge at 500, x from 472 up counts as the drop part. Only the left bound is tested, so the
// answer has meaning just while a click on the button is being handled.
bool IsOnDropPart(CWnd& button)
{
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    CRect rect;
    button.GetWindowRect(&rect);
    return cursor.x >= rect.right - kDropPartWidth;
}

void ShowInsertMenu(CWnd* owner, CWnd& button, const UINT (&commands)[3], const int (&texts)[3])
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < 3; ++i) {
        menu.AppendMenu(MF_STRING, commands[i], Text(texts[i]));
    }
    CRect rect;
    button.GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, owner);
    menu.DestroyMenu();
}

// Indexes count from 0 in list order, and the function returns straight after EditStep, so one
// step is edited even when several are selected and no list node is read after the dialog.
void EditFirstSelectedStep(CMySegDlg& view)
{
    const CLinkList<CSegItemInfo>& protocol = view.Segments();
    if (protocol.GetCount() == 0) {
        ShowTip(Text(kProtocolPanelTextNoSegment));
        return;
    }
    int s = 0;
    for (auto* seg = protocol.head; seg != nullptr; seg = seg->next, ++s) {
        int t = 0;
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next, ++t) {
            if (step->value.m_bSelected) {
                view.EditStep(s, t);
                return;
            }
        }
    }
    ShowTip(Text(kTextNoStepForStep));
}

void EditSelectedSegment(CMySegDlg& view)
{
    if (view.Segments().GetCount() == 0) {
        ShowTip(Text(kProtocolPanelTextNoSegment));
        return;
    }
    const int segment = view.GetSelectedSegment();
    if (segment < 0) {
        ShowTip(Text(kTextNoStepForSegment));
        return;
    }
    view.EditSegment(segment);
}

bool RunProtocolCommand(CWnd* owner, CMySegDlg& view, const tagProtocolCommands& commands, UINT id)
{
    if (id == commands.insertSegment) {
        if (IsOnDropPart(commands.insertSegmentButton)) {
            const UINT items[3] = {commands.segmentBefore, commands.segmentBefore + 1,
                                   commands.segmentBefore + 2};
            ShowInsertMenu(owner, commands.insertSegmentButton, items, kSegmentMenuTexts);
        } else {
            view.InsertSegment(CMySegDlg::INSERT_AFTER);
        }
    } else if (id == commands.insertStep) {
        if (IsOnDropPart(commands.insertStepButton)) {
            const UINT items[3] = {commands.stepBefore, commands.stepBefore + 1, commands.stepBefore + 2};
            ShowInsertMenu(owner, commands.insertStepButton, items, kStepMenuTexts);
        } else {
            view.InsertStep(CMySegDlg::INSERT_AFTER);
        }
    } else if (IsMenuItem(id, commands.segmentBefore)) {
        // The offset from the first item id, 0 to 2, is added to INSERT_BEFORE, so the view's
        // insert constants must run in the menu's order: before, after, append. With segmentBefore
        // 1000, id 1002 becomes INSERT_BEFORE + 2.
        view.InsertSegment(static_cast<int>(id - commands.segmentBefore) + CMySegDlg::INSERT_BEFORE);
    } else if (IsMenuItem(id, commands.stepBefore)) {
        view.InsertStep(static_cast<int>(id - commands.stepBefore) + CMySegDlg::INSERT_BEFORE);
    } else if (id == commands.editStep) {
        EditFirstSelectedStep(view);
    } else if (id == commands.editSegment) {
        EditSelectedSegment(view);
    } else if (id == commands.deleteSteps) {
        view.DeleteSelectedSteps();
    } else {
        return false;
    }
    return true;
}
