/*
 * Breaks a text into display lines for a rectangle and a set of DT_ flags, then measures or paints
 * them. The constructor does all the shaping and leaves the result in m_lines and m_lineHeight;
 * the public const methods only read these, so sizes and drawing agree. Measuring goes through
 * Advance and painting through DrawRun, which walk the text by the same character steps and switch
 * to the same larger font for wide characters. A change to one of the two needs the same change in
 * the other.
 */
#include "platform/TextLayout.h"

#include "platform/GdiDefs.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Without DT_NOPREFIX "&x" marks a mnemonic (shown without the ampersand) and "&&" is one "&".
QString StripPrefixes(const QString& text)
{
    // "&File" gives "File" and "a&&b" gives "a&b". Stepping over the marker appends the next
    // character unexamined, so the second '&' of a pair is kept and not read as a new marker. A
    // lone '&' at the end is dropped.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == u'&') {
            continue;
        }
        result.append(text[i]);
    }
    return result;
}

// Looks at one UTF-16 unit. Surrogates lie above this bound, so a character stored as a pair
// counts as wide as well.
bool IsWide(QChar ch)
{
    return ch.unicode() >= 0x2E80;
}

// The length of the character at i: two for a surrogate pair.
qsizetype CharacterLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

bool NeedsLargerFont(const QFont& font)
{
    // pixelSize() is -1 for a font sized in points, so such a font is never enlarged.
    return font.pixelSize() > 0 && font.pixelSize() < TextLayout::kSmallestWidePixelSize;
}

QFont LargerFont(const QFont& font)
{
    QFont larger(font);
    larger.setPixelSize(TextLayout::kSmallestWidePixelSize);
    return larger;
}

bool HasWide(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsWide);
}

} // namespace

TextLayout::tagLineMetrics TextLayout::LineMetrics(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    if (!NeedsLargerFont(font) || !HasWide(text)) {
        return {metrics.ascent(), metrics.height()};
    }
    const QFontMetrics wide(LargerFont(font));
    // Ascent and descent are maximised separately because both fonts share one baseline: 8 and 2
    // against 11 and 3 give an ascent of 11 and a height of 14.
    const int ascent = std::max(metrics.ascent(), wide.ascent());
    const int descent = std::max(metrics.descent(), wide.descent());
    return {ascent, std::max(metrics.height(), ascent + descent)};
}

int TextLayout::Advance(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const QFontMetrics wide(LargerFont(font));
    const bool larger = NeedsLargerFont(font);
    int width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        const QString character = text.mid(i, length);
        // Measuring each character alone leaves out kerning, and a surrogate pair is measured as
        // one character.
        width += (larger && IsWide(character[0]) ? wide : metrics).horizontalAdvance(character);
        i += length;
    }
    return width;
}

void TextLayout::DrawRun(QPainter& painter, QPoint baselineStart, const QString& text)
{
    // The font comes from the painter, so callers set it first. It is switched between characters
    // only when the text mixes sizes, and is put back at the end.
    const QFont font = painter.font();
    const QFontMetrics metrics(font);
    const bool larger = NeedsLargerFont(font) && HasWide(text);
    const QFont wideFont = larger ? LargerFont(font) : font;
    const QFontMetrics wide(wideFont);
    int x = baselineStart.x();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        const QString character = text.mid(i, length);
        const bool isWide = larger && IsWide(character[0]);
        if (larger) {
            painter.setFont(isWide ? wideFont : font);
        }
        painter.drawText(QPoint(x, baselineStart.y()), character);
        x += (isWide ? wide : metrics).horizontalAdvance(character);
        i += length;
    }
    if (larger) {
        painter.setFont(font);
    }
}

