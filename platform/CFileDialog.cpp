/*
 * Runs the file open, save and folder dialogs on Qt's QFileDialog. DoModal works out the start
 * location, takes an answer from UiTestKit if there is one, and otherwise shows the dialog on the
 * UI thread. The chosen path lands in m_path, from which the name, extension, title and folder
 * getters read, so they are meaningful only after IDOK. The source of the default folder is shared
 * by all dialogs and guarded by a mutex.
 */
#include "platform/CFileDialog.h"

#include "platform/FileSystem.h"
#include "platform/QtBridge.h"
#include "platform/QtWindowHost.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowState.h"

#include <QFileDialog>
#include <QFileInfo>

#include <mutex>

namespace {
std::mutex g_defaultFolderMutex;
std::function<CString()> g_defaultFolderSource;

// The program's colours on the toolkit's own dialog; a desktop's native dialog keeps the
// desktop's look.
constexpr const char* kProgramLook = R"(
QFileDialog { background: #FFFFFF; color: #394565; }
QFileDialog QListView, QFileDialog QTreeView { background: #FFFFFF; border: 1px solid #D8D8D8;
    selection-background-color: #06919D; selection-color: #FFFFFF; }
QFileDialog QHeaderView::section { background: #E6F4F5; color: #394565; border: none;
    border-right: 1px solid #D8D8D8; padding: 4px; }
QFileDialog QLineEdit, QFileDialog QComboBox { border: 1px solid #BFBFBF; border-radius: 3px;
    padding: 3px 6px; background: #FFFFFF; selection-background-color: #06919D; }
QFileDialog QLineEdit:focus, QFileDialog QComboBox:focus { border-color: #06919D; }
QFileDialog QPushButton { background: #06919D; color: #FFFFFF; border: none; border-radius: 4px;
    padding: 5px 16px; min-width: 64px; }
QFileDialog QPushButton:hover { background: #0AB6C5; }
QFileDialog QPushButton:pressed { background: #00575F; }
QFileDialog QPushButton:disabled { background: #6BAFB6; color: #E6F4F5; }
QFileDialog QToolButton { border: none; padding: 3px; border-radius: 3px; }
QFileDialog QToolButton:hover { background: #E6F4F5; }
)";

void WearProgramLook(QFileDialog& dialog)
{
    dialog.setStyleSheet(QString::fromUtf8(kProgramLook));
    QFont font(MappedFontFamily(QString()));
    font.setPixelSize(13);
    dialog.setFont(font);
}
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : u""),
      m_fileName(lpszFileName ? lpszFileName : u""), m_filter(lpszFilter ? lpszFilter : u""),
      m_pParentWnd(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

// Splits at '|' and takes the parts in pairs of description and patterns. "Picture
// (*.bmp)|*.bmp|All (*.*)|*.*||" gives two pairs and then an empty description, which ends the
// loop; the result is "Picture (*.bmp);;All (*.*)".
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
        // A description that begins with a bracket is kept whole, since cutting there would leave
        // it empty.
        if (bracket > 0) {
            description = description.left(bracket).trimmed();
        }
        filters << description + u" ("_qs + patterns + u")"_qs;
    }
    return FromQString(filters.join(u";;"_qs));
}

void CFileDialog::SetDefaultFolderSource(std::function<CString()> source)
{
    std::lock_guard lock(g_defaultFolderMutex);
    g_defaultFolderSource = std::move(source);
}

CString CFileDialog::StartFolder() const
{
    if (m_ofn.lpstrInitialDir != nullptr && m_ofn.lpstrInitialDir[0] != u'\0') {
        return CString(m_ofn.lpstrInitialDir);
    }
    // The source is copied under the lock and called after it is released, so a slow source blocks
    // nobody and one that calls SetDefaultFolderSource does not deadlock.
    std::function<CString()> source;
    {
        std::lock_guard lock(g_defaultFolderMutex);
        source = g_defaultFolderSource;
    }
    return source ? source() : CString();
}

// Joins folder and suggested name with exactly one slash: "/data" and "a.bmp" give "/data/a.bmp".
// Without a folder, the bare name is the result.
CString CFileDialog::StartLocation() const
{
    const CString folder = StartFolder();
    QString start = folder.IsEmpty() ? QString() : QString::fromStdString(ToSystemPath(folder));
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
        // The lambda writes answer and accepted by reference, and both are read right after this
        // call, so it must not return before the dialog is done.
        RunOnUiThread([&] {
            QWidget* parent = m_pParentWnd && m_pParentWnd->m_hWnd
                                  ? static_cast<QWidget*>(m_pParentWnd->GetTopLevelParent()->State().host)
                                  : nullptr;
            const QString title = m_ofn.lpstrTitle ? ToQString(m_ofn.lpstrTitle) : QString();
            QFileDialog dialog(parent, title, ToQString(startLocation), ToQString(ToNameFilters(m_filter)));
            // Tested before the open flag, because the folder picker also constructs its base with
            // bOpenFileDialog as TRUE.
            if (m_bPickFolders) {
                dialog.setFileMode(QFileDialog::Directory);
                dialog.setOption(QFileDialog::ShowDirsOnly);
            } else if (m_bOpenFileDialog) {
                dialog.setFileMode(QFileDialog::ExistingFile);
            } else {
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                // The toolkit's option is the negative one: it is set when the caller did not pass
                // OFN_OVERWRITEPROMPT.
                dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_ofn.Flags & OFN_OVERWRITEPROMPT) == 0);
            }
            WearProgramLook(dialog);
            QString chosen;
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                chosen = dialog.selectedFiles().constFirst();
            }
            accepted = !chosen.isEmpty();
            answer = FromQString(chosen);
        });
    }
    // A cancelled dialog leaves m_path as it was, so a path from an earlier DoModal is still
    // there.
    if (!accepted) {
        return IDCANCEL;
    }
    // Must come before the extension check, because GetFileExt reads m_path.
    m_path = answer;
    if (!m_bOpenFileDialog && !m_bPickFolders && !m_defExt.IsEmpty() && GetFileExt().IsEmpty()) {
        // The default extension may be given with or without its dot: "bmp" and ".bmp" both turn
        // "report" into "report.bmp".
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
// Only the last extension is removed: for "a.tar.gz" the title is "a.tar" and GetFileExt gives
// "gz".
CString CFileDialog::GetFileTitle() const
{
    return FromQString(QFileInfo(ToQString(m_path)).completeBaseName());
}

// When picking folders, the chosen path is itself the folder; taking its parent would go one level
// too high.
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
    // This points into m_initialFolder, so that string must not change while the pointer is in
    // use. A null argument has become an empty string, which StartFolder takes as no folder named
    // and so asks the default source.
    m_ofn.lpstrInitialDir = m_initialFolder.GetString();
}
