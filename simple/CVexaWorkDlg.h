#pragma once

// The experiments container of the simplified main window: one experiment page per tab, the tab
// strip along the bottom, opening experiment files and templates by kind, deleting an assay from
// the catalogue on every page and telling the pages which of them runs.

#include "shell/CWorkDlg.h"
#include "simple/CVexaIvdFileManagerDlg.h"

class CVexaWorkDlg : public CWorkDlg
{
public:
    enum eFileKind
    {
        KIND_DATA = 1,
        KIND_TEMPLATE = 2,
    };

    CVexaWorkDlg();

    int SelectPage(int pageId) override;
    int OpenExperimentPage(CString path) override;
    // The open-file command of the assay page (eFileKind; any other kind offers both). Codes of
    // eOpenResult.
    virtual int OpenExperimentFileOfKind(int kind);
    // Removes the catalogue entry and its row on every page; a position the catalogue does not
    // hold changes nothing.
    void DeleteAssay(int index);
    // Every page lists the catalogue again in its current order, each marking its own assay.
    void RefillAssayLists();
    // The page pageId takes busy, every other page 0.
    int SetBusyOnPages(int busy, int pageId);

    CVexaIvdFileManagerDlg& GetVexaTabStrip() { return m_vexaTabStrip; }
    const CVexaIvdFileManagerDlg& GetVexaTabStrip() const { return m_vexaTabStrip; }

protected:
    void Layout() override;
    void CreateTabStrip() override;
    void OnPaint() override;

private:
    int StripHeight() const;
    // Shows the opened document in a new tab captioned with the file's title.
    int ShowOpenedDocument(CExperimentData* document, const CString& title, const CString& path);

    CVexaIvdFileManagerDlg m_vexaTabStrip;
};
