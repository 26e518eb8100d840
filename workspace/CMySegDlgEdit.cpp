// Editing in the protocol view: selection, plateau and thumb drags, the camera toggle, the
// in-place editor, the dialogs, and the structure operations the hosts call. Every refusal
// shows its rule's message and leaves the protocol as it was.

#include "workspace/CMySegDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/NumberEntry.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "workspace/CMySegEditDlg.h"
#include "workspace/CMyStepEditDlg.h"
#include "workspace/ProtocolRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelNotch = 2; // wheel steps per notch
// Numbers of the language texts that name the edited field in the message shown when the typed
// text cannot be read as a number.
constexpr int kTextCycles = 56;
constexpr int kTextTemperature = 133;
constexpr int kTextHoldTime = 134;

// The hit codes that need an existing step. OnLButtonUp dereferences the step for the first three,
// so a hit with one of these codes and no step must be dropped before its switch.
bool IsStepCode(int code)
{
    return code == tagSegHitInfo::HIT_TEMPERATURE || code == tagSegHitInfo::HIT_HOLD ||
           code == tagSegHitInfo::HIT_CAMERA || code == tagSegHitInfo::HIT_PLATEAU;
}

// Shifts without changing the height; a negative dy moves the rectangle up.
void MoveRectDown(RECT& rect, int dy)
{
    rect.top += dy;
    rect.bottom += dy;
}

} // namespace

void CMySegDlg::ShowRule(int textId) const
{
    ShowTip(RuleMessage(textId, CLanguageInfo::GetInstance()));
}

