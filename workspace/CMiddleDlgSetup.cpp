// What the setup page asks of its experiment window: resetting wells, clearing the experiment,
// importing a sample set and renaming a dye channel.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "shell/CAmploraApp.h"

#include <vector>

namespace {

constexpr int kSetupPage = 2;
constexpr int kSamplePage = 3;
constexpr int kMiddleSetupSimplifiedLevel = 6;
// ResetWells modes: the set-up fields (type, ID, targets) or the sample and patient details.
constexpr int kResetSetUp = 1;
constexpr int kResetSample = 2;
constexpr int kTextImported = 344;
constexpr int kTextBadWorkbook = 345;
constexpr int kTextBadSheet = 346;
constexpr int kTextCannotOpen = 347;

} // namespace

// Works only on the set-up and sample pages; on another page it returns -1 and changes nothing.
// The selection comes from the plate of the page shown, so a selection made on the other page's
// plate plays no part.
int CMiddleDlg::ClearSelectedWells()
{
    if (m_nCurPage != kSetupPage && m_nCurPage != kSamplePage) {
        return -1;
    }
    // The setup page clears the set-up of its selected wells, the sample page their sample and
    // patient details; both plates take the same reset.
    const bool setup = m_nCurPage == kSetupPage;
    std::vector<int> selected;
    (setup ? m_procSet.GetPlate() : m_samSet.GetPlate()).GetSelectedWells(selected);
    const int mode = setup ? kResetSetUp : kResetSample;
    // The flag is 1 for user level 6 alone; it goes to both plates, so they are reset alike.
    const int flag = theApp.m_user.m_nLevel == kMiddleSetupSimplifiedLevel ? 1 : 0;
    m_procSet.GetPlate().ResetWells(selected, mode, flag);
    m_samSet.GetPlate().ResetWells(selected, mode, flag);
    // Must follow both resets: storing or refilling the table earlier would take up the old well
    // details.
    StoreWellsToData();
    m_samSet.RefillSampleTableFromPlate();
    return 0;
}

// The pages are cleared even when no document is open; only the part below the null check needs
// one.
void CMiddleDlg::ClearExperimentData()
{
    for (CMyCheckButton* lidOrControl :
         {&m_baseSet.GetInstrumentPane().m_chkLid, &m_baseSet.GetInstrumentPane().m_chkTempControl}) {
        lidOrControl->checked = 1;
        // The check mark is set even before the control has a window; only the repaint needs one.
        if (lidOrControl->m_hWnd != nullptr) {
            lidOrControl->Invalidate();
        }
    }
    m_baseSet.GetExpeInfoPane().ClearFields();
    m_procSet.ResetPage();
    m_runMonitor.ClearView();
    m_dataAna.ResetView();
    if (m_pExpData == nullptr) {
        return;
    }
    m_pExpData->DeleteRunData(1);
    m_pExpData->SetSegment(CLinkList<CSegItemInfo>());
    for (CTubeInfo* well : m_pExpData->GetAllTubeInfoPtr()) {
        well->Reset(CTubeInfo::RESET_ALL);
    }
    // Comes last so that the sample page loads the document with its protocol and wells already
    // emptied.
    m_samSet.LoadExperiment(m_pExpData);
}

// Only success refills the plate. Each failure handled here gives a warning, and the result code
// goes back to the caller either way; -1 is also returned when no document is open.
int CMiddleDlg::ImportSampleSet()
{
    if (m_pExpData == nullptr) {
        return -1;
    }
    std::vector<int> types;
    m_procSet.GetPlate().GetSampleTypes(types);
    const int result = m_pExpData->InputSampleSetInfo(types);
    if (result == CExperimentData::SAMPLE_SET_OK) {
        m_procSet.GetPlate().SetTubes(m_pExpData->GetAllTubeInfoPtr(), TRUE);
        m_procSet.OnPlateSelChanged();
        ShowTip(Text(kTextImported));
    } else if (result == CExperimentData::SAMPLE_SET_BAD_FILE) {
        ShowWarning(Text(kTextBadWorkbook));
    } else if (result <= CExperimentData::SAMPLE_SET_NO_SHEET) {
        // This branch takes a range: any code at or below SAMPLE_SET_NO_SHEET that was not matched
        // above gets this message.
        ShowWarning(Text(kTextBadSheet));
    } else if (result == CExperimentData::SAMPLE_SET_CANNOT_OPEN) {
        ShowWarning(Text(kTextCannotOpen));
    }
    return result;
}

// Negative results are refusals, 1 means the channel already has that name, and 0 means it was
// changed. Channels count from 0: with four channels, 3 is accepted and 4 returns -3.
int CMiddleDlg::SetChannelDyeName(int channel, CString dye)
{
    if (m_pExpData == nullptr) {
        return -1;
    }
    if (channel < 0) {
        return -2;
    }
    if (channel >= m_pExpData->GetChannelCount()) {
        return -3;
    }
    if (dye.IsEmpty()) {
        return -4;
    }
    if (m_pExpData->GetOneChannelDyeName(channel) == dye) {
        return 1;
    }
    // The document takes the name before the analysis page and the channel buttons are updated.
    m_pExpData->SetOneChannelDyeName(channel, dye);
    m_dataAna.SetChannelDyeName(dye, channel);
    RefreshChannelButtons();
    return 0;
}

// Without a document the editor stays as it is; with no dye channels the loop adds none, but
// names, colours and target choices are still set.
void CMiddleDlg::LoadWellEditorChannels()
{
    if (m_pExpData == nullptr) {
        return;
    }
    CSamBaseInfoEditDlg& editor = m_procSet.GetWellEditor();
    for (int i = 0; i < m_pExpData->GetDyeChannelCount(); ++i) {
        editor.AddDyeChannel(m_pExpData->GetDyeChannelInfo(i));
    }
    editor.SetDyeNames(m_pExpData->GetDefaultDyeName());
    editor.ResetChannelColors();
    editor.RefreshTargetNameChoices();
}
