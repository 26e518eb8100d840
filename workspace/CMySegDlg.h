#pragma once

// The thermal protocol drawn as a temperature profile: one column per step (a ramp from the
// level before, a plateau at the step's temperature, the step icon with temperature and hold
// time, a camera on acquisition steps, the name at the bottom), grouped under segment headers
// with name and cycle count. It scrolls horizontally when the columns do not fit.
//
// Two roles: the editor (the setup page, the project editor), where the user selects, edits
// in place, drags plateaus and opens the step and segment dialogs, and the hosts' commands
// insert and delete; and the run display (the run monitor), with editing off and the running
// step marked. The view owns a copy of the protocol: hosts load it with SetSegments and read
// it back with GetSegments; it tells its host nothing.
//
// The member functions are spread over CMySegDlg.cpp (protocol, layout, scrolling),
// CMySegDlgPaint.cpp (painting and the hit test) and CMySegDlgEdit.cpp (mouse, in-place
// editing and the structure operations).

#include "controls/CFontSet.h"
#include "controls/CMyNewEdit.h"
#include "controls/tagScrollBar.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "platform/CDialog.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"
#include "workspace/tagSegHitInfo.h"

#include <memory>

class CDC;
class CLanguageInfo;

class CMySegDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplateId = 129;
    static constexpr UINT kEditorId = 11045;
    // From the in-place editor: it lost the focus, or Enter was pressed in it.
    static constexpr UINT kEditorFinished = CMyNewEdit::kInPlaceEnded;
    static constexpr UINT kEditorEnter = CMyNewEdit::kEnterPressed;

    // Where InsertSegment and InsertStep put the new item.
    enum eInsertWhere
    {
        INSERT_BEFORE = 1,
        INSERT_AFTER = 2,
        INSERT_APPEND = 3,
    };

    // EnsureStepVisible results.
    enum eEnsureVisible
    {
        ENSURE_SCROLLED = 0,
        ENSURE_ALREADY_VISIBLE = 1,
        ENSURE_NOTHING_VISIBLE = -1,
        ENSURE_SEGMENT_NEGATIVE = -3,
        ENSURE_SEGMENT_BEYOND = -4,
        ENSURE_SEGMENT_MISSING = -5,
        ENSURE_STEP_NEGATIVE = -6,
        ENSURE_STEP_BEYOND = -7,
        ENSURE_NO_COLUMN = -8,
    };

    // ApplyInPlaceEdit results.
    enum eApplyResult
    {
        APPLY_STORED = 0,
        APPLY_SEGMENT_BEYOND = 2,
        APPLY_NO_SEGMENT = 3,
        APPLY_STEP_OR_CYCLES = 4,         // step index out of range, or the cycle count refused
        APPLY_NO_STEP_OR_TEMPERATURE = 5, // no such step, or the temperature refused
        APPLY_HOLD_OR_NEXT_LOWER = 6,     // hold time refused, or the following step too low
        APPLY_PREVIOUS_HIGHER = 7,        // the preceding step too high
    };

    // SelectStepAt results.
    enum eSelectResult
    {
        SELECT_DONE = 0,
        SELECT_EMPTY_PROTOCOL = 1,
        SELECT_SEGMENT_NEGATIVE = -1,
        SELECT_STEP_NEGATIVE = -2,
    };

    CMySegDlg();
    ~CMySegDlg() override;

    // --- the protocol ---
    // Copies the source (null: empties the view), numbers the segments from 1 and lays out.
    int SetSegments(const CLinkList<CSegItemInfo>* source, BOOL repaint);
    // Copies the shown protocol into target; a null target does nothing.
    int GetSegments(CLinkList<CSegItemInfo>* target) const;
    const CLinkList<CSegItemInfo>& Segments() const { return m_lnkSeg; }
    // The run display marks steps and adds cycles in place; callers repaint.
    CLinkList<CSegItemInfo>& Segments() { return m_lnkSeg; }
    int ClearSelection();
    void ResetRunPosition();
    // From that segment to the end: segment and step names are the base names with their
    // numbers counted from 1.
    void RenumberNames(int firstSegment);
    int CountSegmentsWithSelection() const;
    int GetSelectedSegment() const;
    int HasGradientStep() const;
    // Segment names from text 57 of the other language to text 57 of this one.
    void CorrectNamesLanguage();
    // The base names and the gradient panel's labels in the current language.
    void TakeLabelsFromLanguage();
    void LoadDefaultProgram();
    void LoadAmplifyTemplate();
    void LoadAmplifyMeltTemplate();

    // --- editing operations (hosts' commands) ---
    void AppendStep(int segment);
    void AppendSegment();
    void InsertSegment(int where);
    void InsertStep(int where);
    void DeleteSelectedSteps();
    int SelectStepAt(int step, int segment);
    void EditStep(int segment, int step);
    void EditSegment(int segment);
    int ApplyInPlaceEdit();
    int HasOtherCollectStep(int segment, int step) const;
    int HasOtherCollectAllStep(int segment, int step) const;

    // --- layout and scrolling ---
    int CalcContentWidth();
    int CalcVisibleSteps();
    void RecalcLayout();
    int RefreshLayout();
    int EnsureStepVisible(int segment, int step);
    // Scrolls by pixels, kept within the content; 0 does nothing.
    void ScrollBy(int pixels);

    // --- painting and hit test ---
    tagSegHitInfo HitTest(int x, int y) const;
    CString BuildGradientInfoText() const;
    // The cycle count a segment's header shows.
    CString CycleText(int segIndex) const;
    // The temperature a plateau dragged to y gets (unclamped); false when the plot has no
    // room for a temperature scale.
    bool TemperatureFromY(int y, float& temperature) const;

    // --- state the hosts write ---
    int m_bEditable = 1;
    int m_bRunDisplay = 0;
    // 1: the run display's cycle counts carry the word "Cycle" as the editor's do, for hosts that
    // show the protocol also when no run goes on.
    int m_bNamedRunCycles = 0;
    int m_bGradPanelOn = 1;
    int m_bHasGradient = 0;
    int m_nMarkedSeg = -1;
    int m_nMarkedStep = -1;
    int m_nCurCycle = -1; // from 1
    int m_nCurSeg = -1;
    int m_nCurStep = -1;
    COLORREF m_crBack = RGB(0xFF, 0xFF, 0xFF);

    // Fonts: values (temperatures, hold times, cycles), step names, segment names. The view's
    // own CFontSet font and text colour serve the gradient panel.
    CFontSet m_valueFont;
    CFontSet m_stepNameFont;
    CFontSet m_segNameFont;

    CString m_strSegBaseName = u"Segment";
    CString m_strStepBaseName = u"Step";
    // Labels of the gradient panel.
    CString m_strGradHeading;
    CString m_strGradSegment;
    CString m_strGradStep;
    CString m_strGradColumn;
    CString m_strGradSpan;

    CMyNewEdit m_edit;
    tagScrollBar m_hScroll;
    tagScrollBar m_vScroll;

    // --- geometry (pixels, scaled at creation) ---
    int m_nColWidth = 160;
    int m_nHeaderHeight = 60;
    int m_nGradPanelWidth = 100;
    int m_nMargin = 1;
    int m_nRadius = 8;
    int m_nWheelStep = 40;
    int m_nIconHeight = 16;
    double m_dPixPerDegree = 0.0;

    // --- layout, read by tests and hosts ---
    CRect m_rcClient;
    CRect m_rcHeader;
    CRect m_rcPlot;
    CRect m_rcGradPanel;
    int m_nProfileHeight = 0;
    int m_nFirstCol = -1;
    int m_nOffset = 0;
    int m_nLastCol = -1;
    int m_nLastColVisWidth = 0;
    int m_nFirstSeg = -1;
    int m_nLastSeg = -1;
    int m_nFirstSegStep = -1;
    int m_nLastSegStep = -1;
    int m_nContentWidth = 0;
    int m_nVisibleWidth = 0;

    tagSegHitInfo m_lastHit;
    tagSegHitInfo m_editHit;
    int m_bPlateauDrag = 0;
    int m_bThumbDrag = 0;
    int m_bSkipFinish = 0;
    CPoint m_ptLast;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    UINT OnGetDlgCode() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Protocol walking.
    CSegItemInfo* SegmentAt(int index) const { return m_lnkSeg.GetAt(index); }
    int StepCount() const;
    int GetGlobalStepIndex(int segment, int step) const;
    bool FindLastSelectedStep(int& segment, int& step) const;
    void AfterStructureChange();
    void InsertNewSegment(int index);
    void ShowRule(int textId) const;
    void LoadTemplate(void (*load)(CLinkList<CSegItemInfo>&, const CLanguageInfo*));

    // Scrolling.
    void WalkLastColumn();
    void FindVisibleSegments();
    void SyncScrollBar();
    void DragThumb(CPoint point);

    // Painting.
    void PaintProfile(CDC& dc);
    void PaintSegmentHeader(CDC& dc, CSegItemInfo& segment, int segIndex, int x, int x0);
    void PaintStep(CDC& dc, CSegItemInfo& segment, int stepIndex, int c0, int x0, int& previousY);
    void PaintScrollBar(CDC& dc);
    void PaintGradientPanel(CDC& dc);
    int YOfTemperature(float temperature) const;
    float LevelBeforeFirstColumn() const;

    // Editing.
    void SelectByHit(const tagSegHitInfo& hit, bool toggle);
    void OpenEditor(const tagSegHitInfo& hit, const CString& text);
    void ToggleCollect(CStepItemInfo& step, int segment, int stepIndex);
    void DragPlateau(CPoint point);
    LRESULT OnEditorFinished();
    LRESULT OnEditorEnter();

    CLinkList<CSegItemInfo> m_lnkSeg;
    std::unique_ptr<Gdiplus::Image> m_stepIcon;
    std::unique_ptr<Gdiplus::Image> m_camera;
    std::unique_ptr<Gdiplus::Image> m_meltStepIcon;
    std::unique_ptr<Gdiplus::Image> m_meltTriangle;
    int m_nThumbGrab = 0;
};
