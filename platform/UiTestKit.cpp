/*
 * Plays the user for a window test: input calls send mouse and key events to windows, and answers
 * queued beforehand settle what the program opens modally. Start() has to come first, because the
 * hooks called by the platform decline to answer until it marks the script active. Input that
 * reaches a window is followed by a pump, so a test can check the outcome on its next line.
 * Queues, recorded texts and problems share one Script, which Reset() empties without leaving
 * scripted mode.
 */
#include "platform/UiTestKit.h"

#include "platform/CDialog.h"
#include "platform/CManualClock.h"
#include "platform/QtBridge.h"
#include "platform/QtDeviceContext.h"
#include "platform/QtKeyMap.h"
#include "platform/QtMessagePump.h"
#include "platform/QtWindowHost.h"
#include "platform/UiClock.h"
#include "platform/UiLoop.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>

namespace {

// Answers are queued at the back and taken from the front, with a separate queue for each kind.
// The order between kinds is therefore not checked: a message box may come before or after a file
// dialog.
struct Script
{
    bool active = false;
    std::deque<std::function<void(CDialog&)>> dialogs;
    std::deque<int> messageBoxes;
    // An empty optional stands for a cancelled file dialog, which keeps it distinct from an empty
    // queue.
    std::deque<std::optional<CString>> files;
    std::deque<UINT> menus;
    std::vector<std::string> problems;
    std::vector<CString> messageBoxTexts;
    std::vector<CString> fileFilters;
    std::vector<CString> fileStarts;
    std::vector<CString> documents;
    std::function<void(bool)> waitCursorWatcher;
};

Script& TheScript()
{
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static Script* script = new Script();
    return *script;
}

void Problem(const std::string& what)
{
    std::fprintf(stderr, "UiTestKit: %s\n", what.c_str());
    TheScript().problems.push_back(what);
}

CWnd* HitWindow(CWnd* wnd, QPoint screen)
{
    // The topmost visible descendant of wnd under the point, or wnd itself.
    QtWindowHost* host = wnd->State().host;
    if (!host) {
        return wnd;
    }
    // childAt() may return a plain toolkit widget inside a window. Climbing the parents finds the
    // nearest host that still has a CWnd, and the climb ends at wnd's own host.
    for (QWidget* widget = host->childAt(host->mapFromGlobal(screen)); widget;
         widget = widget->parentWidget()) {
        if (auto* child = qobject_cast<QtWindowHost*>(widget); child && child->Window()) {
            return child->Window();
        }
        if (widget == host) {
            break;
        }
    }
    return wnd;
}

void Mouse(CWnd* wnd, CPoint client, UINT message, short delta = 0)
{
    if (!wnd || !wnd->m_hWnd) {
        return;
    }
    POINT screen = client;
    wnd->ClientToScreen(&screen);
    const QPoint at(screen.x, screen.y);
    // The point travels in screen coordinates because the window hit may be a child with another
    // origin than wnd.
    WindowRouter::RouteMouse(HitWindow(wnd, at), at, message, WindowRouter::KeyFlags(), delta);
    UiTestKit::Pump();
}

CWnd* KeyReceiver()
{
    if (CWnd* focus = WindowRouter::Focus()) {
        return focus;
    }
    CWnd* newest = nullptr;
    // Without a focus window the newest visible, enabled top-level takes the key.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* host = qobject_cast<QtWindowHost*>(widget); host && host->Window() && host->isVisible()) {
            // Of two candidates the one with the higher handle value counts as newer. Disabled
            // windows are passed over, such as an owner blocked by a modal dialog.
            if (CWnd* wnd = host->Window();
                wnd->IsWindowEnabled() && (!newest || wnd->m_hWnd > newest->m_hWnd)) {
                newest = wnd;
            }
        }
    }
    return newest;
}