// Common tail of the operations that add or remove steps or segments. The content width is
// recomputed first, then the layout, then the range of visible columns. The handle test lets the
// operations run on a view whose window does not exist yet.
void CMySegDlg::AfterStructureChange()
{
    CalcContentWidth();
    RecalcLayout();
    CalcVisibleSteps();
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

// ---- structure operations ----

void CMySegDlg::AppendStep(int segment)
{
    // A negative index is caught here and an index past the end by the null test below, so either
    // one leaves the protocol untouched and shows no message.
    CSegItemInfo* seg = segment >= 0 ? SegmentAt(segment) : nullptr;
    if (seg == nullptr) {
        return;
    }
    if (seg->GetBeMeltSeg()) {
        ShowRule(RULE_TEXT_APPEND_TO_MELT);
        return;
    }
    seg->m_lnkStep.AddTail(CStepItemInfo());
    RenumberNames(segment);
    AfterStructureChange();
}

void CMySegDlg::AppendSegment()
{
    // The list holds its own copy of this local, so the first step is added through the list index
    // and not to the variable. AppendStep then also does the renumbering and the new layout.
    CSegItemInfo segment;
    segment.m_strSegName = m_strSegBaseName;
    m_lnkSeg.AddTail(segment);
    AppendStep(m_lnkSeg.GetCount() - 1);
}

// The new segment gets one default step before it goes into the list, so it has a column to show.
// Numbering restarts at the insertion point because the segments behind it have each moved up by
// one.
void CMySegDlg::InsertNewSegment(int index)
{
    CSegItemInfo segment;
    segment.m_strSegName = m_strSegBaseName;
    segment.m_lnkStep.AddTail(CStepItemInfo());
    m_lnkSeg.InsertAt(index, segment);
    RenumberNames(index);
    AfterStructureChange();
}

// Walks both lists from the tail, counting the indices down alongside the nodes, and stops at the
// first selected step it meets. With steps selected in segments 0 and 2 it reports segment 2. When
// nothing is selected, segment and step keep the caller's values, which InsertStep relies on.
bool CMySegDlg::FindLastSelectedStep(int& segment, int& step) const
{
    int s = m_lnkSeg.GetCount() - 1;
    for (auto* seg = m_lnkSeg.tail; seg != nullptr; seg = seg->prev, --s) {
        int t = seg->value.GetStepNum() - 1;
        for (auto* node = seg->value.m_lnkStep.tail; node != nullptr; node = node->prev, --t) {
            if (node->value.m_bSelected) {
                segment = s;
                step = t;
                return true;
            }
        }
    }
    return false;
}

// The place is relative to the segment holding the last selected step: if that is segment 2,
// INSERT_BEFORE puts the new one at index 2 and INSERT_AFTER at index 3. Without a selection the
// segment goes to the end whatever the place asked for. The limit on the number of segments is
// checked before anything changes.
void CMySegDlg::InsertSegment(int where)
{
    if (const int rule = CheckSegmentInsert(m_lnkSeg.GetCount()); rule != RULE_OK) {
        ShowRule(rule);
        return;
    }
    int segment = -1;
    int step = -1;
    if (where == INSERT_APPEND || !FindLastSelectedStep(segment, step)) {
        AppendSegment();
        return;
    }
    if (where == INSERT_BEFORE) {
        InsertNewSegment(segment);
    } else if (where == INSERT_AFTER) {
        InsertNewSegment(segment + 1);
    }
}

void CMySegDlg::InsertStep(int where)
{
    if (m_lnkSeg.GetCount() == 0) {
        ShowRule(RULE_TEXT_NO_SEGMENT);
        return;
    }
    // Preset to the last segment: the search below overwrites it only if it finds a selected step,
    // so without a selection the last segment receives the new step.
    int segment = m_lnkSeg.GetCount() - 1;
    int step = -1;
    const bool selected = FindLastSelectedStep(segment, step);
    CSegItemInfo& receiving = *SegmentAt(segment);
    // Only the receiving segment must have room; other segments may be full.
    if (const int rule = CheckStepInsert(m_lnkSeg.GetCount(), receiving.GetStepNum()); rule != RULE_OK) {
        ShowRule(rule);
        return;
    }
    // AppendStep does its own renumbering and layout, hence the return. It also applies the melt
    // segment rule, so it can still refuse here.
    if (!selected) {
        AppendStep(segment);
        return;
    }
    if (where == INSERT_BEFORE) {
        receiving.m_lnkStep.InsertAt(step, CStepItemInfo());
    } else if (where == INSERT_AFTER) {
        // With step 1 selected the new step becomes step 2, and the steps behind it move up by
        // one. The final branch adds to the end of the segment with the selection, not to the end
        // of the protocol.
        receiving.m_lnkStep.InsertAt(step + 1, CStepItemInfo());
    } else {
        receiving.m_lnkStep.AddTail(CStepItemInfo());
    }
    RenumberNames(segment);
    AfterStructureChange();
}

// Removes the selected steps in one pass, drops segments left without steps, and then selects a
// step near the last removal so that a following command has a target. The counters s and t
// advance only past items that stay, so they give positions in the shortened lists. Example: with
// steps A, B, C, D and B and C selected, t is 1 at both removals, and step 1 afterwards is D.
void CMySegDlg::DeleteSelectedSteps()
{
    if (m_lnkSeg.GetCount() == 0) {
        ShowRule(RULE_TEXT_NOTHING_SELECTED);
        return;
    }
    bool removed = false;
    int keptStep = 0;
    int lastStepSegment = 0; // kept-segment index of the last removed step
    int lastRemovedSegment = 0;
    int s = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr;) {
        // The successor is read before the loop body, since the node itself may be taken out of
        // the list below. The inner loop does the same for steps.
        auto* nextSeg = seg->next;
        CLinkList<CStepItemInfo>& steps = seg->value.m_lnkStep;
        int t = 0;
        for (auto* node = steps.head; node != nullptr;) {
            auto* nextStep = node->next;
            if (node->value.m_bSelected) {
                steps.Remove(node);
                removed = true;
                keptStep = t;
                lastStepSegment = lastRemovedSegment = s;
            } else {
                ++t;
            }
            node = nextStep;
        }
        // A segment that had no steps to begin with is removed here too, and counts as a removal
        // even if no step was selected. Because s stays put, the next kept segment takes over this
        // index.
        if (steps.GetCount() == 0) {
            m_lnkSeg.Remove(seg);
            removed = true;
            lastRemovedSegment = s;
        } else {
            ++s;
        }
        seg = nextSeg;
    }
    if (!removed) {
        ShowRule(RULE_TEXT_NOTHING_SELECTED);
        return;
    }
    AfterStructureChange();
    // Needs the indices of the shortened list. If the end of the list was deleted, SelectStepAt
    // falls back to the nearest remaining step; if nothing is left, it returns without selecting.
    SelectStepAt(keptStep, lastRemovedSegment);
    RenumberNames(lastStepSegment);
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

// Adds the step to the selection without clearing what is already selected. Indices that are too
// large are pulled back: a segment past the end means the last step of the last segment, and step
// 5 in a segment of three steps means step 2. Negative indices are refused.
int CMySegDlg::SelectStepAt(int step, int segment)
{
    if (m_lnkSeg.GetCount() == 0) {
        return SELECT_EMPTY_PROTOCOL;
    }
    if (segment < 0) {
        return SELECT_SEGMENT_NEGATIVE;
    }
    if (step < 0) {
        return SELECT_STEP_NEGATIVE;
    }
    CSegItemInfo* seg = SegmentAt(segment);
    if (seg == nullptr) {
        seg = SegmentAt(m_lnkSeg.GetCount() - 1);
        step = seg->GetStepNum() - 1;
    }
    // A segment without steps would give index -1 below; it is passed over and the call still
    // reports SELECT_DONE.
    if (seg->GetStepNum() > 0) {
        seg->GetStepAt(std::min(step, seg->GetStepNum() - 1))->m_bSelected = 1;
    }
    return SELECT_DONE;
}

// Asks the shared rule whether this step could take the mode, and reports 1 for whatever reason
// the rule refuses. The step's present mode is not changed.
int CMySegDlg::HasOtherCollectStep(int segment, int step) const
{
    return CheckCollectMode(m_lnkSeg, segment, step, CStepItemInfo::COLLECT_ONCE) != RULE_OK ? 1 : 0;
}

int CMySegDlg::HasOtherCollectAllStep(int segment, int step) const
{
    return CheckCollectMode(m_lnkSeg, segment, step, CStepItemInfo::COLLECT_ALL) != RULE_OK ? 1 : 0;
}

// The dialog works on a copy of the values, so cancelling leaves the step as it was. The pointers
// seg and item are used again after DoModal, so the protocol must not be reloaded or restructured
// while the dialog is open.
void CMySegDlg::EditStep(int segment, int step)
{
    CSegItemInfo* seg = segment >= 0 ? SegmentAt(segment) : nullptr;
    CStepItemInfo* item = seg != nullptr && step >= 0 ? seg->GetStepAt(step) : nullptr;
    if (item == nullptr) {
        return;
    }
    tagStepEditPara para;
    para.strSegName = seg->m_strSegName;
    para.strStepName = item->m_strStepName;
    para.fTemperature = item->m_fTemperature;
    para.bGradient = item->m_bGradient;
    para.fGradientUpper = item->m_fGradientUpper;
    para.nHoldSec = item->m_nHoldSec;
    para.nCollectMode = item->m_nCollectMode;
    para.fRampRate = item->m_fRampRate;
    para.fTempIncrement = item->m_fTempIncrement;
    // Worked out before the dialog opens, because the dialog receives only this one step's values
    // and not the rest of the protocol.
    para.bOtherCollectOnce = HasOtherCollectStep(segment, step);
    para.bOtherCollectAll = HasOtherCollectAllStep(segment, step);
    para.bMeltSegment = seg->GetBeMeltSeg();
    CMyStepEditDlg dialog(para, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const tagStepEditPara& result = dialog.GetPara();
    seg->m_strSegName = result.strSegName;
    item->m_strStepName = result.strStepName;
    item->m_fTemperature = result.fTemperature;
    item->m_bGradient = result.bGradient;
    item->m_fGradientUpper = result.fGradientUpper;
    item->m_nHoldSec = result.nHoldSec;
    item->m_nCollectMode = result.nCollectMode;
    item->m_fRampRate = result.fRampRate;
    item->m_fTempIncrement = result.fTempIncrement;
    // A step that collects throughout allows its segment only one cycle, so choosing that mode
    // resets a larger count, for example 40 to 1.
    if (item->GetBeCollectAll() && seg->m_nCycleNum != 1) {
        seg->m_nCycleNum = 1;
    }
    RefreshLayout();
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

// Name and cycle count leave the columns as they are, so a repaint is enough where EditStep
// refreshes the layout.
void CMySegDlg::EditSegment(int segment)
{
    CSegItemInfo* seg = segment >= 0 ? SegmentAt(segment) : nullptr;
    if (seg == nullptr) {
        return;
    }
    tagSegEditPara para;
    para.strSegName = seg->m_strSegName;
    para.nCycleNum = seg->m_nCycleNum;
    para.bMelt = seg->GetBeMeltSeg();
    CMySegEditDlg dialog(para, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    seg->m_strSegName = dialog.GetSegName();
    seg->m_nCycleNum = dialog.GetCycleNum();
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

// ---- mouse ----

void CMySegDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bEditable) {
        return;
    }
    m_lastHit = HitTest(point.x, point.y);
    // A press on a plateau starts a drag and returns before the focus and the selection are
    // touched. m_lastHit then names the dragged step until the button is released; the capture
    // keeps mouse messages coming when the pointer leaves the view.
    if (m_lastHit.nCode == tagSegHitInfo::HIT_PLATEAU && !m_bPlateauDrag) {
        m_bPlateauDrag = 1;
        SetCapture();
        return;
    }
    // Taking the focus makes an open in-place editor report that it finished, which commits its
    // text before the selection changes.
    SetFocus();
    SelectByHit(m_lastHit, (nFlags & MK_CONTROL) != 0);
    if (m_hScroll.visible && PtInRect(&m_hScroll.rcThumb, point)) {
        m_bThumbDrag = 1;
        m_ptLast = point;
        // The distance from the thumb's left edge to the pointer, kept so that the thumb does not
        // jump when the drag begins. A press at 55 on a thumb starting at 40 gives 15, and moving
        // to 75 then puts the thumb at 60.
        m_nThumbGrab = point.x - m_hScroll.rcThumb.left;
        SetCapture();
    }
}

// A column hit selects one step, a header hit a whole segment. With toggle the rest of the
// selection stays; without it the old selection is cleared first. A hit on something else, or
// outside the segments, keeps the selection as it is.
void CMySegDlg::SelectByHit(const tagSegHitInfo& hit, bool toggle)
{
    CSegItemInfo* segment = hit.nSeg >= 0 ? SegmentAt(hit.nSeg) : nullptr;
    if (segment == nullptr) {
        return;
    }
    if (hit.nCode == tagSegHitInfo::HIT_COLUMN && hit.nStep >= 0) {
        CStepItemInfo* step = segment->GetStepAt(hit.nStep);
        if (step == nullptr) {
            return;
        }
        if (toggle) {
            step->m_bSelected = step->m_bSelected ? 0 : 1;
            // The segment's flag follows from its steps: it is set only while they are all
            // selected. The plain click below recomputes it for each segment, so selecting the
            // step of a one-step segment marks the segment as well.
            segment->m_bSelected = segment->GetBeAllStepSelected();
        } else {
            ClearSelection();
            step->m_bSelected = 1;
            for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
                seg->value.m_bSelected = seg->value.GetBeAllStepSelected();
            }
        }
    } else if (hit.nCode == tagSegHitInfo::HIT_HEADER) {
        if (!toggle) {
            ClearSelection();
        }
        const int flag = toggle ? (segment->m_bSelected ? 0 : 1) : 1;
        segment->m_bSelected = flag;
        for (auto* step = segment->m_lnkStep.head; step != nullptr; step = step->next) {
            step->value.m_bSelected = flag;
        }
    } else {
        return;
    }
    Invalidate();
}

void CMySegDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bEditable) {
        return;
    }
    // During a plateau drag the hit must stay frozen, as DragPlateau takes its segment and step
    // from it. A new hit test could switch the drag to a neighbouring column.
    if (!m_bPlateauDrag) {
        m_lastHit = HitTest(point.x, point.y);
    }
    SetCursor(LoadCursor(nullptr, m_lastHit.nCode == tagSegHitInfo::HIT_PLATEAU ? IDC_SIZENS : IDC_ARROW));
    // The comparison is exact, so the plateau follows only while the left button is the sole flag;
    // with Ctrl or Shift held it stays where it is.
    if (nFlags == MK_LBUTTON && m_bPlateauDrag) {
        DragPlateau(point);
    }
    // The scroll bar's hit test updates thumbHover. Comparing the value before and after limits
    // the repaint to moves that enter or leave the thumb.
    const int hover = m_hScroll.thumbHover;
    m_hScroll.HitTest(point.x, point.y);
    if (hover != m_hScroll.thumbHover) {
        Invalidate();
    }
    if (m_bThumbDrag) {
        DragThumb(point);
    }
}

