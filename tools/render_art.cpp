// Build-time tool: renders the SVG sources listed in art/images.tsv into the program's
// BkPic folder as PNG strips (frames side by side) and the animated loading GIF.
// Usage: render_art <images.tsv> <svg folder> <output folder>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct ImageEntry
{
    // File name inside the output folder; an ending of .gif selects the animation, any other name
    // gives a PNG.
    QString output;
    // SVG name without folder or extension; renderEntry adds both.
    QString source;
    int frames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
};

// Fields after the fifth are ignored. toInt gives 0 for text that is not a number, so the final
// test for positive values refuses such a line as well as zero and negative sizes.
bool parseLine(const QString& line, ImageEntry& entry)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 5) {
        return false;
    }
    entry.output = fields[0];
    entry.source = fields[1];
    entry.frames = fields[2].toInt();
    entry.frameWidth = fields[3].toInt();
    entry.frameHeight = fields[4].toInt();
    return entry.frames > 0 && entry.frameWidth > 0 && entry.frameHeight > 0;
}

QImage renderSvg(QSvgRenderer& renderer, int width, int height, double turnDegrees = 0)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (turnDegrees != 0) {
        // Moves the origin to the centre, turns, and moves back, so that the picture spins around
        // its middle instead of its top left corner.
        painter.translate(width / 2.0, height / 2.0);
        painter.rotate(turnDegrees);
        painter.translate(-width / 2.0, -height / 2.0);
    }
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

// GIF writing: the palette is the most frequent colours of all frames (after blending
// half-transparent pixels over the light start page), plus one transparent index.
constexpr int kTransparentIndex = 255;
constexpr QRgb kPageColour = 0xFFEEF7F8;

// The frames are premultiplied, so the colour is first divided by its alpha and then mixed with
// the page. Black at alpha 128 over the page's red of 238 gives (0 * 128 + 238 * 127) / 255 = 118.
QRgb blendedOverPage(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    const QRgb straight = qUnpremultiply(pixel);
    auto blend = [alpha](int value, int page) { return (value * alpha + page * (255 - alpha)) / 255; };
    return qRgb(blend(qRed(straight), qRed(kPageColour)), blend(qGreen(straight), qGreen(kPageColour)),
                blend(qBlue(straight), qBlue(kPageColour)));
}

// GIF pixels are either opaque or fully transparent; alpha 39 and below becomes transparent, and
// the rest is blended over the page.
bool isTransparent(QRgb pixel)
{
    return qAlpha(pixel) < 40;
}

// Keeps the top four bits of each channel, giving 4096 bins. The page colour EE F7 F8 falls into
// bin 0xEFF.
int colourBin(QRgb colour)
{
    return ((qRed(colour) >> 4) << 8) | ((qGreen(colour) >> 4) << 4) | (qBlue(colour) >> 4);
}

QRgb binColour(int bin)
{
    // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255, so black and white stay exact; a
    // channel value of 14 becomes 238.
    return qRgb(((bin >> 8) & 0xF) * 17, ((bin >> 4) & 0xF) * 17, (bin & 0xF) * 17);
}