TextLayout::TextLayout(const QString& text, const QFont& font, QRect rect, unsigned flags)
    : m_font(font), m_rect(rect), m_flags(flags)
{
    // Taken from the whole text before it is split, so one wide character in a small font makes
    // every line taller and the spacing stays even.
    m_lineHeight = LineMetrics(font, text).height;
    // Done before wrapping and eliding, so hidden ampersands take up no width.
    QString shown = (flags & DT_NOPREFIX) ? text : StripPrefixes(text);
    if (flags & DT_EXPANDTABS) {
        shown.replace(u'\t', QString(8, u' '));
    }
    if (flags & DT_SINGLELINE) {
        shown.remove(u'\r');
        shown.replace(u'\n', u' ');
        m_lines << shown;
    } else {
        // Removing '\r' first makes "\r\n" count as one break. An empty text still yields one
        // empty line, so the height is never zero lines.
        shown.remove(u'\r');
        for (const QString& paragraph : shown.split(u'\n')) {
            m_lines << ((flags & DT_WORDBREAK) ? Wrap(paragraph) : QStringList{paragraph});
        }
    }
    if ((flags & DT_EDITCONTROL) && !(flags & DT_CALCRECT) && !(flags & DT_SINGLELINE)) {
        // An edit control does not show a partly visible last line.
        const int fit = std::max(1, rect.height() / std::max(1, m_lineHeight));
        // A height of 50 with lines of 16 keeps 3. The inner maximum avoids dividing by zero and
        // the outer one keeps at least one line; with DT_CALCRECT nothing is removed, as the full
        // height is being asked for.
        while (m_lines.size() > fit) {
            m_lines.removeLast();
        }
    }
    // Comes after wrapping, so each line is shortened on its own.
    if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (QString& line : m_lines) {
            line = Elide(line);
        }
    }
}

int TextLayout::Width(const QString& text) const
{
    return Advance(m_font, text);
}

QStringList TextLayout::Wrap(const QString& paragraph) const
{
    const int width = m_rect.width();
    const bool wideBreaks = !(m_flags & DT_NOFULLWIDTHCHARBREAK);
    // Without DT_EDITCONTROL a word wider than the rectangle is not cut; it gets a line to itself
    // and runs over the edge.
    const bool breakLongWords = (m_flags & DT_EDITCONTROL) != 0;
    // Pieces that may end a line: a word with the spaces after it, or one wide character.
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const QChar ch = paragraph[i];
        // A wide character may start a line even without a space before it: "ab" followed by two
        // wide characters makes three pieces.
        if (wideBreaks && IsWide(ch) && !piece.isEmpty() && !piece.back().isSpace()) {
            pieces << piece;
            piece.clear();
        }
        piece.append(ch);
        const bool nextStartsPiece = i + 1 < paragraph.size() && !paragraph[i + 1].isSpace() &&
                                     (ch.isSpace() || (wideBreaks && IsWide(ch)));
        if (nextStartsPiece) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) {
        pieces << piece;
    }

    QStringList lines;
    QString line;
    for (QString next : pieces) {
        // The new piece is measured without its trailing spaces, so a space that would hang over
        // the edge does not force a break.
        if (!line.isEmpty() && Width(line + next.trimmed()) > width) {
            lines << line.trimmed();
            line.clear();
        }
        if (line.isEmpty() && breakLongWords) {
            while (next.size() > 1 && Width(next.trimmed()) > width) {
                // Starting at one character guarantees progress even when the rectangle is
                // narrower than that. With 10-pixel characters and a width of 35, "abcdefgh" gives
                // the lines "abc" and "def", and "gh" starts the next line, where more pieces can
                // follow.
                qsizetype fit = 1;
                while (fit < next.size() && Width(next.left(fit + 1)) <= width) {
                    ++fit;
                }
                lines << next.left(fit);
                next = next.mid(fit);
            }
        }
        line += next;
    }
    // Added even when empty, so a blank paragraph keeps its line.
    lines << line.trimmed();
    return lines;
}

QString TextLayout::Elide(const QString& line) const
{
    const int width = m_rect.width();
    if (Width(line) <= width) {
        return line;
    }
    const QString dots = QStringLiteral("...");
    if (m_flags & DT_PATH_ELLIPSIS) {
        return ElideMiddle(line, dots);
    }
    qsizetype keep = line.size();
    // With 10-pixel letters, dots 12 wide in total and a width of 45, "abcdef" is cut to "abc...".
    // If not even one character fits, the dots remain alone.
    while (keep > 0 && Width(line.left(keep) + dots) > width) {
        --keep;
    }
    // Avoids leaving half of a surrogate pair before the dots.
    if (keep > 0 && line[keep - 1].isHighSurrogate()) {
        --keep;
    }
    return line.left(keep) + dots;
}

