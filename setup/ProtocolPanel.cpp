#include "setup/ProtocolPanel.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/language/LanguageText.h"
#include "platform/CMenu.h"

namespace {

constexpr int kTextNoSegment = 240;
constexpr int kTextNoStepForStep = 241;
constexpr int kTextNoStepForSegment = 242;
// Not scaled: the drop part's triangle area is the same at every screen size.
constexpr int kDropPartWidth = 28;

} // namespace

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

void EditFirstSelectedStep(CMySegDlg& view)
{
    const CLinkList<CSegItemInfo>& protocol = view.Segments();
    if (protocol.GetCount() == 0) {
        ShowTip(Text(kTextNoSegment));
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
        ShowTip(Text(kTextNoSegment));
        return;
    }
    const int segment = view.GetSelectedSegment();
    if (segment < 0) {
        ShowTip(Text(kTextNoStepForSegment));
        return;
    }
    view.EditSegment(segment);
}