// Counts the bins of all frames once in the constructor, then maps pixels to palette indices on
// demand. One palette serves the whole animation, so a colour keeps its index from frame to frame.
class Palette
{
public:
    explicit Palette(const std::vector<QImage>& frames)
    {
        std::vector<int> counts(4096, 0);
        for (const QImage& frame : frames) {
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    if (!isTransparent(frame.pixel(x, y))) {
                        ++counts[colourBin(blendedOverPage(frame.pixel(x, y)))];
                    }
                }
            }
        }
        std::vector<int> bins(4096);
        for (int i = 0; i < 4096; ++i) {
            bins[i] = i;
        }
        // The stable sort leaves equally frequent bins in numeric order, so the same frames always
        // give the same palette.
        std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return counts[a] > counts[b]; });
        // Stops at 255 colours, indices 0 to 254, which keeps index 255 free for transparency, and
        // earlier when the remaining bins were never used.
        for (int i = 0; i < kTransparentIndex && counts[bins[i]] > 0; ++i) {
            m_colours.push_back(binColour(bins[i]));
        }
        // Frames with no visible pixel would leave the list empty, and index 0, which nearest
        // falls back to, would have no entry.
        if (m_colours.empty()) {
            m_colours.push_back(kPageColour);
        }
        m_nearest.assign(4096, -1);
    }

    int indexOf(QRgb pixel)
    {
        if (isTransparent(pixel)) {
            return kTransparentIndex;
        }
        const int bin = colourBin(blendedOverPage(pixel));
        if (m_nearest[bin] < 0) {
            m_nearest[bin] = nearest(binColour(bin));
        }
        return m_nearest[bin];
    }

    QRgb colour(int index) const
    {
        // Indices past the real colours, including the transparent one, get the page colour, so a
        // caller can ask for all 256 entries.
        return index < static_cast<int>(m_colours.size()) ? m_colours[index] : kPageColour;
    }

