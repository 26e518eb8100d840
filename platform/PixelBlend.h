#pragma once

// Private to platform/: the arithmetic of blending premultiplied 32-bit pixels, rounded as Qt's
// own blending rounds, so that the fast paths draw what the general ones would.

#include <QRgb>

#include <cstdint>
#include <emmintrin.h>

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

// x * a / 255 for each 16-bit lane, rounded as ByteMul rounds each byte.
inline __m128i LaneMul(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// SourceOver(ByteMul(source, firstShare), first pixel) and the same for the second share and
// pixel, the pixels in the low and high halves of `pixels`, with the same results. No byte of a
// blend exceeds 255 (the source is premultiplied), so no lane carries into the next.
inline std::uint64_t SourceOverTwo(quint32 source, quint32 firstShare, quint32 secondShare,
                                   std::uint64_t pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source)), zero);
    const __m128i shares = _mm_setr_epi16(static_cast<short>(firstShare), static_cast<short>(firstShare),
                                          static_cast<short>(firstShare), static_cast<short>(firstShare),
                                          static_cast<short>(secondShare), static_cast<short>(secondShare),
                                          static_cast<short>(secondShare), static_cast<short>(secondShare));
    const __m128i shared = LaneMul(colour, shares);
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(shared, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pixels)), zero);
    const __m128i blended = _mm_add_epi16(shared, LaneMul(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(blended, blended)));
}

} // namespace PixelBlend