// The plateau follows the pointer within the temperature limits. Without a temperature scale
// (a plot lower than its icons) the drag changes nothing rather than dividing by zero.
void CMySegDlg::DragPlateau(CPoint point)
{
    CSegItemInfo* segment = SegmentAt(m_lastHit.nSeg);
    CStepItemInfo* step = segment != nullptr ? segment->GetStepAt(m_lastHit.nStep) : nullptr;
    float wanted = 0.0f;
    if (step == nullptr || !TemperatureFromY(point.y, wanted) || !std::isfinite(wanted)) {
        return;
    }
    const float temperature = std::clamp(wanted, kMinStepTemperature, kMaxStepTemperature);
    // Screen y grows downwards, so a higher temperature gives a negative dy. At 2 pixels per
    // degree, going from 60 to 62 moves the plateau and its two labels by -4.
    const int dy = static_cast<int>(m_dPixPerDegree * (step->m_fTemperature - temperature));
    step->m_fTemperature = temperature;
    MoveRectDown(step->m_rcTempLabel, dy);
    MoveRectDown(step->m_rcPlateau, dy);
    MoveRectDown(step->m_rcHoldLabel, dy);
    Invalidate();
}

// Turns the thumb's place on the track into a first column and a pixel offset within it. With 8
// content pixels per thumb pixel and columns of 160, a thumb 50 pixels along the track gives
// position 400: column 2, offset 80.
void CMySegDlg::DragThumb(CPoint point)
{
    tagScrollBar& bar = m_hScroll;
    const int trackStart = bar.rcBar.left + bar.arrowLength;
    const int trackEnd = bar.rcBar.right - bar.arrowLength;
    const int thumbLength = bar.rcThumb.right - bar.rcThumb.left;
    const int thumbStart =
        std::clamp(point.x - m_nThumbGrab, trackStart, std::max(trackStart, trackEnd - thumbLength));
    const int position = static_cast<int>((thumbStart - trackStart) * bar.pixelsPerThumbPixel);
    m_ptLast = point;
    if (m_nColWidth <= 0) {
        return;
    }
    m_nFirstCol = position / m_nColWidth;
    m_nOffset = position % m_nColWidth;
    CalcVisibleSteps();
    Invalidate();
}

