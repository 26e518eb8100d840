/*
 * Converts text, rectangles, colours and fonts between the program's types and Qt's. The first
 * three are direct and keep no state. A font takes a longer path: ToQFont swaps the requested face
 * through MappedFontFamily, works out a pixel size and caches the result. The chosen families and
 * the cache last for the life of the process and the cache has no lock, so font calls belong on
 * one thread.
 */
#include "platform/QtBridge.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cstring>
#include <map>

QString ToQString(const CString& text)
{
    // Passing the length keeps any NUL inside the string, where the pointer form below stops at
    // the first one.
    const auto view = text.View();
    return QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size()));
}

QString ToQString(LPCTSTR text)
{
    return text ? QString::fromUtf16(text) : QString();
}

CString FromQString(const QString& text)
{
    return CString(text.toStdU16String());
}

QRect ToQRect(const RECT& rect)
{
    // QRect wants a size: left 10 and right 30 give width 20.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

CRect FromQRect(const QRect& rect)
{
    // Adds the width because QRect::right() is one less than the exclusive edge a RECT holds.
    return CRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QColor ArgbToQColor(ARGB colour)
{
    return QColor(ArgbRed(colour), ArgbGreen(colour), ArgbBlue(colour), ArgbAlpha(colour));
}

COLORREF FromQColor(const QColor& colour)
{
    // Alpha is dropped, since a COLORREF has no place for it.
    return RGB(colour.red(), colour.green(), colour.blue());
}

namespace {

// The list runs from most to least wanted and must not be empty, because its last entry is
// returned even when it is not installed.
QString FirstInstalled(const QStringList& families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return families.back();
}

} // namespace

QString MappedFontFamily(const QString& face)
{
    static const QStringList cjkFaces{u"微软雅黑"_qs,        u"黑体"_qs,   u"宋体"_qs,   u"新宋体"_qs,
                                      u"Microsoft YaHei"_qs, u"SimHei"_qs, u"SimSun"_qs, u"NSimSun"_qs};
    static const QStringList latinFaces{u"Arial"_qs,  u"MS Shell Dlg"_qs, u"MS Shell Dlg 2"_qs,
                                        u"Tahoma"_qs, u"Segoe UI"_qs,     u"Microsoft Sans Serif"_qs,
                                        u"Verdana"_qs};
    // Chosen once, at the first call, so that call must come after the Qt application object
    // exists.
    static const QString cjk =
        FirstInstalled({u"Noto Sans CJK SC"_qs, u"WenQuanYi Zen Hei"_qs, u"WenQuanYi Micro Hei"_qs,
                        u"Droid Sans Fallback"_qs, u"Sans"_qs});
    static const QString latin = FirstInstalled({u"Liberation Sans"_qs, u"DejaVu Sans"_qs, u"Sans"_qs});
    if (face.isEmpty() || latinFaces.contains(face, Qt::CaseInsensitive)) {
        return latin;
    }
    if (cjkFaces.contains(face, Qt::CaseInsensitive)) {
        return cjk;
    }
    return face;
}

QFont ToQFont(const LOGFONTW& logFont)
{
    static std::map<std::string, QFont> cache;
    // The key is the raw bytes of the whole structure, so characters left behind the face name's
    // terminator also count; they can only cost an extra entry.
    std::string key(reinterpret_cast<const char*>(&logFont), sizeof(LOGFONTW));
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }

    const QString face = QString::fromUtf16(
        logFont.lfFaceName, static_cast<qsizetype>(std::char_traits<char16_t>::length(logFont.lfFaceName)));
    QFont font(MappedFontFamily(face));
    font.setStyleStrategy(logFont.lfQuality == 3 ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setWeight(static_cast<QFont::Weight>(
        logFont.lfWeight <= 0 ? 400 : std::clamp<int>(logFont.lfWeight, 100, 900)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    int height = logFont.lfHeight == 0 ? 16 : logFont.lfHeight;
    if (height < 0) {
        font.setPixelSize(-height);
    } else {
        // A cell height: scale the em so ascent plus descent comes to the height asked for.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height) {
            // Asked for 20, a font whose cell measures 25 gets 20 * 20 / 25 = 16 pixels. The lower
            // bound of 1 matters because Qt refuses a pixel size of 0.
            font.setPixelSize(std::max(1, height * height / cell));
        }
    }
    cache.emplace(std::move(key), font);
    return font;
}

LOGFONTW DefaultLogFont()
{
    LOGFONTW logFont;
    logFont.lfHeight = -11;
    logFont.lfWeight = FW_NORMAL;
    const char16_t face[] = u"MS Shell Dlg";
    // The copied size includes the terminator.
    std::memcpy(logFont.lfFaceName, face, sizeof(face));
    return logFont;
}
