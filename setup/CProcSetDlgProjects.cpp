// The setup page's chooser: its project or template rows, and what choosing one writes into the
// experiment.

#include "setup/CProcSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDyeTargetInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/cyclonix/CStepItemInfo.h"
#include "external/language/LanguageText.h"
#include "platform/FileSystem.h"
#include "shell/CAmploraApp.h"
#include "workspace/CMiddleDlg.h"

#include <memory>

namespace {

constexpr int kProcSetProjectsSimplifiedLevel = 6;
constexpr int kProcSetProjectsModeRunning = 2;
constexpr int kTextImportSampleSet = 298;
// At the simplified level the sixth channel is never read.
constexpr int kSimplifiedHiddenChannel = 5;

CString ProcSetProjectsRowNumber(int number)
{
    CString text;
    text.Format(u"%d", number);
    return text;
}

} // namespace

// Null covers two cases for callers: no owner window, or an owner without a document.
CExperimentData* CProcSetDlg::OwnerDocument() const
{
    return HasOwnerWindow() ? m_pOwner->GetExperimentData() : nullptr;
}

// The window handle is checked as well as the pointer, because an owner object can exist before
// its window is created or after it is destroyed.
bool CProcSetDlg::HasOwnerWindow() const
{
    return m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr;
}

// Column 0 is the check mark set by SelectChooserRow, so the text starts at column 1. The row is
// not recorded in m_rowProjects here; a caller adding a project row has to do that itself, and
// callers also repaint once their rows are in.
void CProcSetDlg::InsertChooserRow(int row, int number, const CString& name)
{
    m_chooser.InsertRowEx(row, ScaleY(54), FALSE);
    m_chooser.SetCellText(ProcSetProjectsRowNumber(number), row, 1, FALSE);
    m_chooser.SetCellText(name, row, 2, FALSE);
}

// Numbers follow the row position. With five rows and from = 2, rows 2, 3 and 4 become 3, 4 and 5;
// a negative start is taken as row 0.
void CProcSetDlg::RenumberChooser(int from)
{
    for (int row = std::max(from, 0); row < m_chooser.GetRowCount(); ++row) {
        m_chooser.SetCellText(ProcSetProjectsRowNumber(row + 1), row, 1, FALSE);
    }
}

// Only the first selected row counts; -1 means nothing is selected, and callers test for it before
// using the row.
int CProcSetDlg::SelectedChooserRow() const
{
    const std::vector<int> rows = m_chooser.GetSelectedRows();
    return rows.empty() ? -1 : rows.front();
}

// Rows and library positions differ once a project is skipped. If the library holds 0, 1 and 2 and
// project 1 is unsaved, m_rowProjects is {0, 2} and row 1 gives 2. A row outside the map gives -1,
// which includes every template row, since FillTemplateRows leaves the map empty.
int CProcSetDlg::ProjectIndexOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowProjects.size()) ? m_rowProjects[static_cast<size_t>(row)]
                                                                    : -1;
}

// Rebuilds the rows and m_rowProjects together. The library is fetched before anything is cleared,
// so without one the old rows stay and -1 is returned.
int CProcSetDlg::FillProjectRows()
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return -1;
    }
    m_chooser.DeleteAllRows(FALSE);
    m_rowProjects.clear();
    for (int i = 0; i < library->GetCount(); ++i) {
        const CReagentItem* project = library->GetAt(i);
        // A project the library page has not saved yet is no assay to choose.
        if (project == nullptr || library->GetBeNewPrj(i) != 0) {
            continue;
        }
        // The number shown is the library position plus one, not the row, so a skipped project
        // leaves a gap: with project 1 unsaved the rows read 1 and 3.
        InsertChooserRow(m_chooser.GetRowCount(), i + 1, project->GetName());
        // Exactly one entry per inserted row, in the same order; otherwise ProjectIndexOfRow would
        // name the wrong project for the rows that follow.
        m_rowProjects.push_back(i);
    }
    m_chooser.Invalidate();
    return 0;
}

// Walks the catalogue from its head, so a row's position equals its catalogue index and
// ApplyTemplateToExperiment can look the entry up by row.
int CProcSetDlg::FillTemplateRows()
{
    m_chooser.DeleteAllRows(FALSE);
    m_rowProjects.clear();
    int count = 0;
    for (auto* node = theApp.m_templateCatalogue.head; node != nullptr; node = node->next) {
        InsertChooserRow(count, count + 1, node->value.strTitle);
        ++count;
    }
    // This row has no catalogue entry. It has to stay last, because ApplyTemplateToExperiment
    // recognises it by its position and clears the experiment.
    InsertChooserRow(count, count + 1, u"NONE");
    m_chooser.Invalidate();
    return 0;
}

// Sets the selection and the check marks together, so at most one row is checked. A negative row
// matches no i in the loop and therefore clears both.
void CProcSetDlg::SelectChooserRow(int row)
{
    m_chooser.SetSelectedRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{});
    for (int i = 0; i < m_chooser.GetRowCount(); ++i) {
        m_chooser.SetCellCheck(i, 0, i == row ? 1 : 0, FALSE);
    }
    m_chooser.Invalidate();
}

// The title is read from the catalogue at the same index, so the entry must be there before this
// call; without it the row gets an empty name. Rows from index on have moved down by one and are
// renumbered.
int CProcSetDlg::InsertAssayRow(int index)
{
    const tagTemplateFile* entry = theApp.m_templateCatalogue.GetAt(index);
    InsertChooserRow(index, index + 1, entry != nullptr ? entry->strTitle : CString());
    RenumberChooser(index);
    Invalidate();
    return 0;
}

// The rows mean different things by user level: templates at the simplified level, projects at the
// others. Each branch reads the selected row itself.
int CProcSetDlg::OnChooserItemChosen()
{
    if (theApp.m_user.m_nLevel == kProcSetProjectsSimplifiedLevel) {
        return ApplyTemplateToExperiment();
    }
    return OnProjectChosen();
}

// The checks run from cheap to intrusive: row, library, running mode and project are settled
// before MayReplaceEdits asks the user anything. Until that question is passed, neither the
// experiment nor the check mark is touched.
int CProcSetDlg::OnProjectChosen()
{
    const int row = SelectedChooserRow();
    if (row < 0) {
        return CHOSEN_NO_ROW;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return CHOSEN_NO_LIBRARY;
    }
    // A running experiment keeps its project.
    if (mode == kProcSetProjectsModeRunning) {
        // Reported like a completed choice, with nothing written and no question asked.
        return CHOSEN_APPLIED;
    }
    const CReagentItem* project = library->GetAt(ProjectIndexOfRow(row));
    if (project == nullptr) {
        return CHOSEN_NO_PROJECT;
    }
    if (!MayReplaceEdits()) {
        return CHOSEN_KEPT;
    }
    // A click moves the selection only; this brings the check mark to the same row.
    SelectChooserRow(row);
    ApplyProjectToExperiment(project);
    return CHOSEN_APPLIED;
}

