// Construction, setup and the well records of the plate. Layout and scrolling live in
// CMySamPalteDlgLayout.cpp, selection and input in CMySamPalteDlgSelection.cpp, painting in
// CMySamPalteDlgPaint.cpp.

#include "setup/CMySamPalteDlg.h"

#include "controls/ScreenScale.h"
#include "setup/SampleFieldId.h"
#include "setup/SampleTypeTables.h"

#include <algorithm>
#include <new>

CMySamPalteDlg::CMySamPalteDlg() : CDialogEx(kTemplateId)
{
    m_typeLabelFont.SetFont(u"微软雅黑", 12, FW_NORMAL, 1);
    // Each bar gets the common thickness across its own direction: height for the horizontal one,
    // width for the vertical one. The same value as arrow length makes the arrow areas square.
    m_hScroll.orientation = tagScrollBar::kHorizontal;
    m_hScroll.height = kScrollBarThickness;
    m_hScroll.arrowLength = kScrollBarThickness;
    m_vScroll.orientation = tagScrollBar::kVertical;
    m_vScroll.width = kScrollBarThickness;
    m_vScroll.arrowLength = kScrollBarThickness;
}

CMySamPalteDlg::~CMySamPalteDlg() = default;

int CMySamPalteDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogEx::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The pill sizes are worked out from the screen scale once, at creation, so the scale has to
    // be set by then. At a mean scale of 1.5 the radius is 12.
    m_nPillWidth = ScaleX(50);
    m_nPillHeight = ScaleY(42);
    m_fPillRadius = static_cast<float>(8 * g_dScaleMean);
    return 0;
}

int CMySamPalteDlg::SetRowCount(int rows)
{
    // An unchanged size returns 1 and keeps the records. The column test matters for 0 rows: an
    // emptied plate has both counts at 0, so it is not mistaken for one already set up.
    if (rows == m_nRowCount && m_nColCount == kColumnCount) {
        return 1;
    }
    // Everything is dropped before any step that can fail. Each early return thus leaves an empty
    // plate whose counts agree with its missing arrays, and the former records are gone even when
    // the call fails.
    m_pTubes.reset();
    m_pSelFlags.reset();
    m_nRowCount = 0;
    m_nColCount = 0;
    m_nTubeCount = 0;
    m_bAllSelected = FALSE;
    if (rows < 0) {
        RecalcScrollState();
        return -3;
    }
    const int wells = rows * kColumnCount;
    // The nothrow form gives null instead of an exception, which becomes a result code: -3 here,
    // as for a negative row count, and -4 for the flags.
    m_pTubes.reset(new (std::nothrow) CTubeInfo[wells]);
    if (!m_pTubes) {
        RecalcScrollState();
        return -3;
    }
    // The empty brackets set the flags to zero, so a new plate starts with no well selected.
    m_pSelFlags.reset(new (std::nothrow) int[wells]());
    if (!m_pSelFlags) {
        m_pTubes.reset();
        RecalcScrollState();
        return -4;
    }
    for (int well = 0; well < wells; ++well) {
        m_pTubes[well].m_nTubeIndex = well;
    }
    // The counts are set only once both arrays exist, because the other methods use them as loop
    // bounds into those arrays.
    m_nRowCount = rows;
    m_nColCount = kColumnCount;
    m_nTubeCount = wells;
    RebuildLists();
    RecalcScrollState();
    return 0;
}

void CMySamPalteDlg::EnableSingleClickSelect()
{
    m_bSingleClickSelect = TRUE;
    RestrictRowMarksToFirst();
}

void CMySamPalteDlg::SetHeaderFont(CString face, int size, int weight, int unit)
{
    // Only the font object changes in this and the next two setters. None of them asks for a
    // repaint, so the caller has to see to that for a visible plate.
    m_headerFont.SetFont(face, size, weight, unit);
}

void CMySamPalteDlg::SetBoldFont(CString face, int size, int weight, int unit)
{
    m_boldFont.SetFont(face, size, weight, unit);
}

void CMySamPalteDlg::SetTypeLabelFont(CString face, int size, int weight, int unit)
{
    m_typeLabelFont.SetFont(face, size, weight, unit);
}

