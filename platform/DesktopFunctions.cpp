/*
 * Answers Windows-style desktop calls through Qt. Screen queries use the primary screen unless a
 * test has set an override. The clipboard calls share an open flag and one returned data block, so
 * they work only between OpenClipboard and CloseClipboard, apart from the format query. Icon,
 * document and keep-awake work is handed to the UI thread through lambdas that capture locals by
 * reference, which relies on RunOnUiThread returning only after the lambda has run.
 */
#include "platform/DesktopFunctions.h"

#include "platform/FileSystem.h"
#include "platform/QtBridge.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>
#include <vector>

namespace {

struct ScreenOverride
{
    // A width above zero switches on the whole override, height and work area included.
    int width = 0;
    int height = 0;
    RECT workArea{0, 0, 0, 0};
};

ScreenOverride screenOverride;

QRect ScreenGeometry(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Without a primary screen callers still get a usable size.
        return QRect(0, 0, 1920, 1080);
    }
    return available ? screen->availableGeometry() : screen->geometry();
}

// What an HGLOBAL points to. The bytes are never resized after allocation, so a locked pointer
// stays good until GlobalFree.
struct GlobalMemory
{
    std::vector<char> bytes;
};

bool clipboardOpen = false;
// The block last returned by GetClipboardData. It belongs to this file, so callers must not free
// it.
HGLOBAL clipboardData = nullptr;

void ReleaseClipboardData()
{
    GlobalFree(clipboardData);
    clipboardData = nullptr;
}

} // namespace

void SetScreenMetricsForTesting(int width, int height, const RECT& workArea)
{
    screenOverride = ScreenOverride{width, height, workArea};
}

int GetSystemMetrics(int nIndex)
{
    const bool overridden = screenOverride.width > 0;
    switch (nIndex) {
    case SM_CXSCREEN:
        return overridden ? screenOverride.width : ScreenGeometry(false).width();
    case SM_CYSCREEN:
        return overridden ? screenOverride.height : ScreenGeometry(false).height();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    // Metrics not listed above read as 0.
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || !pvParam) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) =
        screenOverride.width > 0 ? screenOverride.workArea : FromQRect(ScreenGeometry(true));
    return TRUE;
}

HGLOBAL GlobalAlloc(UINT, SIZE_T dwBytes)
{
    // The flags are ignored: each block is zero-filled and does not move, whatever the caller asks
    // for.
    auto* memory = new GlobalMemory();
    memory->bytes.assign(dwBytes, 0);
    return memory;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    return hMem ? static_cast<GlobalMemory*>(hMem)->bytes.data() : nullptr;
}
BOOL GlobalUnlock(HGLOBAL hMem)
{
    // No lock count is kept, so this only tells whether there is a handle.
    return hMem != nullptr;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    // Deleting null does nothing, so ReleaseClipboardData may run when no block is held.
    delete static_cast<GlobalMemory*>(hMem);
    return nullptr;
}

BOOL OpenClipboard(HWND)
{
    // A second open fails until CloseClipboard is called. Qt's clipboard also needs the
    // application object to exist.
    if (clipboardOpen || !QGuiApplication::instance()) {
        return FALSE;
    }
    clipboardOpen = true;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!clipboardOpen) {
        return FALSE;
    }
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!clipboardOpen || uFormat != CF_UNICODETEXT || !hMem) {
        return nullptr;
    }
    const auto& bytes = static_cast<GlobalMemory*>(hMem)->bytes;
    // Size the text from the block, then cut it at the first zero unit: an 8-byte block holding
    // "ab" and two zeros gives two characters.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
    // The clipboard owns the memory now.
    GlobalFree(hMem);
    // The block is already gone, so the returned value only signals success; the caller must not
    // lock or free it.
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!clipboardOpen || uFormat != CF_UNICODETEXT) {
        return nullptr;
    }
    const std::u16string text = QGuiApplication::clipboard()->text().toStdU16String();
    // Each call replaces the block from the previous one, so an earlier pointer is good only until
    // the next call or CloseClipboard.
    ReleaseClipboardData();
    // One extra unit makes room for the terminating zero, so "ab" takes 6 bytes.
    clipboardData = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    std::memcpy(GlobalLock(clipboardData), text.c_str(), (text.size() + 1) * 2);
    return clipboardData;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Works without opening the clipboard; empty text counts as not available.
    return format == CF_UNICODETEXT && QGuiApplication::instance() &&
           !QGuiApplication::clipboard()->text().isEmpty();
}

BOOL CloseClipboard()
{
    if (!clipboardOpen) {
        return FALSE;
    }
    clipboardOpen = false;
    ReleaseClipboardData();
    return TRUE;
}

BOOL SetProgramIcon(const CString& picturePath)
{
    BOOL set = FALSE;
    RunOnUiThread([&] {
        const QPixmap picture(QString::fromStdString(ToSystemPath(picturePath)));
        // A picture that cannot be loaded leaves the current icon in place.
        if (picture.isNull()) {
            return;
        }
        QGuiApplication::setWindowIcon(QIcon(picture));
        set = TRUE;
    });
    return set;
}

BOOL HasProgramIcon()
{
    BOOL has = FALSE;
    RunOnUiThread([&] { has = QGuiApplication::windowIcon().isNull() ? FALSE : TRUE; });
    return has;
}

HINSTANCE ShellExecute(HWND, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR, LPCTSTR, INT)
{
    const auto result = [](std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
    // A null verb counts as "open". The failure code 2 lies below the success limit of 32, while
    // 33 and 42 lie above it.
    if (!lpFile || (lpOperation && ToQString(lpOperation) != u"open"_qs)) {
        return result(2);
    }
    if (UiTestKit::DocumentOpened(CString(lpFile))) {
        return result(33);
    }
    const QString path = QString::fromStdString(ToSystemPath(lpFile));
    bool opened = false;
    RunOnUiThread([&] { opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    return result(opened ? 42 : 2);
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags)
{
    // The state outlives the call because each caller gets the previous one back.
    static EXECUTION_STATE current = ES_CONTINUOUS;
    static QProcess* inhibitor = nullptr;
    const EXECUTION_STATE previous = current;
    // Without ES_CONTINUOUS the request is not kept and the state stays as it was.
    if (!(esFlags & ES_CONTINUOUS)) {
        return previous;
    }
    current = esFlags;
    const bool wanted = (esFlags & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED)) != 0;
    // The new state is already recorded, so scripted runs see the same return values without
    // starting a helper process.
    if (UiTestKit::IsScripted()) {
        return previous;
    }
    RunOnUiThread([&] {
        // At most one helper runs: asking again while it exists changes nothing, and a request
        // with neither required flag ends it.
        if (wanted && !inhibitor) {
            // systemd's inhibitor lock lasts as long as the helper process; no systemd, no lock.
            const QString tool = QStandardPaths::findExecutable(u"systemd-inhibit"_qs);
            if (tool.isEmpty()) {
                return;
            }
            inhibitor = new QProcess();
            inhibitor->start(tool, {u"--what=idle:sleep"_qs, u"--who=Amplora"_qs, u"--why=Instrument run"_qs,
                                    u"--mode=block"_qs, u"sleep"_qs, u"infinity"_qs});
        } else if (!wanted && inhibitor) {
            inhibitor->kill();
            // Gives the killed process up to a second to end before its object is deleted.
            inhibitor->waitForFinished(1000);
            delete inhibitor;
            inhibitor = nullptr;
        }
    });
    return previous;
}