// Builds a text from the shown program and the wells' channels, so that two states can be compared
// with one string comparison. A segment of 40 cycles with one plain step at 95 degrees for 15
// seconds and zeros elsewhere gives "S40|0,95,0,15,0,0,0|". An edit to a field left out of the
// text does not count as a change to the setup.
CString CProcSetDlg::ProtocolAndTargetsKey() const
{
    CString key;
    CString part;
    for (const auto* segment = GetProtocol().head; segment != nullptr; segment = segment->next) {
        part.Format(u"S%d|", segment->value.m_nCycleNum);
        key += part;
        for (const auto* node = segment->value.m_lnkStep.head; node != nullptr; node = node->next) {
            const CStepItemInfo& step = node->value;
            part.Format(u"%d,%g,%g,%d,%g,%d,%g|", step.m_bGradient, static_cast<double>(step.m_fTemperature),
                        static_cast<double>(step.m_fGradientUpper), step.m_nHoldSec,
                        static_cast<double>(step.m_fRampRate), step.m_nCollectMode,
                        static_cast<double>(step.m_fTempIncrement));
            key += part;
        }
    }
    std::vector<CTubeInfo> wells;
    m_plate.GetAllTubes(wells);
    for (const CTubeInfo& well : wells) {
        for (int channel = 0; channel < well.GetTargetCount(); ++channel) {
            const CDyeTargetInfo* target = well.GetTargetInfo(channel);
            // For each well channel only the selection, the dye and the target name are taken, as
            // in "W1|FAM|Actin|". Sample type, sample id, colour and quantity stay out, so
            // changing them raises no question.
            part.Format(u"W%d|", target->GetBeSelected());
            key += part + target->GetDyeName() + u"|" + target->GetTargetName() + u"|";
        }
    }
    return key;
}

// Call this after the page itself has replaced the protocol or the wells. If it is left out,
// MayReplaceEdits takes the page's own changes for the user's edits.
void CProcSetDlg::NoteShownSetup()
{
    m_strShownSetup = ProtocolAndTargetsKey();
}

// Returns true when nothing has changed since NoteShownSetup or when the user agrees to lose the
// changes. The comparison comes first, so an unchanged setup never brings up the question. On
// refusal it also puts the chooser back, so callers can simply return.
bool CProcSetDlg::MayReplaceEdits()
{
    if (ProtocolAndTargetsKey() == m_strShownSetup || ShowQuery(Text(kTextReplaceEdits)) == IDYES) {
        return true;
    }
    // The chooser shows the project the experiment holds again (the click moved the choice).
    const CExperimentData* document = OwnerDocument();
    const CReagentItemManager* library = CReagentItemManager::GetInstance();
    // Stays -1 without a document, a library or a matching project; SelectChooserRow then clears
    // the choice.
    int applied = -1;
    for (int row = 0; row < m_chooser.GetRowCount() && document != nullptr && library != nullptr; ++row) {
        const CReagentItem* project = library->GetAt(ProjectIndexOfRow(row));
        // Names are compared, not pointers, because ApplyProjectToExperiment copies the project
        // into the document's own item. With equal names the first row wins.
        if (project != nullptr && document->m_pReagentItem != nullptr &&
            project->GetName() == document->m_pReagentItem->GetName()) {
            applied = row;
            break;
        }
    }
    SelectChooserRow(applied);
    return false;
}

void CProcSetDlg::ShowProjectBaseInfo(const CReagentItem& project)
{
    m_baseInfo.m_edName.SetText(project.GetName(), TRUE, FALSE);
    // -1 is let through as "no type". With three types in the list, -1 to 2 are accepted; another
    // value leaves the list as it was.
    if (project.m_nType >= -1 && project.m_nType < m_baseInfo.m_cbType.list.GetCount()) {
        m_baseInfo.m_cbType.SetCurSel(project.m_nType, TRUE, TRUE);
    }
    m_baseInfo.m_edVolume.SetText(ProcSetProjectsRowNumber(project.m_nReactionVolume), TRUE, FALSE);
    m_baseInfo.m_edUnit.SetText(project.GetUnit(), TRUE, FALSE);
}

