#pragma once

// Private to platform/: conversions between the program's types and Qt's.

#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

QString ToQString(const CString& text);
QString ToQString(LPCTSTR text);
CString FromQString(const QString& text);
QRect ToQRect(const RECT& rect);
CRect FromQRect(const QRect& rect);
QColor ToQColor(COLORREF colour);
QColor ArgbToQColor(ARGB colour);
COLORREF FromQColor(const QColor& colour);

// The installed family that stands in for a face the program names.
QString MappedFontFamily(const QString& face);
// A font as the description asks: a positive height is the cell height, a negative one the
// character height, both in pixels.
QFont ToQFont(const LOGFONTW& logFont);
LOGFONTW DefaultLogFont();
