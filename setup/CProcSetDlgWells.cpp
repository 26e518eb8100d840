// The setup page's wells: the plate and the well editor kept in step, and the sample page kept
// in step with both.

#include "setup/CProcSetDlg.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CReagentItem.h"
#include "setup/SampleFieldId.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>

namespace {

// Writes the records of the listed wells (index-aligned with records) into the plate, no repaint.
void PutWells(CMySamPalteDlg& plate, const std::vector<int>& wells, std::vector<CTubeInfo>& records)
{
    // One slot per plate well, null where a well is not listed. For wells {3, 7}, slot 3 points at
    // record 0 and slot 7 at record 1. The pointers lead into records, which must therefore
    // outlive the SetTubes call.
    std::vector<CTubeInfo*> slots(static_cast<size_t>(std::max(plate.GetTubeCount(), 0)), nullptr);
    for (size_t i = 0; i < wells.size() && i < records.size(); ++i) {
        // Wells outside the plate are skipped; if a well is listed twice, the later record wins.
        if (wells[i] >= 0 && wells[i] < static_cast<int>(slots.size())) {
            slots[static_cast<size_t>(wells[i])] = &records[i];
        }
    }
    if (!slots.empty()) {
        plate.SetTubes(slots, FALSE);
    }
}

} // namespace

// Empties every part of the page first and takes the comparison text last, so the empty state is
// not mistaken for a user's edit.
void CProcSetDlg::ResetPage()
{
    EmptyProtocolView();
    m_plate.ClearAllWells();
    m_wellEditor.ClearFields();
    m_baseInfo.ClearFields();
    NoteShownSetup();
}

// Puts a document's protocol, wells and base info on the page. A null document leaves the page as
// it is.
int CProcSetDlg::LoadExperiment(CExperimentData* document)
{
    if (document == nullptr) {
        return 0;
    }
    m_wellEditor.ClearFields();
    // A new experiment without a protocol keeps the program the view starts with; any other
    // document shows its own protocol, none included, never the one shown before.
    if (document->GetSegmentCount() > 0) {
        m_segDlg.SetSegments(&document->GetSegment(), TRUE);
    } else if (document->GetBeNewExperFile() == 0 || document->GetBeTemplateFile() != 0) {
        EmptyProtocolView();
    }
    const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    if (!wells.empty()) {
        m_plate.SetTubes(wells, TRUE);
    }
    m_baseInfo.LoadFromItem(document->m_pReagentItem);
    // From here on, only what the user changes makes MayReplaceEdits ask.
    NoteShownSetup();
    return 0;
}

// Gives -1 without a document, which SetQuantityEditable takes as a sign to do nothing.
int CProcSetDlg::DocumentChannelCount() const
{
    const CExperimentData* document = OwnerDocument();
    return document != nullptr ? document->GetChannelCount() : -1;
}

// Refreshes m_selectedWells, which ApplyWellField and ApplyChannelTarget use as their list of
// wells, then fills the editor from the selection. Returns 0 for an empty selection and 1
// otherwise.
int CProcSetDlg::OnPlateSelChanged()
{
    m_plate.GetSelectedWells(m_selectedWells);
    if (m_selectedWells.empty()) {
        m_wellEditor.ResetChannelColors();
        m_wellEditor.SetEditorEnabled(FALSE);
        return 0;
    }
    if (!m_wellEditor.GetEnabled()) {
        m_wellEditor.SetEditorEnabled(TRUE);
    }
    if (m_selectedWells.size() == 1) {
        CTubeInfo well;
        m_plate.GetTubeCopy(m_selectedWells.front(), well);
        // For a single well the editor may follow that well's type when it opens or closes the
        // quantity cells.
        m_wellEditor.FillFromTube(well, TRUE);
        return 1;
    }
    CTubeInfo merged;
    m_plate.MergeSelectedTubes(merged);
    // The merged record must not decide about quantities, since its type need not speak for all
    // selected wells; that is settled below from each well's own type.
    m_wellEditor.FillFromTube(merged, FALSE);
    std::vector<int> types;
    m_plate.GetSampleTypes(types);
    const bool allQuantified = std::all_of(m_selectedWells.begin(), m_selectedWells.end(), [&types](int well) {
        // One well of another type, or one without a type entry, closes the quantity cells for the
        // whole selection.
        return well >= 0 && well < static_cast<int>(types.size()) &&
               CSamBaseInfoEditDlg::TypeWantsQuantity(types[static_cast<size_t>(well)]);
    });
    m_wellEditor.SetQuantityEditable(allQuantified ? TRUE : FALSE, DocumentChannelCount());
    return 1;
}