// The character a key press carries along, or an empty string for keys without one, such as
// arrows. Digits ignore Shift.
std::u16string TextOfKey(UINT virtualKey)
{
    if (virtualKey == VK_RETURN) {
        return u"\r";
    }
    if (virtualKey == VK_ESCAPE) {
        return u"\x1b";
    }
    if (virtualKey == VK_BACK) {
        return u"\b";
    }
    if (virtualKey == VK_TAB) {
        return u"\t";
    }
    if (virtualKey == VK_SPACE) {
        return u" ";
    }
    if ((virtualKey >= '0' && virtualKey <= '9')) {
        return std::u16string(1, static_cast<char16_t>(virtualKey));
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        const bool shift = WindowRouter::KeyFlags() & MK_SHIFT;
        // Key codes of letters are the capitals, so 'A' (65) becomes 'a' (97) unless Shift is
        // held.
        return std::u16string(1, static_cast<char16_t>(shift ? virtualKey : virtualKey + 32));
    }
    return {};
}

void Key(UINT message, UINT virtualKey, const std::u16string& text)
{
    // Looked up again for each message: if a key press moves the focus, the release goes to the
    // new focus window.
    CWnd* receiver = KeyReceiver();
    if (receiver) {
        WindowRouter::RouteKey(receiver, message, virtualKey, text);
    }
    UiTestKit::Pump();
}

} // namespace

void UiTestKit::Start()
{
    // Must happen before UiInitialize() creates the application, which reads the variable. A value
    // set from outside is kept, so the tests can also run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    UiInitialize();
    TheScript().active = true;
}

bool UiTestKit::IsScripted()
{
    return TheScript().active;
}

void UiTestKit::Reset()
{
    auto& script = TheScript();
    const bool active = script.active;
    // Assigning a fresh Script also drops the wait cursor watcher. The active flag is carried
    // over, or later dialogs would wait for a real user.
    script = Script();
    script.active = active;
}

void UiTestKit::Pump()
{
    PumpWaitingMessages();
}

bool UiTestKit::PumpUntil(const std::function<bool()>& done, DWORD realTimeoutMs)
{
    // Measures real time, so a manual clock that stands still cannot stretch the limit. The
    // condition is tested before the time, so one that already holds succeeds even with a limit of
    // 0.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > static_cast<qint64>(realTimeoutMs)) {
            return false;
        }
        PumpWaitingMessages();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // Serves what the finishing event has left behind, such as paints, before the test looks.
    PumpWaitingMessages();
    return true;
}

// Steps from one due time to the next instead of jumping, so handlers read the time their tick was
// due. From 1000 with ms = 500 the target is 1500; a timer due at 1200 and then at 1400 runs at
// those times, and the clock ends at 1500. The clock passed in has to be the current process
// clock, since window timers follow that one.
void UiTestKit::AdvanceClock(CManualClock& clock, ULONGLONG ms)
{
    auto& pump = QtMessagePump::Instance();
    const ULONGLONG target = clock.NowMs() + ms;
    // Messages already waiting may set or stop timers, so they are served before the first due
    // time is read. The target is fixed earlier and does not shift.
    Pump();
    std::uint64_t due = 0;
    while (pump.NextTimerDue(due) && due <= target) {
        // A timer that is already overdue fires without moving the clock. The test also keeps the
        // unsigned difference from wrapping.
        if (due > clock.NowMs()) {
            clock.Advance(due - clock.NowMs());
        }
        pump.FireDueTimers();
        Pump();
    }
    // Covers the rest after the last tick, or the whole span when no timer was due.
    if (target > clock.NowMs()) {
        clock.Advance(target - clock.NowMs());
    }
    Pump();
}

void UiTestKit::MouseMove(CWnd* wnd, CPoint client)
{
    Mouse(wnd, client, WM_MOUSEMOVE);
}
void UiTestKit::LButtonDown(CWnd* wnd, CPoint client)
{
    Mouse(wnd, client, WM_LBUTTONDOWN);
}
void UiTestKit::LButtonUp(CWnd* wnd, CPoint client)
{
    Mouse(wnd, client, WM_LBUTTONUP);
}
void UiTestKit::RButtonDown(CWnd* wnd, CPoint client)
{
    Mouse(wnd, client, WM_RBUTTONDOWN);
}
void UiTestKit::RButtonUp(CWnd* wnd, CPoint client)
{
    Mouse(wnd, client, WM_RBUTTONUP);
}
void UiTestKit::Wheel(CWnd* wnd, CPoint client, short delta)
{
    Mouse(wnd, client, WM_MOUSEWHEEL, delta);
}