// Ends a drag, or opens the field under the pointer. In-place editing starts on release, and from
// the place of release, so a press that became a drag opens no editor.
void CMySegDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!m_bEditable) {
        return;
    }
    m_lastHit = HitTest(point.x, point.y);
    if (m_bPlateauDrag) {
        m_bPlateauDrag = 0;
        ReleaseCapture();
        return;
    }
    if (m_bThumbDrag) {
        m_bThumbDrag = 0;
        ReleaseCapture();
        Invalidate();
        return;
    }
    const tagSegHitInfo hit = m_lastHit;
    // Columns were dealt with on the press, by SelectByHit.
    if (hit.nCode == tagSegHitInfo::HIT_COLUMN) {
        return;
    }
    CSegItemInfo* segment = hit.nSeg >= 0 ? SegmentAt(hit.nSeg) : nullptr;
    CStepItemInfo* step = segment != nullptr && hit.nStep >= 0 ? segment->GetStepAt(hit.nStep) : nullptr;
    if (segment == nullptr || (IsStepCode(hit.nCode) && step == nullptr)) {
        return;
    }
    CString text;
    switch (hit.nCode) {
    case tagSegHitInfo::HIT_CYCLES:
        // The cycle count of a melt segment cannot be edited in place, and neither can the hold
        // time of a step that collects throughout.
        if (!segment->GetBeMeltSeg()) {
            text.Format(u"%d", segment->m_nCycleNum);
            OpenEditor(hit, text);
        }
        break;
    case tagSegHitInfo::HIT_TEMPERATURE:
        // The editor starts with one decimal, and a commit stores what it shows: 60.04 appears as
        // 60.0 and becomes 60.0 even if nothing is typed.
        text.Format(u"%.1lf", static_cast<double>(step->m_fTemperature));
        OpenEditor(hit, text);
        break;
    case tagSegHitInfo::HIT_HOLD:
        if (!step->GetBeCollectAll()) {
            text.Format(u"%d", step->m_nHoldSec);
            OpenEditor(hit, text);
        }
        break;
    case tagSegHitInfo::HIT_CAMERA:
        ToggleCollect(*step, hit.nSeg, hit.nStep);
        break;
    default:
        break;
    }
}