// Takes records in without calling SyncWells, so they are not sent back to the sample page. The
// editor is refilled only if one of its selected wells is among them.
int CProcSetDlg::UpdateWells(std::vector<int> wells, std::vector<CTubeInfo> tubes)
{
    if (m_plate.GetRowCount() > 0 && m_plate.GetColCount() > 0) {
        PutWells(m_plate, wells, tubes);
    }
    const bool selectedChanged = std::any_of(wells.begin(), wells.end(), [this](int well) {
        return std::find(m_selectedWells.begin(), m_selectedWells.end(), well) != m_selectedWells.end();
    });
    m_plate.Invalidate();
    if (selectedChanged) {
        OnPlateSelChanged();
    }
    return 0;
}

void CProcSetDlg::ApplyWellField(int fieldId, CString text, int value, double)
{
    for (int well : m_selectedWells) {
        m_plate.SetTubeField(well, fieldId, text, value, FALSE);
    }
    m_plate.Invalidate();
    // One hand-over after the loop, so the sample page receives the finished wells together.
    SyncSelectedWells();
}

// Changes copies of the wells, then writes them back in one go. A well outside the plate or
// without the channel stops the loop, and the result code says which.
int CProcSetDlg::ApplyChannelTarget(tagTargetEdit edit)
{
    std::vector<int> wells;
    if (edit.nColumn == CSamBaseInfoEditDlg::COL_DYE) {
        // A dye belongs to the channel: every well of the plate takes it.
        for (int well = 0; well < m_plate.GetTubeCount(); ++well) {
            wells.push_back(well);
        }
    } else {
        wells = m_selectedWells;
    }
    int result = TARGET_DONE;
    std::vector<int> changed;
    std::vector<CTubeInfo> records;
    for (int well : wells) {
        CTubeInfo tube;
        if (m_plate.GetRowCount() <= 0 || m_plate.GetTubeCopy(well, tube) != 0) {
            result = TARGET_OUTSIDE_PLATE;
            break;
        }
        // Table rows count from 0 and channels from 1, so row 0 is channel 1.
        CDyeTargetInfo* target = tube.FindTargetInfoByChannel(edit.nRow + 1);
        if (target == nullptr) {
            result = TARGET_NO_CHANNEL;
            break;
        }
        switch (edit.nColumn) {
        case CSamBaseInfoEditDlg::COL_CHECK:
            target->SetBeSelected(edit.nCheck);
            break;
        case CSamBaseInfoEditDlg::COL_DYE:
            target->SetDyeName(edit.strText);
            break;
        case CSamBaseInfoEditDlg::COL_TARGET:
            target->SetTargetName(edit.strText);
            break;
        case CSamBaseInfoEditDlg::COL_COLOUR:
            target->SetTargetColor(static_cast<COLORREF>(edit.nColour));
            break;
        case CSamBaseInfoEditDlg::COL_QUANTITY:
            target->SetQuantity(edit.dValue, edit.nDecimals);
            break;
        default:
            break;
        }
        changed.push_back(well);
        records.push_back(tube);
    }
    // What changed before a stop is kept, so it is shown and handed on like a full change.
    PutWells(m_plate, changed, records);
    m_plate.Invalidate();
    // Must follow PutWells, because SyncWells reads the wells back from the plate. With nothing
    // changed it does nothing.
    SyncWells(changed);
    if (edit.nColumn == CSamBaseInfoEditDlg::COL_DYE && HasOwnerWindow()) {
        // Read back from the plate rather than from the edit, so the owner gets the dye the wells
        // really hold; an empty name is not passed on.
        const CString dye = m_plate.GetChannelDyeName(edit.nRow);
        if (!dye.IsEmpty()) {
            m_pOwner->SetChannelDyeName(edit.nRow, dye);
        }
    }
    return result;
}

// Sends copies aligned by index with wells: copies[i] belongs to wells[i]. An empty list gives -1,
// and without an owner the copies are simply dropped.
int CProcSetDlg::SyncWells(const std::vector<int>& wells)
{
    if (wells.empty()) {
        return -1;
    }
    std::vector<CTubeInfo> copies(wells.size());
    for (size_t i = 0; i < wells.size(); ++i) {
        m_plate.GetTubeCopy(wells[i], copies[i]);
    }
    if (m_pOwner != nullptr) {
        m_pOwner->GetSamplePage().UpdateWells(wells, copies);
    }
    return 0;
}

void CProcSetDlg::OnBaseInfoChanged(int fieldId, CString, int, double)
{
    if (fieldId != CPrjBaseInfoDlg::kTypeTag) {
        return;
    }
    const CString shown = m_baseInfo.m_cbType.GetText();
    // An empty field counts as no type, and so leaves the program alone.
    const int position = shown.IsEmpty() ? -1 : m_baseInfo.m_cbType.list.FindString(shown);
    // Positions 0 and 1 share one program and position 2 has its own; for another position the
    // protocol stays.
    if (position == 0 || position == 1) {
        m_segDlg.LoadAmplifyTemplate();
    } else if (position == 2) {
        m_segDlg.LoadAmplifyMeltTemplate();
    }
}
