#include "platform/UiLoop.h"

#include "platform/QtMessagePump.h"

#include <QApplication>
#include <QThread>

namespace {

int argc = 1;
char programName[] = "amplora";
char* argv[] = {programName, nullptr};

} // namespace

// The font and message-bus libraries keep a few allocations for the life of the process; the
// leak checker of the test build is told so here, where every program with windows links.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\n";
}

void UiInitialize()
{
    if (!QCoreApplication::instance()) {
        // Kept for the life of the process: windows may outlive any scope that could own it.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        QApplication::setQuitOnLastWindowClosed(false);
    }
    QtMessagePump::Instance();
}

bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int RunMessageLoop()
{
    UiInitialize();
    return QCoreApplication::exec();
}

void PostQuitMessage(int nExitCode)
{
    if (IsUiThread()) {
        QCoreApplication::exit(nExitCode);
        return;
    }
    QtMessagePump::Instance().PostTask([nExitCode] { QCoreApplication::exit(nExitCode); });
}

void RunOnUiThread(const std::function<void()>& task)
{
    if (IsUiThread() || !QtMessagePump::Exists()) {
        task();
        return;
    }
    QtMessagePump::Instance().RunBlocking(task);
}

bool PostToUiThread(std::function<void()> task)
{
    if (!QtMessagePump::Exists()) {
        return false;
    }
    QtMessagePump::Instance().PostTask(std::move(task));
    return true;
}

void PumpWaitingMessages()
{
    if (!IsUiThread()) {
        return;
    }
    auto& pump = QtMessagePump::Instance();
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool any = pump.DrainQueue();
        any = pump.FireDueTimers() || any;
        any = pump.DrainQueue() || any;
        any = pump.PaintAll() || any;
        if (!any && !pump.HasQueued()) {
            break;
        }
    }
}