// Switches between no acquisition and a single one. Only switching on can be refused, when the
// rule finds the mode taken. A step that collects throughout matches neither branch and keeps its
// mode.
void CMySegDlg::ToggleCollect(CStepItemInfo& step, int segment, int stepIndex)
{
    if (step.GetBeNoneCollect()) {
        if (HasOtherCollectStep(segment, stepIndex)) {
            ShowRule(RULE_TEXT_COLLECT_ONCE_TAKEN);
            return;
        }
        step.SetCollect();
    } else if (step.GetBeCollect()) {
        step.SetNoneCollect();
    }
    Invalidate();
}

// A skip flag left over from an editor hidden before it lost the focus (so no finish message
// came to clear it) must not swallow this editor's commit.
void CMySegDlg::OpenEditor(const tagSegHitInfo& hit, const CString& text)
{
    m_bSkipFinish = 0;
    // Armed again for each opening, because OnEditorEnter switches it off after one Enter.
    m_edit.enterNotify = 1;
    // A label box lower than the editor's text is widened about its middle so the digits show.
    CRect place(hit.rc);
    const int least = m_edit.fontHeight + 4;
    if (place.Height() < least) {
        // The top is computed from the old box and the bottom from the new top, so this order
        // matters. With a font height of 16 the least height is 20: a box from 100 to 112 has its
        // middle at 106 and becomes 96 to 116.
        place.top = place.CenterPoint().y - least / 2;
        place.bottom = place.top + least;
    }
    m_edit.MoveWindow(&place);
    m_edit.SetText(text, TRUE);
    m_edit.ShowWindow(SW_SHOW);
    // The edit's target is kept apart from m_lastHit, which changes as the mouse moves while the
    // user types.
    m_editHit = hit;
    m_edit.SetFocus();
    m_edit.SelectAll();
}

void CMySegDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!m_bEditable || m_lnkSeg.GetCount() == 0) {
        return;
    }
    m_lastHit = HitTest(point.x, point.y);
    if (m_lastHit.nCode == tagSegHitInfo::HIT_COLUMN && m_lastHit.nStep >= 0) {
        EditStep(m_lastHit.nSeg, m_lastHit.nStep);
    } else if (m_lastHit.nCode == tagSegHitInfo::HIT_HEADER) {
        EditSegment(m_lastHit.nSeg);
    }
}

BOOL CMySegDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags;
    (void)pt;
    if (!m_bEditable) {
        return TRUE;
    }
    // The editor sits at a fixed place over its label, so it is committed before the columns move
    // away beneath it.
    if (m_edit.IsWindowVisible()) {
        ApplyInPlaceEdit();
    }
    if (m_hScroll.visible) {
        // Each wheel message scrolls by the same amount, whatever the size of zDelta. With a wheel
        // step of 40 that is 80 pixels, half of a 160 pixel column.
        const int amount = m_nWheelStep * kWheelNotch;
        ScrollBy(zDelta > 0 ? -amount : amount);
    }
    return TRUE;
}

void CMySegDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}

UINT CMySegDlg::OnGetDlgCode()
{
    // Asks the dialog manager to pass the arrow keys to this window instead of using them to move
    // the focus between controls.
    return CDialogEx::OnGetDlgCode() | DLGC_WANTARROWS;
}

// ---- the in-place editor ----

