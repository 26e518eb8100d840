#pragma once

// Private to platform/: the arithmetic of blending premultiplied 32-bit pixels, rounded as Qt's
// own blending rounds, so that the fast paths draw what the general ones would.

#include <QRgb>

namespace PixelBlend {

// x * a / 255 for the four bytes of x at once.
inline quint32 ByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// The premultiplied source laid over the premultiplied destination.
inline quint32 SourceOver(quint32 source, quint32 destination)
{
    return source + ByteMul(destination, 255 - (source >> 24));
}

} // namespace PixelBlend