// Writes the project into both the page and the document. It asks nothing itself: OnProjectChosen
// calls MayReplaceEdits beforehand. A null project counts as done and changes nothing.
int CProcSetDlg::ApplyProjectToExperiment(const CReagentItem* project)
{
    if (!HasOwnerWindow()) {
        return APPLY_NO_OWNER;
    }
    CExperimentData* document = m_pOwner->GetExperimentData();
    if (document == nullptr) {
        return APPLY_NO_DOCUMENT;
    }
    if (project == nullptr) {
        return APPLY_DONE;
    }
    ShowProjectBaseInfo(*project);
    // Set after the base info on purpose: OnBaseInfoChanged loads a ready-made program when the
    // type field changes, and the project's own protocol has to be the one that remains.
    m_segDlg.SetSegments(&project->m_lnkSegment, TRUE);
    if (document->m_pReagentItem != nullptr) {
        document->m_pReagentItem->CopyFrom(project);
        // The channel's setting goes to the whole plate, with the first target name of the
        // channel. Channels the project lacks are passed over and keep what the wells had.
        for (int i = 0; i < project->GetChannelTargetCount(); ++i) {
            const CItemChannelInfo* channel = project->GetChannelTargetBy(i);
            if (channel != nullptr) {
                m_plate.SetChannelTargetAll(i, channel->m_bSelected, channel->GetDyeName(),
                                            channel->GetTargetName(0));
            }
        }
        m_plate.Invalidate();
        // Every well changed: the sample page gets them all, or its copies would bring the old
        // targets back with its next edit.
        std::vector<int> every(static_cast<size_t>(m_plate.GetTubeCount()));
        for (int well = 0; well < m_plate.GetTubeCount(); ++well) {
            every[static_cast<size_t>(well)] = well;
        }
        SyncWells(every);
    }
    // Needs both sides; if either is missing, the document keeps its present analysis parameters.
    if (document->m_pAnalysisPara != nullptr && project->m_pAnalysisPara != nullptr) {
        document->m_pAnalysisPara->CopyFrom(project->m_pAnalysisPara);
    }
    document->SetChannelCrossTalkParam(project->m_pCrossTalk, project->m_nCrossTalkDim);
    RefreshWellEditor();
    // Has to come last, once program and wells hold the project, so that the next choice compares
    // against this state.
    NoteShownSetup();
    return APPLY_DONE;
}

// The index is a library position. All checks come before the refill, so a rejected call leaves
// the rows alone.
int CProcSetDlg::UpdateProjectRow(int index, BOOL added)
{
    if (index < 0) {
        return ROW_NEGATIVE;
    }
    // An index equal to the row count passes, since a project just appended to the library has no
    // row yet.
    if (index > m_chooser.GetRowCount()) {
        return ROW_BEYOND_ROWS;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return ROW_NO_LIBRARY;
    }
    if (index >= library->GetCount()) {
        return ROW_BEYOND_LIBRARY;
    }
    const CReagentItem* project = library->GetAt(index);
    if (project == nullptr) {
        return ROW_NO_PROJECT;
    }
    // Rows are refilled from the library, so they never drift from it; the chosen project
    // stays chosen.
    const int chosenIndex = ProjectIndexOfRow(SelectedChooserRow());
    // The choice is held as the project itself, read through the old row map before
    // FillProjectRows rebuilds it, so it is found again even if its row has moved.
    const CReagentItem* chosen = library->GetAt(chosenIndex);
    FillProjectRows();
    int chosenRow = -1;
    for (int row = 0; row < static_cast<int>(m_rowProjects.size()); ++row) {
        if (chosen != nullptr && library->GetAt(m_rowProjects[static_cast<size_t>(row)]) == chosen) {
            chosenRow = row;
        }
    }
    if (chosenRow >= 0) {
        SelectChooserRow(chosenRow);
    }
    // A running experiment keeps the project it started with.
    if (!added && chosen == project && mode != kProcSetProjectsModeRunning) {
        // Reached only when the edited project is the chosen one, so its new contents are carried
        // into the experiment.
        ApplyProjectToExperiment(project);
    }
    return ROW_DONE;
}

