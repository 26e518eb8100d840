/*
 * Runs window messages, timers and paints on Qt's event loop through one shared object. Messages
 * and tasks go into a locked queue, and a posted drain event takes them out on the pump's thread.
 * Timers share a single wake timer and reach windows as queued WM_TIMER messages, while paint
 * requests gather and are served together at low priority. The mutex guards only the queue and its
 * drain flag, so timer and paint calls belong on the pump's thread.
 */
#include "platform/QtMessagePump.h"

#include "platform/CWnd.h"
#include "platform/UiClock.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>

namespace {

const QEvent::Type drainEvent = static_cast<QEvent::Type>(QEvent::User + 101);
const QEvent::Type paintEvent = static_cast<QEvent::Type>(QEvent::User + 102);

QtMessagePump* instance = nullptr;

// Timers shorter than this are raised to it, as the desktop does.
constexpr UINT minimumTimerMs = 10;

} // namespace

// The object belongs to the thread that makes the first call, and its events and wake timer run
// there, so that call must come from the UI thread.
QtMessagePump& QtMessagePump::Instance()
{
    if (!instance) {
        instance = new QtMessagePump();
    }
    return *instance;
}

bool QtMessagePump::Exists()
{
    return instance != nullptr;
}

QtMessagePump::QtMessagePump()
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, [this] {
        // Firing comes first because it moves the due times that ArmWakeTimer then waits for.
        FireDueTimers();
        ArmWakeTimer();
    });
}

void QtMessagePump::Enqueue(Item item)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(item));
    }
    // Called after the lock is released, since it takes the same mutex.
    ScheduleDrain();
}

void QtMessagePump::ScheduleDrain()
{
    {
        std::lock_guard lock(m_mutex);
        // Keeps one drain event pending at most, however many items arrive.
        if (m_drainScheduled) {
            return;
        }
        m_drainScheduled = true;
    }
    QCoreApplication::postEvent(this, new QEvent(drainEvent));
}

void QtMessagePump::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Item item;
    item.hwnd = hwnd;
    item.message = message;
    item.wParam = wParam;
    item.lParam = lParam;
    Enqueue(std::move(item));
}

// Blocks until the message has been handled. On the pump's own thread it would wait for itself for
// ever.
LRESULT QtMessagePump::SendFromWorker(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Item item;
    item.hwnd = hwnd;
    item.message = message;
    item.wParam = wParam;
    item.lParam = lParam;
    item.sent = true;
    item.waiter = std::make_shared<Waiter>();
    // Taken before the item is moved away; the shared ownership keeps the waiter alive for both
    // threads.
    auto waiter = item.waiter;
    Enqueue(std::move(item));
    std::unique_lock lock(waiter->mutex);
    // The condition covers a message finished before the wait began as well as spurious wake-ups.
    waiter->done.wait(lock, [&] { return waiter->finished; });
    return waiter->result;
}

// The caller stays blocked until the task has run, so the task may refer to the caller's locals.
// The pump's own thread must not call it.
void QtMessagePump::RunBlocking(const std::function<void()>& task)
{
    Item item;
    item.task = task;
    item.waiter = std::make_shared<Waiter>();
    auto waiter = item.waiter;
    Enqueue(std::move(item));
    std::unique_lock lock(waiter->mutex);
    waiter->done.wait(lock, [&] { return waiter->finished; });
}

void QtMessagePump::PostTask(std::function<void()> task)
{
    Item item;
    item.task = std::move(task);
    Enqueue(std::move(item));
}