private:
    int nearest(QRgb colour) const
    {
        int best = 0;
        int bestDistance = INT32_MAX;
        for (size_t i = 0; i < m_colours.size(); ++i) {
            const int dr = qRed(colour) - qRed(m_colours[i]);
            const int dg = qGreen(colour) - qGreen(m_colours[i]);
            const int db = qBlue(colour) - qBlue(m_colours[i]);
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lower index on a tie, which is the more frequent
            // colour.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    std::vector<QRgb> m_colours;
    // Cache from bin to palette index, with -1 for a bin not looked up yet; each bin is searched
    // at most once.
    std::vector<int> m_nearest;
};

// Packs codes of varying width into bytes, lowest bits first, and cuts the bytes into GIF
// sub-blocks of at most 255, each led by its length. Call finish once after the last code; until
// then, bits and bytes may still be waiting here.
class BitWriter
{
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    void write(int code, int bits)
    {
        // New bits go above those still waiting. At most 7 wait and a code has at most 12, so 19
        // bits fit easily. Writing 256 in 9 bits emits the byte 0x00 and leaves a single 1 bit.
        m_buffer |= static_cast<uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_block.append(static_cast<char>(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
            if (m_block.size() == 255) {
                flushBlock();
            }
        }
    }
    void finish()
    {
        if (m_count > 0) {
            m_block.append(static_cast<char>(m_buffer & 0xFF));
        }
        flushBlock();
        // A sub-block of length zero ends the image data.
        m_out.append('\0');
    }

private:
    void flushBlock()
    {
        // An empty block would be written as length zero and read as the end of the data.
        if (m_block.isEmpty()) {
            return;
        }
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    uint32_t m_buffer = 0;
    int m_count = 0;
};

// LZW with 8-bit symbols: codes 0 to 255 are the indices themselves, 256 clears the table, 257
// ends the data, and new sequences start at 258 with 9-bit codes. The indices 5, 5, 5, 5 are sent
// as 5, 258, 5 after the opening clear code, with 258 standing for the pair 5, 5.
void writeLzw(QByteArray& out, const std::vector<uint8_t>& indices)
{
    constexpr int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    out.append(static_cast<char>(minCodeSize));
    BitWriter bits(out);
    std::map<std::pair<int, int>, int> table;
    int nextCode = endCode + 1;
    int codeSize = minCodeSize + 1;
    bits.write(clearCode, codeSize);
    int prefix = indices.empty() ? -1 : indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int symbol = indices[i];
        const auto found = table.find({prefix, symbol});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        bits.write(prefix, codeSize);
        if (nextCode < 4096) {
            table[{prefix, symbol}] = nextCode++;
            // The width grows only once code 512 has been assigned, not 511, because a decoder
            // adds each entry one code later than this loop does.
            if (nextCode > (1 << codeSize) && codeSize < 12) {
                ++codeSize;
            }
        } else {
            // All 4096 codes are in use, so the table starts over. The clear code must still go
            // out in the old width, before codeSize is reset.
            bits.write(clearCode, codeSize);
            table.clear();
            nextCode = endCode + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = symbol;
    }
    if (prefix >= 0) {
        bits.write(prefix, codeSize);
    }
    bits.write(endCode, codeSize);
    bits.finish();
}

void appendWord(QByteArray& out, int value)
{
    // GIF stores words low byte first: 300 becomes 0x2C, 0x01.
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Needs at least one frame, and all frames must have the size of the first, which is used for the
// header and for each pixel loop.
QByteArray encodeGif(const std::vector<QImage>& frames, int delayHundredths)
{
    const int width = frames.front().width();
    const int height = frames.front().height();
    QByteArray out("GIF89a");
    appendWord(out, width);
    appendWord(out, height);
    out.append(static_cast<char>(0xF7)); // global colour table of 256 entries
    out.append('\0');
    out.append('\0');
    Palette palette(frames);
    // The header announces 256 entries, so all of them are written even when the palette has fewer
    // colours.
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = palette.colour(i);
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qBlue(colour)));
    }
    // The length is given explicitly: 3 bytes of introducer, 11 of name and 2 of sub-block header
    // make 16.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    appendWord(out, 0); // loop forever
    out.append('\0');
    for (const QImage& frame : frames) {
        out.append("\x21\xF9\x04", 3);
        // Without the restore, transparent pixels of a turned frame would let the previous frame
        // show through.
        out.append(static_cast<char>(0x09)); // restore to background, transparent colour given
        appendWord(out, delayHundredths);
        out.append(static_cast<char>(kTransparentIndex));
        out.append('\0');
        out.append(',');
        appendWord(out, 0);
        appendWord(out, 0);
        appendWord(out, width);
        appendWord(out, height);
        out.append('\0');
        std::vector<uint8_t> indices;
        indices.reserve(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                indices.push_back(static_cast<uint8_t>(palette.indexOf(frame.pixel(x, y))));
            }
        }
        writeLzw(out, indices);
    }
    out.append(';');
    return out;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

bool renderEntry(const ImageEntry& entry, const QString& svgFolder, const QString& outFolder)
{
    QSvgRenderer renderer(svgFolder + QLatin1Char('/') + entry.source + QStringLiteral(".svg"));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_art: cannot read %s.svg\n", qPrintable(entry.source));
        return false;
    }
    const QString target = outFolder + QLatin1Char('/') + entry.output;
    if (entry.output.endsWith(QStringLiteral(".gif"))) {
        constexpr int delayHundredths = 8;
        std::vector<QImage> frames;
        for (int i = 0; i < entry.frames; ++i) {
            // Using 360.0 keeps the division from truncating. With 8 frames the turns are 0, 45
            // and so on to 315; a full turn is left out because it would repeat the first frame
            // when the loop restarts.
            frames.push_back(
                renderSvg(renderer, entry.frameWidth, entry.frameHeight, 360.0 * i / entry.frames));
        }
        return writeFile(target, encodeGif(frames, delayHundredths));
    }
    // The SVG already contains the frames side by side, so it is drawn once over the full width: 3
    // frames of 40 pixels give a strip of 120.
    const QImage strip = renderSvg(renderer, entry.frames * entry.frameWidth, entry.frameHeight);
    return strip.save(target, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_art <images.tsv> <svg folder> <output folder>\n");
        return 2;
    }
    // Has to be set before the QGuiApplication is constructed, since that picks the platform;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile manifest(QString::fromLocal8Bit(argv[1]));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "render_art: cannot open %s\n", argv[1]);
        return 1;
    }
    QTextStream lines(&manifest);
    int failures = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        ImageEntry entry;
        // A line that fails to parse is not rendered. Either failure is counted and the loop goes
        // on, so one run reports every bad line and still ends with exit code 1.
        if (!parseLine(line, entry) ||
            !renderEntry(entry, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "render_art: failed on line: %s\n", qPrintable(line));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
