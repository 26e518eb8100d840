#pragma once

// Private to platform/: what a device context and a bitmap hold on the Qt side.

#include <QImage>

class CDC;
class CWnd;

struct BitmapData
{
    QImage image;
};

// The handle of a device context: the image it draws into.
struct HDC__
{
    CDC* owner = nullptr;
    QImage* target = nullptr;
    CWnd* window = nullptr;
    // The screen context's own copy of what the screen shows.
    QImage owned;
};
