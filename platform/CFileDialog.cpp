#include "platform/CFileDialog.h"

#include "platform/FileSystem.h"
#include "platform/QtBridge.h"
#include "platform/QtWindowHost.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowState.h"

#include <QFileDialog>
#include <QFileInfo>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : u""),
      m_fileName(lpszFileName ? lpszFileName : u""), m_filter(lpszFilter ? lpszFilter : u""),
      m_pParentWnd(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

CString CFileDialog::ToNameFilters(const CString& filter)
{
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // The toolkit reads the patterns from the brackets, so the description keeps only its words.
        QString description = parts[i];
        const qsizetype bracket = description.indexOf(u'(');
        if (bracket > 0) {
            description = description.left(bracket).trimmed();
        }
        filters << description + u" ("_qs + patterns + u")"_qs;
    }
    return FromQString(filters.join(u";;"_qs));
}

CString CFileDialog::StartLocation() const
{
    QString start = m_ofn.lpstrInitialDir != nullptr && m_ofn.lpstrInitialDir[0] != u'\0'
                        ? QString::fromStdString(ToSystemPath(m_ofn.lpstrInitialDir))
                        : QString();
    if (!m_fileName.IsEmpty()) {
        if (!start.isEmpty() && !start.endsWith(u'/')) {
            start += u'/';
        }
        start += ToQString(m_fileName);
    }
    return FromQString(start);
}

INT_PTR CFileDialog::DoModal()
{
    CString answer;
    bool accepted = false;
    const CString startLocation = StartLocation();
    if (!UiTestKit::NextFileDialogAnswer(m_filter, startLocation, answer, accepted)) {
        RunOnUiThread([&] {
            QWidget* parent = m_pParentWnd && m_pParentWnd->m_hWnd
                                  ? static_cast<QWidget*>(m_pParentWnd->GetTopLevelParent()->State().host)
                                  : nullptr;
            const QString title = m_ofn.lpstrTitle ? ToQString(m_ofn.lpstrTitle) : QString();
            const QString start = ToQString(startLocation);
            const QString filters = ToQString(ToNameFilters(m_filter));
            QString chosen;
            if (m_bPickFolders) {
                chosen = QFileDialog::getExistingDirectory(parent, title, start);
            } else if (m_bOpenFileDialog) {
                chosen = QFileDialog::getOpenFileName(parent, title, start, filters);
            } else {
                chosen = QFileDialog::getSaveFileName(parent, title, start, filters, nullptr,
                                                      (m_ofn.Flags & OFN_OVERWRITEPROMPT)
                                                          ? QFileDialog::Options()
                                                          : QFileDialog::DontConfirmOverwrite);
            }
            accepted = !chosen.isEmpty();
            answer = FromQString(chosen);
        });
    }
    if (!accepted) {
        return IDCANCEL;
    }
    m_path = answer;
    if (!m_bOpenFileDialog && !m_bPickFolders && !m_defExt.IsEmpty() && GetFileExt().IsEmpty()) {
        const CString ext = m_defExt.View().front() == u'.' ? CString(m_defExt.View().substr(1)) : m_defExt;
        m_path += CString(u".") + ext;
    }
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    return FromQString(QFileInfo(ToQString(m_path)).fileName());
}
CString CFileDialog::GetFileExt() const
{
    return FromQString(QFileInfo(ToQString(m_path)).suffix());
}
CString CFileDialog::GetFileTitle() const
{
    return FromQString(QFileInfo(ToQString(m_path)).completeBaseName());
}

CString CFileDialog::GetFolderPath() const
{
    return m_bPickFolders ? m_path : FromQString(QFileInfo(ToQString(m_path)).path());
}

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR lpszFolder, DWORD dwFlags, CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, dwFlags, nullptr, pParentWnd)
{
    m_bPickFolders = TRUE;
    // Callers hand in temporaries: the picker opens at its own copy.
    m_initialFolder = lpszFolder != nullptr ? lpszFolder : u"";
    m_ofn.lpstrInitialDir = m_initialFolder.GetString();
}