void UiTestKit::Click(CWnd* wnd, CPoint client)
{
    // A handler may destroy the window during any of the steps. The handle is saved up front and
    // looked up before the next step, so wnd is compared but not followed once it is gone.
    const HWND hwnd = wnd ? wnd->m_hWnd : nullptr;
    MouseMove(wnd, client);
    if (WindowRouter::Lookup(hwnd) == wnd) {
        LButtonDown(wnd, client);
    }
    if (WindowRouter::Lookup(hwnd) == wnd) {
        LButtonUp(wnd, client);
    }
}

void UiTestKit::DoubleClick(CWnd* wnd, CPoint client)
{
    const HWND hwnd = wnd ? wnd->m_hWnd : nullptr;
    Click(wnd, client);
    if (WindowRouter::Lookup(hwnd) == wnd) {
        // The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN. The
        // whole sequence is move, down, up, double click, up.
        Mouse(wnd, client, WM_LBUTTONDBLCLK);
    }
    if (WindowRouter::Lookup(hwnd) == wnd) {
        LButtonUp(wnd, client);
    }
}

void UiTestKit::KeyDown(UINT virtualKey)
{
    Key(WM_KEYDOWN, virtualKey, TextOfKey(virtualKey));
}
void UiTestKit::KeyUp(UINT virtualKey)
{
    Key(WM_KEYUP, virtualKey, {});
}

void UiTestKit::PressKey(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

// Sends a press and a release for each UTF-16 unit, so a character outside the basic plane arrives
// as two halves. The text is given directly, so capitals need no Shift.
void UiTestKit::TypeText(const CString& text)
{
    for (char16_t ch : text.View()) {
        // Letters, digits and space have keys of their own code; punctuation keys are not the
        // codes of their characters ('.' is not Delete), and other characters come without a key.
        const bool ownKey = (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u' ';
        // 'a' and 'A' both give key 65 and differ in their text; '.' gives key 0 with the text
        // ".".
        const UINT key = (ch >= u'a' && ch <= u'z') ? ch - 32u : (ownKey ? ch : 0u);
        Key(WM_KEYDOWN, key, std::u16string(1, ch));
        Key(WM_KEYUP, key, {});
    }
}

namespace {

Qt::KeyboardModifiers ToolkitModifiers(UINT modifiers)
{
    Qt::KeyboardModifiers result;
    result.setFlag(Qt::ControlModifier, (modifiers & MK_CONTROL) != 0);
    result.setFlag(Qt::ShiftModifier, (modifiers & MK_SHIFT) != 0);
    return result;
}

void SendToHost(CWnd* wnd, QEvent& event)
{
    if (wnd && wnd->m_hWnd && wnd->State().host) {
        // sendEvent() delivers before it returns, so callers can keep the event on their stack.
        QCoreApplication::sendEvent(wnd->State().host, &event);
    }
    UiTestKit::Pump();
}

} // namespace

// Unlike KeyDown(), this does not call the router itself but enters at the host widget, so the
// translation from toolkit event to message is tested too.
void UiTestKit::ToolkitKey(CWnd* wnd, bool press, UINT virtualKey, const CString& text, UINT modifiers,
                           bool autoRepeat)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyFor(virtualKey),
                    ToolkitModifiers(modifiers), ToQString(text), autoRepeat);
    SendToHost(wnd, event);
}

bool UiTestKit::ToolkitPopupKey(UINT virtualKey)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* target = QApplication::focusWidget();
    // The focus widget must lie in the pop-up itself; otherwise the key would land in the window
    // behind it.
    if (!popup || !target || target->window() != popup) {
        return false;
    }
    QKeyEvent down(QEvent::KeyPress, QtKeyFor(virtualKey), Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, QtKeyFor(virtualKey), Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::sendEvent(target, &up);
    Pump();
    return true;
}

