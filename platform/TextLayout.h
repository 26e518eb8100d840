#pragma once

// Private to platform/: lays out DrawText's text the way the desktop does for the flags the
// program passes: single line or word-wrapped, aligned, cut with an ellipsis, measured.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

class TextLayout
{
public:
    TextLayout(const QString& text, const QFont& font, QRect rect, unsigned flags);
    QSize Extent() const;
    int ReturnedHeight() const;
    void Draw(QPainter& painter, const QColor& textColour, const QColor& background) const;
    const QStringList& Lines() const { return m_lines; }

    // Text is measured and drawn character by character at whole-pixel advances, without
    // kerning, as the desktop's text functions do: the width of a text is always the sum of
    // the widths of its characters, so per-character layouts (the edit's caret and selection)
    // match what is drawn.
    static int Advance(const QFont& font, const QString& text);
    static void DrawRun(QPainter& painter, QPoint baselineStart, const QString& text);

    // Chinese, Japanese and Korean characters are never drawn smaller than this many pixels (em):
    // below it their strokes run together. Latin characters keep the size asked for, so a small
    // screen's scaled fonts stay small only where they can.
    static constexpr int kSmallestWidePixelSize = 12;
    // Ascent and height of a line of text; a line with wide characters in a small font makes
    // room for them.
    struct tagLineMetrics
    {
        int ascent;
        int height;
    };
    static tagLineMetrics LineMetrics(const QFont& font, const QString& text);

private:
    QStringList Wrap(const QString& paragraph) const;
    QString Elide(const QString& line) const;
    QString ElideMiddle(const QString& line, const QString& dots) const;
    int Width(const QString& text) const;
    int FirstLineTop() const;

    QFont m_font;
    QRect m_rect;
    unsigned m_flags;
    int m_lineHeight = 0;
    QStringList m_lines;
};
