#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewEdit.h"
#include "external/cyclonix/CReportTemplateData.h"
#include "platform/CEdit.h"

// The form for one report template: its name and the seven header texts of the report. The
// opener sets the texts, the mode and the list that names must be unique in, and after IDOK
// reads the texts back; m_bChanged tells whether any of them changed.
class CVexaAddTemplateDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kOkId = 11307;
    static constexpr UINT kCancelId = 11308;
    static constexpr int kFieldCount = CReportTemplateData::DATA_FIELD_COUNT;
    // Editor ids, in field order.
    static constexpr UINT kEditorIds[kFieldCount] = {13004, 13005, 13006, 13007, 13008, 13009, 13010, 1002};
    static constexpr int kSubtitleField = 2;
    static constexpr int kNotesField = 7;

    CVexaAddTemplateDlg();
    ~CVexaAddTemplateDlg() override = default;

    BOOL OnInitDialog() override;
    // Checks the name (not empty, not taken by another template) and takes the typed texts.
    void OnConfirm();

    CString m_texts[kFieldCount];
    int m_bAddMode = 1;
    int m_bChanged = 0;
    const CReportTemplateData* m_pTemplates = nullptr; // not owned; the names to keep unique

    // The field's editor, and its text as typed (the multi-line fields' breaks as "\r\n").
    CWnd& Editor(int field);
    CString EditorText(int field) const;
    void SetEditorText(int field, const CString& text);

    // The name and the one-row header texts are the kit's single-line fields; the subtitle
    // (field 2) and the notes (field 7) are plain multi-line edits, whose Enter is a new line.
    CMyNewEdit m_lineEditors[kFieldCount - 2];
    CEdit m_subtitleEditor;
    CEdit m_notesEditor;
    // The multi-line editors write as the single-line ones do.
    CFontSet m_editorFont;
    CMyButton m_btnOk{FALSE};
    CMyButton m_btnCancel{FALSE};

protected:
    // OK and Enter confirm.
    void OnSave() override { OnConfirm(); }
    void DrawPanelExtras(CDC& dc, const CRect& panel) override;

private:
    void CreateEditors();
    // The single-line editor of a field, or nullptr for the multi-line ones.
    CMyNewEdit* LineEditor(int field);
    static int LineIndex(int field);
    void LayOut();
    // Design top and height of a field's editor.
    static int EditorTop(int field);
    static int EditorHeight(int field);
    static int ButtonsTop();
};
