#pragma once

// File open/save and folder dialogs. Filters are written the program's way:
// "Picture (*.bmp)|*.bmp|All (*.*)|*.*||". A save dialog adds the default extension to a name
// that has none. DoModal gives IDOK or IDCANCEL.

#include "platform/CString.h"
#include "platform/CWnd.h"

#include <functional>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME
{
    DWORD Flags = 0;
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrInitialDir = nullptr;
    DWORD nFilterIndex = 1;
};

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    // m_ofn may point into the dialog's own strings.
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    // The title and initial folder pointers are the caller's and must outlive DoModal; the folder
    // picker keeps a copy of the folder it is given.
    OPENFILENAME m_ofn;

    // "Desc|*.a;*.b|Desc2|*.c||" as the windowing toolkit's filter list "Desc (*.a *.b);;Desc2 (*.c)".
    static CString ToNameFilters(const CString& filter);

    // Where a dialog opens when its caller names no folder (m_ofn.lpstrInitialDir): asked anew at
    // each opening, so it follows the user who is logged in. Without one, or when it answers
    // empty, the toolkit's own choice (the working folder, that is the program's).
    static void SetDefaultFolderSource(std::function<CString()> source);
    // The folder a dialog opens in: the caller's, else the default source's.
    CString StartFolder() const;

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bPickFolders = FALSE;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_pParentWnd;
    CString m_path;
    CString m_initialFolder;

private:
    // The folder, or folder and file name, the dialog opens at.
    CString StartLocation() const;
};

class CFolderPickerDialog : public CFileDialog
{
public:
    explicit CFolderPickerDialog(LPCTSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
};