LRESULT CMySamPalteDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Swallowed here, so the base class does not get to see this message.
    if (message == kEditorEnter) {
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

// ---- well records ----

int CMySamPalteDlg::SetTubes(const std::vector<CTubeInfo*>& wells, BOOL redraw)
{
    if (wells.empty()) {
        return -1;
    }
    if (!m_pTubes) {
        return -2;
    }
    if (m_nTubeCount <= 0) {
        return -3;
    }
    // Index-aligned: the vectors hosts pass are in well order, so a null entry keeps that well.
    const int count = std::min(static_cast<int>(wells.size()), m_nTubeCount);
    // A shorter vector fills the first wells and leaves the rest, and a longer one is cut off at
    // the plate's end. With 5 entries on a larger plate only wells 0 to 4 can change.
    for (int well = 0; well < count; ++well) {
        if (wells[well] != nullptr) {
            m_pTubes[well] = *wells[well];
        }
    }
    if (redraw && m_hWnd) {
        Invalidate();
    }
    return 0;
}

int CMySamPalteDlg::SetTubesFromArray(const std::vector<CTubeInfo*>* wells)
{
    if (wells == nullptr) {
        return -1;
    }
    // Unlike SetTubes, this accepts only a vector of exactly the plate's size and otherwise writes
    // nothing. An empty vector on an empty plate passes this test and is stopped by the row check
    // with -3.
    if (static_cast<int>(wells->size()) != m_nTubeCount) {
        return -2;
    }
    if (m_nRowCount <= 0) {
        return -3;
    }
    if (m_nColCount <= 0) {
        return -4;
    }
    if (!m_pTubes) {
        return -5;
    }
    for (int well = 0; well < m_nTubeCount; ++well) {
        // A null entry leaves that well's record as it was.
        if ((*wells)[well] != nullptr) {
            m_pTubes[well] = *(*wells)[well];
        }
    }
    if (m_hWnd) {
        Invalidate();
    }
    return 0;
}

// The caller must provide at least as many records as the smaller of n and the well count. No
// repaint is asked for here, unlike in the two setters above.
int CMySamPalteDlg::CopyTubesFrom(int n, const CTubeInfo* wells)
{
    if (wells == nullptr) {
        return -1;
    }
    if (n <= 0) {
        return -2;
    }
    if (!m_pTubes) {
        return -3;
    }
    if (m_nTubeCount <= 0) {
        return -4;
    }
    const int count = std::min(n, m_nTubeCount);
    for (int well = 0; well < count; ++well) {
        m_pTubes[well] = wells[well];
    }
    return 0;
}

// The checks of every single-well access, in their order: 0, or the code of the first that fails.
// The checks of every whole-plate record operation, in their order: 0, or the code of the first
// that fails.
int CMySamPalteDlg::CheckPlateRecords() const
{
    // Codes -1 to -3 are used up here, so a caller's own refusals start at -4, as in ResetWells.
    if (m_nTubeCount < 1) {
        return -1;
    }
    if (!m_pSelFlags) {
        return -2;
    }
    if (!m_pTubes) {
        return -3;
    }
    return 0;
}

int CMySamPalteDlg::CheckWellAccess(int well) const
{
    if (well < 0) {
        return -1;
    }
    // On an empty plate the count is 0, so any index from 0 up ends here with -2, before the row
    // and column checks are reached.
    if (well >= m_nTubeCount) {
        return -2;
    }
    if (m_nRowCount <= 0) {
        return -3;
    }
    if (m_nColCount <= 0) {
        return -4;
    }
    if (!m_pTubes) {
        return -5;
    }
    return 0;
}

int CMySamPalteDlg::GetTubeCopy(int well, CTubeInfo& out) const
{
    // A refusal passes the check's code on and leaves out untouched.
    if (const int refused = CheckWellAccess(well)) {
        return refused;
    }
    out = m_pTubes[well];
    return 0;
}

int CMySamPalteDlg::GetAllTubes(std::vector<CTubeInfo>& out) const
{
    // Cleared before the checks, so a refused call returns an empty vector and not the caller's
    // old contents.
    out.clear();
    if (m_nRowCount <= 0) {
        return -1;
    }
    if (m_nColCount <= 0) {
        return -2;
    }
    if (!m_pTubes) {
        return -3;
    }
    out.assign(m_pTubes.get(), m_pTubes.get() + m_nTubeCount);
    return 0;
}

int CMySamPalteDlg::GetSampleTypes(std::vector<int>& out) const
{
    out.clear();
    if (m_nTubeCount <= 0) {
        return -1;
    }
    if (!m_pTubes) {
        return -2;
    }
    // One type per well in well order, so a position in out is the well index.
    for (int well = 0; well < m_nTubeCount; ++well) {
        out.push_back(m_pTubes[well].GetSampleType());
    }
    return 0;
}

namespace {

// The field id decides whether text or value is used, and the other is ignored. The integer field,
// sex and age take value; the sample type is looked up from its name in text.
void WriteTubeField(CTubeInfo& tube, int fieldId, const CString& text, int value)
{
    switch (fieldId) {
    case FIELD_WELL_LABEL:
        tube.SetTubeLabel(text);
        break;
    case FIELD_SAMPLE_TYPE:
        tube.SetSampleType(GetSampleTypeByName(text));
        break;
    case FIELD_TUBE_INTEGER:
        tube.m_nTubeField = value;
        break;
    case FIELD_SAMPLE_NAME:
        tube.SetSampleName(text);
        break;
    case FIELD_SAMPLE_ID:
        tube.SetSampleID(text);
        break;
    case FIELD_PATIENT_NAME:
        tube.SetPatientName(text);
        break;
    case FIELD_SEX:
        tube.SetSexuality(value);
        break;
    case FIELD_AGE:
        tube.SetAge(value);
        break;
    case FIELD_COLLECT_DATE:
        tube.SetCollectDate(text);
        break;
    case FIELD_PROPOSER:
        tube.SetProposer(text);
        break;
    case FIELD_DEPARTMENT:
        tube.SetDepartment(text);
        break;
    case FIELD_CASE_ID:
        tube.SetCaseID(text);
        break;
    case FIELD_BED_NO:
        tube.SetBedNo(text);
        break;
    case FIELD_HOSPITAL:
        tube.SetHospital(text);
        break;
    case FIELD_CLINIC_ID:
        tube.SetClinicID(text);
        break;
    case FIELD_COMMENTS:
        tube.SetComments(text);
        break;
    default:
        break; // id 3 and ids outside the well fields write nothing
    }
}

} // namespace

int CMySamPalteDlg::SetTubeField(int well, int fieldId, CString text, int value, BOOL redraw)
{
    if (const int refused = CheckWellAccess(well)) {
        return refused;
    }
    // An id that writes nothing is not reported: the call still repaints if asked and returns 0.
    WriteTubeField(m_pTubes[well], fieldId, text, value);
    if (redraw && m_hWnd) {
        Invalidate(TRUE);
    }
    return 0;
}

int CMySamPalteDlg::SetChannelTargetAll(int channel, BOOL selected, CString dye, CString target)
{
    if (channel < 0) {
        return -1;
    }
    if (!m_pTubes) {
        return -2;
    }
    for (int well = 0; well < m_nTubeCount; ++well) {
        // Applies to the whole plate whether or not wells are selected; the selected argument is
        // stored as the channel's own flag. A well with no target info for the channel is passed
        // over and the result is still 0.
        if (CDyeTargetInfo* info = m_pTubes[well].GetTargetInfo(channel)) {
            info->SetBeSelected(selected);
            info->SetDyeName(dye);
            info->SetTargetName(target);
        }
    }
    return 0;
}

CString CMySamPalteDlg::GetChannelDyeName(int channel) const
{
    if (!m_pTubes) {
        return CString();
    }
    // The first well with a dye name answers for the whole plate. That fits SetChannelTargetAll,
    // which writes one name to the wells; if records differ, the lowest well index wins.
    for (int well = 0; well < m_nTubeCount; ++well) {
        const CString dye = m_pTubes[well].GetDyeName(channel);
        if (!dye.IsEmpty()) {
            return dye;
        }
    }
    return CString();
}

int CMySamPalteDlg::ResetWells(std::vector<int> wells, int mode, int flag)
{
    if (const int refused = CheckPlateRecords()) {
        return refused;
    }
    if (wells.empty()) {
        return -4;
    }
    for (int well : wells) {
        // An index that fails the check is skipped, and the remaining wells are still reset.
        if (!CheckedWell(well)) {
            continue;
        }
        CTubeInfo& tube = m_pTubes[well];
        // The mode picks the record's reset method and flag is passed on to it. Any other mode
        // resets nothing, though the repaint and the notification below still follow.
        if (mode == 0) {
            tube.Reset(flag);
        } else if (mode == 1) {
            tube.ResetInfo1(flag);
        } else if (mode == 2) {
            tube.ResetInfo2(flag);
        }
    }
    if (m_hWnd) {
        Invalidate();
    }
    // Sent although this method changes no selection flag, because the records of selected wells
    // may now differ.
    NotifySelectionChanged();
    return 0;
}

int CMySamPalteDlg::ClearAllWells()
{
    if (const int refused = CheckPlateRecords()) {
        return refused;
    }
    for (int well = 0; well < m_nTubeCount; ++well) {
        m_pTubes[well].Reset(CTubeInfo::RESET_ALL);
    }
    // Deselecting comes after the resets, so whatever reads the records in response to it finds
    // them already cleared.
    SetAllSelected(0, TRUE);
    return 0;
}

int CMySamPalteDlg::ClearSelectedWells()
{
    if (const int refused = CheckPlateRecords()) {
        return refused;
    }
    bool any = false;
    for (int well = 0; well < m_nTubeCount; ++well) {
        if (m_pSelFlags[well] != 0) {
            // Uses RESET_SAMPLE, where ClearAllWells uses RESET_ALL. The wells stay selected.
            m_pTubes[well].Reset(CTubeInfo::RESET_SAMPLE);
            any = true;
        }
    }
    // With no well selected there is no repaint and no notification, and the result is 0 all the
    // same.
    if (any) {
        if (m_hWnd) {
            Invalidate();
        }
        NotifySelectionChanged();
    }
    return 0;
}