// Shortened in the middle: the start and the end stay, the end taking the odd character, since
// the end is what tells names made from one pattern (dates, numbers) apart.
QString TextLayout::ElideMiddle(const QString& line, const QString& dots) const
{
    const int width = m_rect.width();
    qsizetype head = 0;
    qsizetype tail = 0;
    auto fits = [&](qsizetype h, qsizetype t) { return Width(line.left(h) + dots + line.right(t)) <= width; };
    // Grows the tail and the head in turn, tail first, and stops at the first step that does not
    // fit. With 10-pixel letters, dots 12 wide and a width of 65, "abcdefgh" has room for five
    // letters and becomes "ab...fgh". Surrogate pairs are added whole.
    for (bool takeTail = true; head + tail < line.size(); takeTail = !takeTail) {
        qsizetype h = head;
        qsizetype t = tail;
        if (takeTail) {
            t += line[line.size() - t - 1].isLowSurrogate() && line.size() - t - 2 >= head ? 2 : 1;
        } else {
            h += line[h].isHighSurrogate() && h + 2 <= line.size() - tail ? 2 : 1;
        }
        if (h + t > line.size() || !fits(h, t)) {
            break;
        }
        head = h;
        tail = t;
    }
    return line.left(head) + dots + line.right(tail);
}

QSize TextLayout::Extent() const
{
    int widest = 0;
    for (const QString& line : m_lines) {
        widest = std::max(widest, Width(line));
    }
    return QSize(widest, m_lineHeight * static_cast<int>(m_lines.size()));
}

int TextLayout::FirstLineTop() const
{
    // Vertical placement applies to single lines only, as on the desktop.
    if (m_flags & DT_SINGLELINE) {
        if (m_flags & DT_VCENTER) {
            // A line of 16 in a rectangle 40 high starts 12 below the top. A line taller than the
            // rectangle starts above it, and DT_VCENTER wins if DT_BOTTOM is set too.
            return m_rect.top() + (m_rect.height() - m_lineHeight) / 2;
        }
        if (m_flags & DT_BOTTOM) {
            return m_rect.top() + m_rect.height() - m_lineHeight;
        }
    }
    return m_rect.top();
}

int TextLayout::ReturnedHeight() const
{
    const int height = m_lineHeight * static_cast<int>(m_lines.size());
    if ((m_flags & DT_SINGLELINE) && (m_flags & (DT_VCENTER | DT_BOTTOM))) {
        // Measured from the top of the rectangle to the bottom of the text: in that example 12 +
        // 16 = 28, and with DT_BOTTOM the full 40.
        return FirstLineTop() - m_rect.top() + height;
    }
    return height;
}

// Changes the painter's clip, font and pen and does not restore them, so a caller that needs the
// old state must save it.
void TextLayout::Draw(QPainter& painter, const QColor& textColour, const QColor& background) const
{
    if (!(m_flags & DT_NOCLIP)) {
        painter.setClipRect(m_rect);
    }
    painter.setFont(m_font);
    painter.setPen(textColour);
    // Taken from all lines together, so they share one ascent to match the common line height.
    const int ascent = LineMetrics(m_font, m_lines.join(QString())).ascent;
    int top = FirstLineTop();
    for (const QString& line : m_lines) {
        const int width = Width(line);
        int left = m_rect.left();
        if (m_flags & DT_CENTER) {
            left += (m_rect.width() - width) / 2;
        } else if (m_flags & DT_RIGHT) {
            // Uses left plus width because QRect::right() is one pixel less.
            left = m_rect.left() + m_rect.width() - width;
        }
        // An invalid colour means no background. Otherwise only the area behind the text is
        // filled, not the whole rectangle.
        if (background.isValid()) {
            painter.fillRect(QRect(left, top, width, m_lineHeight), background);
        }
        DrawRun(painter, QPoint(left, top + ascent), line);
        top += m_lineHeight;
    }
}