// Expects the library to have dropped the project already, while m_rowProjects still holds the old
// positions.
int CProcSetDlg::RemoveProjectRow(int index)
{
    if (index < 0) {
        return ROW_NEGATIVE;
    }
    if (index >= m_chooser.GetRowCount()) {
        return ROW_BEYOND_ROWS;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    const int chosenRow = SelectedChooserRow();
    // The removed project is gone from the library: every later one moved up by one.
    int chosenIndex = ProjectIndexOfRow(chosenRow);
    // With index 2 removed, a choice at 4 becomes 3, a choice at 1 stays, and a choice at 2 is
    // gone, so no row is chosen after the refill.
    if (chosenIndex == index) {
        chosenIndex = -1;
    } else if (chosenIndex > index) {
        --chosenIndex;
    }
    // With no library to refill from, only the one row is taken out and the rest are renumbered.
    if (library == nullptr) {
        m_chooser.DeleteRow(index, FALSE);
        RenumberChooser(index);
        m_chooser.Invalidate();
        return ROW_DONE;
    }
    FillProjectRows();
    for (int row = 0; row < static_cast<int>(m_rowProjects.size()); ++row) {
        if (chosenIndex >= 0 && m_rowProjects[static_cast<size_t>(row)] == chosenIndex) {
            SelectChooserRow(row);
        }
    }
    m_chooser.Invalidate();
    return ROW_DONE;
}

// Loads the chosen template and copies it into the open document part by part. Up to the point
// where the file has opened, each failure returns its own code with the document unchanged.
int CProcSetDlg::ApplyTemplateToExperiment()
{
    if (!HasOwnerWindow()) {
        return APPLY_NO_OWNER;
    }
    CExperimentData* document = m_pOwner->GetExperimentData();
    if (document == nullptr) {
        return APPLY_NO_DOCUMENT;
    }
    const int row = SelectedChooserRow();
    if (row < 0) {
        return APPLY_NO_ROW;
    }
    if (!MayReplaceEdits()) {
        return APPLY_KEPT;
    }
    // Tested before the catalogue is asked, as the NONE row has no entry there.
    if (row == m_chooser.GetRowCount() - 1) {
        m_pOwner->ClearExperimentData();
        return APPLY_DONE;
    }
    const tagTemplateFile* entry = theApp.m_templateCatalogue.GetAt(row);
    if (entry == nullptr) {
        return APPLY_NOT_IN_CATALOGUE;
    }
    if (!FileExists(entry->strPath.GetString())) {
        return APPLY_NO_FILE;
    }
    // The template is read into an experiment of its own, so a file that fails to open leaves the
    // document as it was. The temporary object is freed on every return.
    auto opened = std::make_unique<CExperimentData>();
    if (opened->OpenFile(entry->strPath, 1) != 0) {
        return APPLY_OPEN_FAILED;
    }
    document->SetTubeInfo(opened->GetAllTubeInfoPtr());
    document->SetSegment(opened->GetSegment());
    // LoadExperiment reads this mark: a template without segments empties the protocol view even
    // when the experiment is new.
    document->SetBeTemplateFile(1);
    document->GetExpInfo()->CopyExperiment(opened->GetExpInfo());
    if (theApp.m_user.m_nLevel == kProcSetProjectsSimplifiedLevel) {
        // Done after SetTubeInfo, because the wells taken from the template bring their own
        // channel selection.
        document->SetTubeChannelSelectState(kSimplifiedHiddenChannel, 0);
    }
    const CReagentItem* source = opened->m_pReagentItem;
    CReagentItem* target = document->m_pReagentItem;
    // Only these item fields are taken over; the rest of the document's item stays, unlike the
    // full CopyFrom for a project.
    if (source != nullptr && target != nullptr) {
        target->SetName(source->GetName());
        target->m_nType = source->m_nType;
        target->m_nReactionVolume = source->m_nReactionVolume;
        target->SetUnit(source->GetUnit());
        target->CopyChanTargetInfo(source);
    }
    m_pOwner->RefreshAllPages();
    RefreshWellEditor();
    // Asked after the template is in place and shown, so declining only skips the import and the
    // result is still APPLY_DONE.
    if (ShowQuery(Text(kTextImportSampleSet)) == IDYES) {
        m_pOwner->ImportSampleSet();
    }
    return APPLY_DONE;
}
