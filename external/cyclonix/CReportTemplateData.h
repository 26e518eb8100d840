#pragma once

#include "platform/CString.h"

#include <vector>

// The report templates of the simplified workflow: an ordered list of templates,
// each a name and the seven header texts of the result report. The shared set
// lives in CPublicInfo; popups work on copies. Files (qstr) hold a whole list.
class CReportTemplateData
{
public:
    enum eDataFlag
    {
        DATA_NAME = 0, // unique within a list
        DATA_TEXT1,
        DATA_TEXT2,
        DATA_TEXT3,
        DATA_TEXT4,
        DATA_TEXT5,
        DATA_TEXT6,
        DATA_TEXT7,
        DATA_FIELD_COUNT
    };

    struct tagTemplate
    {
        CString texts[DATA_FIELD_COUNT];
        bool operator==(const tagTemplate& other) const;
    };

    CReportTemplateData() = default;

    // Whole-list copies: templates and the current selection.
    void CopyTo(CReportTemplateData* target) const;
    void CopyFrom(const CReportTemplateData* source);

    int GetTemplateCount() const { return static_cast<int>(m_templates.size()); }
    // One field of a template; index -1 is the current template. Empty for a bad flag or index.
    CString GetStringBy(int flag, int index = -1) const;
    // Nonzero when the field was set.
    int SetStringTo(int flag, const CString& text, int index = -1);
    // Appends a template with one field set and the others empty; returns its index (-1 for a bad flag).
    int AddTemplate(int flag, const CString& text);
    // Appends a copy; returns its index (-1 for null).
    int AddTemplate(const tagTemplate* source);
    tagTemplate* GetTemplate(int index);
    // Removes one template; later ones move up, the selection follows its template. Nonzero when removed.
    int DeleteTemplate(int index);
    // Nonzero when a template has exactly this name (case-sensitive).
    int FindSameName(const CString& name) const;
    // Makes the first template of this name current; returns its index, -1 (and no selection) when none.
    int SetCurSel(const CString& name);

    // Replaces the list with a file's; nonzero on success, the list untouched on failure.
    int OpenFile(const CString& path);
    // Writes the list to a file, replacing it as a whole; nonzero on success.
    int SaveFile(const CString& path) const;
    // The shared set's own file, chosen by CPublicInfo.
    int SaveFile() const;
    void SetDefaultFilePath(const CString& path) { m_strDefaultFile = path; }
    const CString& GetDefaultFilePath() const { return m_strDefaultFile; }

    int m_nCurSel = -1;  // index of the current template, -1 none
    int m_bModified = 0; // set by editors until the list is saved

private:
    bool IsValid(int flag, int index) const;

    std::vector<tagTemplate> m_templates;
    CString m_strDefaultFile;
};
