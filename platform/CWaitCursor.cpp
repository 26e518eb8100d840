#include "platform/CWaitCursor.h"

#include "platform/UiTestKit.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor()
{
    // The toolkit hands the cursor to the display at once, so it shows although no event is
    // served until the step ends.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    UiTestKit::WaitCursorChanged();
}

CWaitCursor::~CWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
    UiTestKit::WaitCursorChanged();
}
