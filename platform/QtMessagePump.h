#pragma once

// Private to platform/: the user-interface thread's message queue. Posted messages, tasks from
// other threads, window timers and pending paints are all served from here, inside whatever Qt
// event loop is running (the main loop or a modal one).

#include "platform/WinTypes.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CWnd;

class QtMessagePump : public QObject
{
    Q_OBJECT
public:
    static QtMessagePump& Instance();
    static bool Exists();

    // Thread-safe.
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendFromWorker(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunBlocking(const std::function<void()>& task);
    void PostTask(std::function<void()> task);

    // User-interface thread only.
    void RequestPaint(HWND hwnd);
    bool PaintPending() const { return !m_dirty.empty(); }
    bool PaintAll();
    bool DrainQueue();
    bool HasQueued();
    void SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimers(HWND hwnd);
    bool FireDueTimers();
    bool NextTimerDue(std::uint64_t& due) const;
    void ArmWakeTimer();
    void ScheduleHover(HWND hwnd, std::uint64_t due);
    void QuitRequested(int code);

protected:
    bool event(QEvent* event) override;

private:
    QtMessagePump();
    struct Waiter
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        LRESULT result = 0;
    };
    struct Item
    {
        HWND hwnd = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        std::function<void()> task;
        std::shared_ptr<Waiter> waiter;
        bool sent = false;
    };
    struct Timer
    {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT elapse = 0;
        std::uint64_t due = 0;
        bool hover = false;
    };
    void Enqueue(Item item);
    void ScheduleDrain();
    void Dispatch(Item& item);

    std::mutex m_mutex;
    std::deque<Item> m_queue;
    bool m_drainScheduled = false;
    std::set<HWND> m_dirty;
    bool m_paintScheduled = false;
    std::vector<Timer> m_timers;
    QTimer m_wake;
};