void UiTestKit::ToolkitMouseMove(CWnd* wnd, CPoint client, UINT modifiers)
{
    if (!wnd || !wnd->m_hWnd) {
        return;
    }
    POINT screen = client;
    wnd->ClientToScreen(&screen);
    // Local and global position describe the same point. No child is searched for here: wnd's own
    // host gets the event even where a child covers it.
    QMouseEvent event(QEvent::MouseMove, QPointF(client.x, client.y), QPointF(screen.x, screen.y),
                      Qt::NoButton, Qt::NoButton, ToolkitModifiers(modifiers));
    SendToHost(wnd, event);
}

void UiTestKit::ToolkitInputMethodCommit(CWnd* wnd, const CString& text)
{
    QInputMethodEvent event;
    event.setCommitString(ToQString(text));
    SendToHost(wnd, event);
}

void UiTestKit::ToolkitActivation(CWnd* topLevel, bool active)
{
    QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
    SendToHost(topLevel, event);
}

bool UiTestKit::ShowsWithoutActivation(CWnd* topLevel)
{
    QtWindowHost* host = topLevel && topLevel->m_hWnd ? topLevel->State().host.data() : nullptr;
    // Both settings are required: the attribute covers the moment of showing, the flag refuses the
    // focus afterwards.
    return host && host->testAttribute(Qt::WA_ShowWithoutActivating) &&
           host->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

CImage UiTestKit::Render(CWnd* wnd)
{
    // Pending paints and layout changes are served first so that they show in the picture. They
    // may also close the window, hence the checks come after; without a window the image stays
    // empty.
    Pump();
    CImage image;
    if (!wnd || !wnd->m_hWnd || !wnd->State().host) {
        return image;
    }
    const QImage grabbed =
        wnd->State().host->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.Create(grabbed.width(), grabbed.height(), 32);
    // Replaces the pixels of the bitmap just created. The conversion to a 32-bit format matches
    // the depth passed to Create().
    image.Bitmap().Data().image = grabbed;
    return image;
}

bool UiTestKit::SaveScreen(const CString& path)
{
    // Give the display server time to show what was just drawn.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds of 10 ms make at least about 200 ms of real time.
        Pump();
        QThread::msleep(10);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 means the whole screen. The result is false without a screen or when the file
    // cannot be written.
    return screen && screen->grabWindow(0).save(ToQString(path), "PNG");
}

// The answer runs while the dialog is open and has to bring about its end, for example by clicking
// a button. If it does not, ModalStarted() cancels the dialog and records a problem.
void UiTestKit::AnswerDialog(std::function<void(CDialog&)> answer)
{
    TheScript().dialogs.push_back(std::move(answer));
}

void UiTestKit::AnswerDialogWith(int result)
{
    AnswerDialog([result](CDialog& dialog) { dialog.EndDialog(result); });
}

void UiTestKit::AnswerMessageBox(int result)
{
    TheScript().messageBoxes.push_back(result);
}
void UiTestKit::AnswerFileDialog(const CString& path)
{
    TheScript().files.push_back(path);
}
void UiTestKit::CancelFileDialog()
{
    TheScript().files.push_back(std::nullopt);
}
void UiTestKit::AnswerMenu(UINT commandId)
{
    TheScript().menus.push_back(commandId);
}

std::vector<std::string> UiTestKit::TakeProblems()
{
    // Hands the list over and leaves it empty, so a second call reports only newer problems. The
    // recorded texts below are returned as copies and remain until Reset().
    return std::exchange(TheScript().problems, {});
}
std::vector<CString> UiTestKit::MessageBoxTexts()
{
    return TheScript().messageBoxTexts;
}
std::vector<CString> UiTestKit::FileDialogFilters()
{
    return TheScript().fileFilters;
}
std::vector<CString> UiTestKit::FileDialogStarts()
{
    return TheScript().fileStarts;
}
std::vector<CString> UiTestKit::OpenedDocuments()
{
    return TheScript().documents;
}

// True tells the caller that the path was recorded in place of opening it.
bool UiTestKit::DocumentOpened(const CString& path)
{
    if (!TheScript().active) {
        return false;
    }
    TheScript().documents.push_back(path);
    return true;
}

bool UiTestKit::WaitCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void UiTestKit::WatchWaitCursor(std::function<void(bool shown)> watcher)
{
    TheScript().waitCursorWatcher = std::move(watcher);
}

void UiTestKit::WaitCursorChanged()
{
    if (TheScript().active && TheScript().waitCursorWatcher) {
        TheScript().waitCursorWatcher(WaitCursorShown());
    }
}

void UiTestKit::ModalStarted(CDialog* dialog)
{
    if (!TheScript().active) {
        return;
    }
    // The task keeps the handle, not the pointer, because the dialog may be gone by the time the
    // task runs.
    const HWND hwnd = dialog->m_hWnd;
    // Answered from inside the dialog's own loop, once it is running.
    QtMessagePump::Instance().PostTask([hwnd] {
        auto* dialog = dynamic_cast<CDialog*>(WindowRouter::Lookup(hwnd));
        // A dialog that ended by itself uses up no answer; the front entry stays for the next one.
        if (!dialog || !dialog->IsModal() || dialog->HasEnded()) {
            return;
        }
        auto& script = TheScript();
        if (script.dialogs.empty()) {
            Problem("a modal dialog (template " + std::to_string(dialog->GetTemplateId()) +
                    ") had no scripted answer");
            dialog->EndDialog(IDCANCEL);
            return;
        }
        auto answer = std::move(script.dialogs.front());
        // Removed before it is called, because an answer may open a nested dialog. With A and B
        // queued, A can open a second dialog and that one takes B.
        script.dialogs.pop_front();
        answer(*dialog);
        // Gives messages posted by the answer a chance to end the dialog before it is judged as
        // left open.
        Pump();
        if (WindowRouter::Lookup(hwnd) == dialog && dialog->IsModal() && !dialog->HasEnded()) {
            Problem("a scripted answer left its modal dialog open");
            dialog->EndDialog(IDCANCEL);
        }
    });
}

// False means no script is active and result is untouched. Otherwise the text is recorded, even
// when no answer is queued, and the box counts as answered; an empty queue gives IDCANCEL and a
// problem.
bool UiTestKit::NextMessageBoxAnswer(const CString& text, UINT, int& result)
{
    auto& script = TheScript();
    if (!script.active) {
        return false;
    }
    script.messageBoxTexts.push_back(text);
    if (script.messageBoxes.empty()) {
        Problem("a message box had no scripted answer: " + text.ToUtf8());
        result = IDCANCEL;
        return true;
    }
    result = script.messageBoxes.front();
    script.messageBoxes.pop_front();
    return true;
}

bool UiTestKit::NextFileDialogAnswer(const CString& filter, const CString& start, CString& path,
                                     bool& accepted)
{
    auto& script = TheScript();
    if (!script.active) {
        return false;
    }
    script.fileFilters.push_back(filter);
    script.fileStarts.push_back(start);
    // Set in advance for both ways of cancelling, an empty queue and a queued empty entry. In
    // both, path keeps the caller's value.
    accepted = false;
    if (script.files.empty()) {
        Problem("a file dialog had no scripted answer");
        return true;
    }
    if (script.files.front()) {
        path = *script.files.front();
        accepted = true;
    }
    script.files.pop_front();
    return true;
}

bool UiTestKit::NextMenuAnswer(UINT& commandId)
{
    auto& script = TheScript();
    if (!script.active) {
        return false;
    }
    // 0 stands for a menu closed without a choice, which is also what an empty queue yields.
    commandId = 0;
    if (script.menus.empty()) {
        Problem("a pop-up menu had no scripted answer");
        return true;
    }
    commandId = script.menus.front();
    script.menus.pop_front();
    return true;
}