LRESULT CMySegDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kEditorFinished) {
        return OnEditorFinished();
    }
    if (message == kEditorEnter) {
        return OnEditorEnter();
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

LRESULT CMySegDlg::OnEditorFinished()
{
    if (m_bSkipFinish) {
        m_bSkipFinish = 0;
        return 1;
    }
    ApplyInPlaceEdit();
    return 1;
}

// Enter commits once: the finish message that follows the hiding is skipped. Enter also
// disarms itself, so its key release cannot commit again.
LRESULT CMySegDlg::OnEditorEnter()
{
    if (!m_edit.enterNotify) {
        return 1;
    }
    m_edit.enterNotify = 0;
    // Must be set before the commit, because a successful ApplyInPlaceEdit already hides the
    // editor.
    m_bSkipFinish = 1;
    ApplyInPlaceEdit();
    // Also reached after a refusal: the editor closes, and the step or segment keeps its former
    // value.
    m_edit.ShowWindow(SW_HIDE);
    return 1;
}

// Commits the editor's text to the field in m_editHit: read the number, check the rules, and only
// then store. It runs when the editor finishes, on Enter and before wheel scrolling. A target that
// no longer exists returns its code without a message; a refused value shows one and leaves the
// editor as it is.
int CMySegDlg::ApplyInPlaceEdit()
{
    const CString text = m_edit.GetText();
    const tagSegHitInfo hit = m_editHit;
    // The protocol may have been reloaded or shortened since the editor opened, so the stored
    // indices are checked against the present counts.
    if (hit.nSeg < 0 || hit.nSeg >= m_lnkSeg.GetCount()) {
        return APPLY_SEGMENT_BEYOND;
    }
    CSegItemInfo* segment = SegmentAt(hit.nSeg);
    if (segment == nullptr) {
        return APPLY_NO_SEGMENT;
    }
    int result = APPLY_STORED;
    int rule = RULE_OK;
    // The text is read whole before the rules check its range: "1e3" or "50,5" is never a prefix.
    CString refused;
    // On failure this fills refused and leaves rule at RULE_OK, so the end of the function can
    // tell unreadable text from a readable value that breaks a rule.
    const auto readWhole = [&text, &refused](int fieldText, const tagNumberRange& range, double& value) {
        const int read = ReadNumberField(text, range, value);
        if (read != kFieldNumber) {
            refused = NumberRefusalText(Text(fieldText), text, range, read);
        }
        return read == kFieldNumber;
    };
    double number = 0.0;
    if (hit.nCode == tagSegHitInfo::HIT_CYCLES) {
        if (!readWhole(kTextCycles, AnyWholeNumber(), number)) {
            result = APPLY_STEP_OR_CYCLES;
        } else if ((rule = CheckCycleCount(static_cast<int>(number))) != RULE_OK) {
            result = APPLY_STEP_OR_CYCLES;
        } else {
            segment->m_nCycleNum = static_cast<int>(number);
        }
    } else {
        if (hit.nStep < 0 || hit.nStep >= segment->GetStepNum()) {
            return APPLY_STEP_OR_CYCLES;
        }
        CStepItemInfo* step = segment->GetStepAt(hit.nStep);
        if (step == nullptr) {
            return APPLY_NO_STEP_OR_TEMPERATURE;
        }
        if (hit.nCode == tagSegHitInfo::HIT_TEMPERATURE) {
            const bool read = readWhole(kTextTemperature, AnyNumber(), number);
            // Narrowed before the checks, so the value tested is exactly the one stored.
            const auto temperature = static_cast<float>(number);
            if (!read) {
                result = APPLY_NO_STEP_OR_TEMPERATURE;
            } else if ((rule = CheckStepTemperature(temperature)) != RULE_OK) {
                result = APPLY_NO_STEP_OR_TEMPERATURE;
            } else if ((rule = CheckMeltOrder(*segment, hit.nStep, temperature)) != RULE_OK) {
                // CheckMeltOrder's rule number does not pick the result code; the edited step's
                // mode does. A step without acquisition reports the following step, one with
                // acquisition the preceding step.
                result = step->GetBeNoneCollect() ? APPLY_HOLD_OR_NEXT_LOWER : APPLY_PREVIOUS_HIGHER;
            } else {
                step->m_fTemperature = temperature;
            }
        } else if (hit.nCode == tagSegHitInfo::HIT_HOLD) {
            const bool read = readWhole(kTextHoldTime, AnyWholeNumber(), number);
            const int hold = static_cast<int>(number);
            if (!read) {
                result = APPLY_HOLD_OR_NEXT_LOWER;
            } else if ((rule = CheckHoldTime(hold)) != RULE_OK) {
                result = APPLY_HOLD_OR_NEXT_LOWER;
            } else {
                step->m_nHoldSec = hold;
            }
        }
    }
    if (rule != RULE_OK || !refused.IsEmpty()) {
        // The message box takes the focus from a focused editor, which then reports that it
        // finished: that report belongs to this refusal, not to a new edit.
        if (m_edit.IsWindowVisible() && CWnd::GetFocus() == &m_edit) {
            m_bSkipFinish = 1;
        }
        if (!refused.IsEmpty()) {
            ShowTip(refused);
        } else {
            ShowRule(rule);
        }
        return result;
    }
    if (m_edit.IsWindowVisible()) {
        m_edit.ShowWindow(SW_HIDE);
    }
    Invalidate();
    return APPLY_STORED;
}
