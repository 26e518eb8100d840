// What the experiments container and the main window ask of an experiment window: showing the
// document on every page, the assay rows of the setup page, the instrument list and the
// parameters of the experiment's instrument.

#include "workspace/CMiddleDlg.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "shell/CAmploraDlg.h"
#include "shell/CWorkDlg.h"

namespace {
// Passes requests from outside on to the pages, the instrument and the tab strip. RefreshAllPages
// loads the one shared document into each page in turn and then notes the saved state. The
// temperature methods look the instrument up afresh on each call through FindExperimentInstrument,
// and the tab methods find their tab by m_nPageId.
constexpr int kAnalysisPage = 5;
}

void CMiddleDlg::RefreshAllPages()
{
    if (m_pExpData == nullptr) {
        return;
    }
    ShowExperimentInfo();
    m_procSet.LoadExperiment(m_pExpData);
    m_samSet.LoadExperiment(m_pExpData);
    m_dataAna.LoadExperiment(m_pExpData);
    m_runMonitor.LoadExperiment(m_pExpData);
    RefreshPages();
    // An experiment that already has run data opens on its analysis; without run data the current
    // page stays as it is.
    if (m_pExpData->HasRunData()) {
        ShowPage(kAnalysisPage);
    }
    // Has to stay last: the content noted here is what HasUnsavedChanges compares with later, so
    // whatever loading the pages changes does not count as an edit by the user.
    NoteSavedState();
}

int CMiddleDlg::SelectAssayRow(int row)
{
    m_procSet.SelectChooserRow(row);
    return 0;
}

int CMiddleDlg::InsertAssayRow(int index)
{
    return m_procSet.InsertAssayRow(index);
}

int CMiddleDlg::UpdateProjectRow(int index, BOOL added)
{
    return m_procSet.UpdateProjectRow(index, added);
}

int CMiddleDlg::RemoveProjectRow(int index)
{
    return m_procSet.RemoveProjectRow(index);
}

void CMiddleDlg::RefreshTargetNameChoices()
{
    m_procSet.GetWellEditor().RefreshTargetNameChoices();
}

int CMiddleDlg::RemoveAssayRow(int)
{
    return 0;
}

void CMiddleDlg::RefreshInstrumentList()
{
    m_baseSet.GetInstrumentPane().RefreshInstrumentList();
}

void CMiddleDlg::SelectInstrument(const CString& name, const CString& sn)
{
    m_baseSet.SelectInstrument(name, sn);
}

int CMiddleDlg::SetInstrumentLidTemperature(int value)
{
    CInstancePCR* instance = FindExperimentInstrument();
    // The chain stops at a null instrument before anything is called on it, so no instrument and a
    // false from the instrument both give -1.
    return instance != nullptr && instance->SetLidTempParam(static_cast<float>(value)) ? 0 : -1;
}

int CMiddleDlg::GetInstrumentLidTemperature(float* value)
{
    CInstancePCR* instance = FindExperimentInstrument();
    return instance != nullptr && value != nullptr && instance->GetLidTempParam(value) ? 0 : -1;
}

int CMiddleDlg::SetInstrumentSecondTemperature(int value)
{
    CInstancePCR* instance = FindExperimentInstrument();
    return instance != nullptr && instance->SetSecondTempParam(static_cast<float>(value)) ? 0 : -1;
}

int CMiddleDlg::GetInstrumentSecondTemperature(float* value)
{
    CInstancePCR* instance = FindExperimentInstrument();
    return instance != nullptr && value != nullptr && instance->GetSecondTempParam(value) ? 0 : -1;
}

void CMiddleDlg::ShowRunningOnTab(BOOL running)
{
    if (g_pMainDlg == nullptr) {
        return;
    }
    CFileManageDlg& strip = g_pMainDlg->GetWorkDlg().GetTabStrip();
    if (running) {
        strip.MarkPageRunning(m_nPageId);
    } else {
        strip.ClearPageRunning(m_nPageId);
    }
}

CFileManageDlg* CMiddleDlg::FindTabStrip()
{
    // The experiments area the page lives in; the main window's when the page stands apart.
    if (auto* area = dynamic_cast<CWorkDlg*>(GetParent())) {
        return &area->GetTabStrip();
    }
    // The cast above gives null both for a missing parent and for a parent of another type, so
    // both cases end here. The result can still be null, and callers have to test it.
    return g_pMainDlg != nullptr ? &g_pMainDlg->GetWorkDlg().GetTabStrip() : nullptr;
}

void CMiddleDlg::NameTabAfterRun(const CString& caption, const CString& path)
{
    CFileManageDlg* strip = FindTabStrip();
    if (strip == nullptr) {
        return;
    }
    strip->SetPageCaption(caption, m_nPageId);
    strip->SetPagePath(path, m_nPageId);
}

void CMiddleDlg::CaptionTab(const CString& caption)
{
    // Changes the caption alone; the path held for the tab stays, unlike in NameTabAfterRun, which
    // sets both.
    if (CFileManageDlg* strip = FindTabStrip()) {
        strip->SetPageCaption(caption, m_nPageId);
    }
}
