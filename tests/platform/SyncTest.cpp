/*
 * Checks events, threads, critical sections and interlocked operations by running real threads
 * against them. Where a test needs the thread object afterwards, it starts the thread suspended,
 * clears m_bAutoDelete, and only then resumes it, so that the settings are in place before the
 * thread's code runs. Results come back through atomics, events and exit codes.
 */
#include "platform/CCriticalSection.h"
#include "platform/CEvent.h"
#include "platform/CSingleLock.h"
#include "platform/CWinThread.h"
#include "platform/SyncFunctions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet)
{
    CEvent gate(FALSE, TRUE);
    std::atomic<int> through{0};
    // Adds what Lock returns rather than a plain 1, so a failed wait leaves the sum below 2.
    std::thread a([&] { through += gate.Lock(); });
    std::thread b([&] { through += gate.Lock(); });
    // A thread may reach Lock before or after this call; the event stays set until ResetEvent, so
    // both get through either way.
    gate.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(through, 2);
    EXPECT_EQ(WaitForSingleObject(gate.m_hObject, 0), WAIT_OBJECT_0);
    gate.ResetEvent();
    EXPECT_EQ(WaitForSingleObject(gate.m_hObject, 10), WAIT_TIMEOUT);
}

TEST(Event, AutoResetLetsOneWaiterThroughPerSignal)
{
    // The shape of the store lock: wait to take, SetEvent to give back.
    HANDLE lock = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(lock, nullptr);
    // The event was created signalled, so this wait succeeds and uses the signal up; the next one
    // finds none and times out.
    EXPECT_EQ(WaitForSingleObject(lock, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(lock, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(lock));
    EXPECT_EQ(WaitForSingleObject(lock, 0), WAIT_OBJECT_0);

    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    // The last wait above took the signal. Without giving it back, the workers would all block for
    // good.
    SetEvent(lock);
    auto worker = [&] {
        for (int i = 0; i < 200; ++i) {
            WaitForSingleObject(lock, INFINITE);
            // If two workers were ever let in together, ++inside could reach 2 and most would keep
            // it. The separate load and store rely on the event admitting one worker at a time.
            most = std::max(most.load(), ++inside);
            --inside;
            SetEvent(lock);
        }
    };
    std::thread a(worker), b(worker), c(worker);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(CloseHandle(lock));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

namespace {

// Adds 1000 to the atomic that param points to. The 7 is told apart from both a zero exit code and
// STILL_ACTIVE.
UINT addUp(LPVOID param)
{
    auto* value = static_cast<std::atomic<int>*>(param);
    for (int i = 0; i < 1000; ++i) {
        ++*value;
    }
    return 7;
}

// Gives each stage its own result, so the exit code shows the path taken: 40 + 2 = 42 from Run, or
// -1 from ExitInstance when InitInstance returns FALSE.
class CountingThread : public CWinThread
{
public:
    BOOL InitInstance() override { return m_init; }
    int Run() override { return 40 + m_value; }
    int ExitInstance() override { return -1; }
    BOOL m_init = TRUE;
    int m_value = 2;
};

} // namespace

TEST(WinThread, SuspendedThreadRunsOnResumeAndCanBeJoined)
{
    std::atomic<int> value{0};
    CWinThread* thread = AfxBeginThread(addUp, &value, THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Must be cleared before the thread resumes: an auto-deleting object could be gone before the
    // handle, the exit code and the delete below use it.
    thread->m_bAutoDelete = FALSE;
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(value, 0);
    // Returns the suspend count from before the call; 1 means that this call set the thread going.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(value, 1000);
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 7u);
    delete thread;
}

TEST(WinThread, ClassShapedThreadsRunInitThenRun)
{
    struct Case
    {
        BOOL init;
        DWORD exitCode;
    };
    for (const Case& c : {Case{TRUE, 42u}, Case{FALSE, static_cast<DWORD>(-1)}}) {
        auto* thread = AfxBeginThread<CountingThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(thread, nullptr);
        thread->m_bAutoDelete = FALSE;
        // Written while the thread is still suspended, so InitInstance is sure to see it.
        thread->m_init = c.init;
        thread->ResumeThread();
        EXPECT_TRUE(thread->Join());
        DWORD code = 0;
        GetExitCodeThread(thread->m_hThread, &code);
        EXPECT_EQ(code, c.exitCode);
        delete thread;
    }
}

TEST(WinThread, AutoDeleteThreadCleansUpAfterItself)
{
    // Sanitizers report a leak or a use after free if the object is mishandled.
    CEvent done;
    struct Payload
    {
        CEvent* done;
    } payload{&done};
    AfxBeginThread(
        [](LPVOID param) -> UINT {
            static_cast<Payload*>(param)->done->SetEvent();
            return 0;
        },
        &payload);
    // The thread holds pointers to objects on this stack, so the test has to wait for its signal
    // before returning. The limit turns a lost signal into a failure instead of a hang.
    EXPECT_TRUE(done.Lock(10000));
}

TEST(WinThread, DeletingWaitsForARunningThread)
{
    CEvent release;
    std::atomic<bool> finished{false};
    struct Payload
    {
        CEvent* release;
        std::atomic<bool>* finished;
    } payload{&release, &finished};
    CWinThread* thread = AfxBeginThread(
        [](LPVOID param) -> UINT {
            auto* p = static_cast<Payload*>(param);
            p->release->Lock();
            *p->finished = true;
            return 0;
        },
        &payload, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    // The thread is still blocked on release, so a join of 20 ms has to time out.
    EXPECT_FALSE(thread->Join(20));
    // Signalled from another thread because the delete below blocks this one until the thread
    // function ends. A delete that returned early could find finished still false.
    std::thread releaser([&] { release.SetEvent(); });
    delete thread;
    EXPECT_TRUE(finished);
    releaser.join();
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection section;
    CSingleLock outer(&section, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    EXPECT_TRUE(section.Lock(0)); // same thread enters again
    section.Unlock();
    // Starts as neither TRUE nor FALSE, so the first check also shows that the thread stored a
    // result.
    std::atomic<BOOL> other{-1};
    std::thread([&] { other = section.Lock(0); }).join();
    EXPECT_EQ(other, FALSE);
    outer.Unlock();
    std::thread([&] {
        other = section.Lock(0);
        section.Unlock();
    }).join();
    EXPECT_EQ(other, TRUE);

    CRITICAL_SECTION plain;
    InitializeCriticalSection(&plain);
    EnterCriticalSection(&plain);
    EXPECT_TRUE(TryEnterCriticalSection(&plain));
    LeaveCriticalSection(&plain);
    LeaveCriticalSection(&plain);
    DeleteCriticalSection(&plain);

    volatile LONG counter = 5;
    EXPECT_EQ(InterlockedIncrement(&counter), 6);
    // Stores 9 only if the counter equals the last argument, and returns the old value either way.
    // At 6, comparing with 5 changes nothing; comparing with 6 stores 9.
    EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 5), 6);
    EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 6), 6);
    EXPECT_EQ(counter, 9);
}