bool QtMessagePump::HasQueued()
{
    std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

bool QtMessagePump::DrainQueue()
{
    size_t budget;
    {
        std::lock_guard lock(m_mutex);
        // Cleared before any item is taken, so that whatever is queued from here on can schedule
        // its own drain.
        m_drainScheduled = false;
        // Only the number of items present now is served; a handler that keeps posting to its own
        // window cannot hold up the event loop.
        budget = m_queue.size();
    }
    bool any = false;
    // One item at a time: a handler may open a modal loop, which must keep serving the queue.
    while (budget-- > 0) {
        Item item;
        {
            std::lock_guard lock(m_mutex);
            // A nested loop inside a handler may already have emptied the queue.
            if (m_queue.empty()) {
                break;
            }
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Scheduled before the dispatch, so that a modal loop opened by the handler finds an event
        // for the remaining items.
        if (HasQueued()) {
            ScheduleDrain();
        }
        Dispatch(item);
        any = true;
    }
    return any;
}

void QtMessagePump::Dispatch(Item& item)
{
    LRESULT result = 0;
    if (item.task) {
        item.task();
    } else if (item.message == WM_QUIT) {
        QuitRequested(static_cast<int>(item.wParam));
    } else if (CWnd* wnd = WindowRouter::Lookup(item.hwnd)) {
        // A sent message goes straight to the window because its result is needed; a posted one
        // takes the queued route and has none.
        if (item.sent) {
            result = wnd->SendMessage(item.message, item.wParam, item.lParam);
        } else {
            MSG msg;
            msg.hwnd = item.hwnd;
            msg.message = item.message;
            msg.wParam = item.wParam;
            msg.lParam = item.lParam;
            WindowRouter::RouteQueued(msg);
        }
    }
    // A message for a window that is gone is dropped; a waiting sender gets 0.
    if (item.waiter) {
        std::lock_guard lock(item.waiter->mutex);
        item.waiter->result = result;
        item.waiter->finished = true;
        item.waiter->done.notify_all();
    }
}

void QtMessagePump::RequestPaint(HWND hwnd)
{
    // Repeated requests for one window collapse into one entry.
    m_dirty.insert(hwnd);
    if (m_paintScheduled) {
        return;
    }
    m_paintScheduled = true;
    // Paints come after the messages already queued, as on the desktop.
    QCoreApplication::postEvent(this, new QEvent(paintEvent), Qt::LowEventPriority);
}

bool QtMessagePump::PaintAll()
{
    m_paintScheduled = false;
    bool any = false;
    // Painting can mark more windows, so this goes on until none is left.
    while (!m_dirty.empty()) {
        std::vector<CWnd*> windows;
        for (HWND hwnd : m_dirty) {
            if (CWnd* wnd = WindowRouter::Lookup(hwnd)) {
                windows.push_back(wnd);
            }
        }
        // Emptied before painting, so that requests made meanwhile are kept for the next round.
        m_dirty.clear();
        // The windows beneath first (creation order stands in for z-order): a pop-up starts
        // from the pixels under it, which must not be those of a paint still waiting. Within
        // one window, parents first, so a child that starts from its parent's pixels sees them
        // painted.
        const auto order = [](CWnd* wnd) {
            // Pairs compare by top-level handle first and by depth second.
            return std::make_pair(wnd->GetTopLevelParent()->m_hWnd, WindowRouter::Depth(wnd));
        };
        std::stable_sort(windows.begin(), windows.end(),
                         [&](CWnd* a, CWnd* b) { return order(a) < order(b); });
        for (CWnd* wnd : windows) {
            if (WindowRouter::Lookup(wnd->m_hWnd) == wnd) {
                WindowRouter::PaintWindow(wnd);
            }
        }
        any = true;
    }
    return any;
}

void QtMessagePump::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    const UINT elapse = std::max(elapseMs, minimumTimerMs);
    // Setting an existing id restarts it with the new period. Hover entries are left out because
    // they carry id 0, which a normal timer may use too.
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && !t.hover; });
    Timer timer{hwnd, id, elapse, UiNowMs() + elapse, false};
    if (found != m_timers.end()) {
        *found = timer;
    } else {
        m_timers.push_back(timer);
    }
    ArmWakeTimer();
}

bool QtMessagePump::KillTimer(HWND hwnd, UINT_PTR id)
{
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && !t.hover; });
    if (found == m_timers.end()) {
        return false;
    }
    // The wake timer is left as it is: at worst it fires early, finds nothing due and is armed
    // again.
    m_timers.erase(found);
    return true;
}

// Removes the hover entry and the pending paint as well as the normal timers.
void QtMessagePump::KillTimers(HWND hwnd)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    m_dirty.erase(hwnd);
}

// Takes a point in time, not a delay, and keeps one hover per window; 0 only cancels.
void QtMessagePump::ScheduleHover(HWND hwnd, std::uint64_t due)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.hover; });
    if (due != 0) {
        m_timers.push_back(Timer{hwnd, 0, 0, due, true});
    }
    ArmWakeTimer();
}

bool QtMessagePump::FireDueTimers()
{
    const std::uint64_t now = UiNowMs();
    // Due entries are copied out first, because the calls below may change m_timers.
    std::vector<Timer> due;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        due.push_back(*it);
        // A hover fires once. A 100 ms timer due at 1000 but seen at 1350 is next due at 1450.
        if (it->hover) {
            it = m_timers.erase(it);
        } else {
            // Missed periods are not made up: one tick, then the next period from now.
            it->due = now + it->elapse;
            ++it;
        }
    }
    for (const Timer& timer : due) {
        if (timer.hover) {
            WindowRouter::HoverElapsed(timer.hwnd);
        } else {
            Post(timer.hwnd, WM_TIMER, timer.id, 0);
        }
    }
    return !due.empty();
}

bool QtMessagePump::NextTimerDue(std::uint64_t& due) const
{
    if (m_timers.empty()) {
        return false;
    }
    due = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
              return a.due < b.due;
          })->due;
    return true;
}

void QtMessagePump::ArmWakeTimer()
{
    std::uint64_t due = 0;
    if (!NextTimerDue(due)) {
        m_wake.stop();
        return;
    }
    const std::uint64_t now = UiNowMs();
    // Timers fire by the clock's time, also when it runs faster than real time.
    const std::uint64_t wait = UiRealWaitMs(due > now ? due - now : 0);
    // The cap keeps the value within int; a wake-up before the due time fires nothing and arms the
    // timer again.
    m_wake.start(static_cast<int>(std::min<std::uint64_t>(wait, 60000)));
}

void QtMessagePump::QuitRequested(int code)
{
    QCoreApplication::exit(code);
}

bool QtMessagePump::event(QEvent* event)
{
    if (event->type() == drainEvent) {
        DrainQueue();
        return true;
    }
    if (event->type() == paintEvent) {
        PaintAll();
        return true;
    }
    return QObject::event(event);
}
