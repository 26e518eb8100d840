/*
 * Supplies the value types that brushes, pens, images and Graphics exchange: colours, points,
 * rectangles, modes and status codes. Colours are kept as one packed number and taken apart on
 * request. The enumerations carry explicit values, and the drawing code groups several of them, so
 * two different modes may draw alike.
 */
#pragma once

// Value types and enumerations of the anti-aliased drawing calls (the GDI+ shape the program's
// painting code uses). Colours are ARGB (0xAARRGGBB).

#include "platform/Colors.h"
#include "platform/WinTypes.h"

#include <cstdint>

namespace Gdiplus {

// Holds whole numbers exactly only up to 16,777,216.
typedef float REAL;
typedef ULONG PROPID;

// Calls report failure through these values; Ok is zero, so a plain truth test on a status means
// failure.
enum Status
{
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    NotImplemented = 6,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};

// Graphics smooths edges for AntiAlias and HighQuality and draws hard edges for the other modes.
enum SmoothingMode
{
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

// NearestNeighbor and LowQuality scale images with hard pixel edges; the other modes scale
// smoothly.
enum InterpolationMode
{
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

// Half and HighQuality put pixel centres at .5 coordinates; with the other modes whole coordinates
// are the centres.
enum PixelOffsetMode
{
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

enum FlushIntention
{
    FlushIntentionFlush = 0,
    FlushIntentionSync = 1,
};

// For gradients, Tile repeats, Clamp holds the end colours, and the three flip modes all mirror.
enum WrapMode
{
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum DashStyle
{
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum LineJoin
{
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
};

enum LineCap
{
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
};

enum Unit
{
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
};

enum FillMode
{
    FillModeAlternate = 0,
    FillModeWinding = 1,
};

enum LinearGradientMode
{
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

typedef int PixelFormat;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

class Color
{
public:
    Color() = default;
    // Three arguments give an opaque colour: Color(255, 0, 0) is 0xFFFF0000. The :: is needed
    // because the static member of the same name would otherwise be found first.
    Color(BYTE r, BYTE g, BYTE b) : m_argb(::MakeARGB(255, r, g, b)) {}
    // Alpha comes first, so adding opacity to a three-argument colour means a new first argument,
    // not a last one.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(::MakeARGB(a, r, g, b)) {}
    // Not explicit, so a packed ARGB number can be passed wherever a Color is expected.
    Color(ARGB argb) : m_argb(argb) {}
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    BYTE GetA() const { return ArgbAlpha(m_argb); }
    BYTE GetR() const { return ArgbRed(m_argb); }
    BYTE GetG() const { return ArgbGreen(m_argb); }
    BYTE GetB() const { return ArgbBlue(m_argb); }
    COLORREF ToCOLORREF() const { return ArgbToColorRef(m_argb); }
    void SetFromCOLORREF(COLORREF rgb) { m_argb = ColorRefToArgb(rgb); }
    // Without the :: this would call itself without end.
    static Color MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) { return Color(::MakeARGB(a, r, g, b)); }

private:
    // A default colour is opaque black, not transparent.
    ARGB m_argb = 0xFF000000;
};

struct Point
{
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

struct PointF
{
    REAL X = 0;
    REAL Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct SizeF
{
    REAL Width = 0;
    REAL Height = 0;
};

// Stores a size, unlike RECT, which stores the far edges: Rect(10, 20, 30, 40) reaches x = 40 and
// y = 60.
struct Rect
{
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct RectF
{
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

// Frame dimensions of multi-frame images; only the time dimension (animation) is known.
struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    BYTE Data4[8] = {};
    // Compares every member, the Data4 array included; the image methods use it to recognise the
    // time dimension.
    friend bool operator==(const GUID&, const GUID&) = default;
};
extern const GUID FrameDimensionTime;

// Image properties: the program reads the frame delays of animated images.
constexpr PROPID PropertyTagFrameDelay = 0x5100;
constexpr WORD PropertyTagTypeLong = 4;

struct PropertyItem
{
    PROPID id = 0;
    ULONG length = 0;
    WORD type = 0;
    // Does not own what it points to; Image::GetPropertyItem aims it at the space just after the
    // item.
    void* value = nullptr;
};

struct GdiplusStartupInput
{
    UINT GdiplusVersion = 1;
};

// Nothing to start on this platform; kept so start-up code reads as specified.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus
