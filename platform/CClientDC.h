#pragma once

// A context on a window's client area outside WM_PAINT. It reads what the window currently
// shows; for a child that has not painted yet, that is its parent's pixels beneath it. With no
// window it is the screen (read-only in effect): the program's windows as they show now, minus
// the one being painted, in screen coordinates.

#include "platform/CDC.h"

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    CWnd* m_pWnd;
};
