#pragma once

// Private to platform/: a few off-screen images kept for reuse. Full-screen images come and go
// with every paint of a pop-up; a fresh one costs the allocation and a page fault for each of
// its thousands of pages before a pixel is drawn. Any thread may call; a mutex guards the pool.

#include <QImage>
#include <QSize>

class ImagePool
{
public:
    // An image of this size and format whose pixels are undefined: the caller sets every one.
    static QImage Take(QSize size, QImage::Format format);
    // Keeps the pixels of an image nobody else shares for a later Take; leaves `image` null.
    static void Give(QImage& image);
};
