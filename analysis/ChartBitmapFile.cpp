/*
 * Saves the chart held in a memory bitmap as an uncompressed 32-bit bitmap file. WriteChartBitmap
 * has GDI copy the pixels into a buffer, BuildBitmapFile puts the headers in front of them, and
 * the finished bytes go to disk in one atomic replacement. The disk is not touched until every row
 * has been read.
 */
#include "analysis/ChartBitmapFile.h"

#include "platform/CAtomicFile.h"

namespace {

// Stores the low bytes of value, least significant first, whatever the host's byte order: 54 over
// 4 bytes becomes 36 00 00 00 in hex. The caller must have sized out to at least at + bytes.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::vector<std::uint8_t> BuildBitmapFile(int width, int height,
                                          const std::vector<std::uint8_t>& bottomUpPixels)
{
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Zero filling also settles the header fields not written below, among them the compression,
    // where 0 means uncompressed.
    std::vector<std::uint8_t> file(kBitmapHeaderBytes + pixelBytes, 0);
    file[0] = 0x42;
    file[1] = 0x4D;
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(kBitmapHeaderBytes + pixelBytes), 4);
    PutLittleEndian(file, 10, kBitmapHeaderBytes, 4);
    PutLittleEndian(file, 14, 40, 4);
    PutLittleEndian(file, 18, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(file, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(file, 26, 1, 2);
    PutLittleEndian(file, 28, 32, 2);
    // A short buffer leaves the remaining pixels black and a long one is cut, so the file size
    // always matches its header.
    const std::size_t copied = std::min(pixelBytes, bottomUpPixels.size());
    std::copy(bottomUpPixels.begin(), bottomUpPixels.begin() + static_cast<std::ptrdiff_t>(copied),
              file.begin() + kBitmapHeaderBytes);
    // The fourth byte of each pixel is unused in this format; keep it 0 as the desktop does.
    for (std::size_t i = kBitmapHeaderBytes + 3; i < file.size(); i += 4) {
        file[i] = 0;
    }
    return file;
}

bool WriteChartBitmap(const CString& path, CDC& memory, CBitmap& picture, CSize size)
{
    BITMAPINFO info;
    info.bmiHeader.biWidth = size.cx;
    // A positive height asks GDI for the bottom row first, the order BuildBitmapFile expects.
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) *
                                     4);
    const int rows = GetDIBits(memory.GetSafeHdc(), static_cast<HBITMAP>(picture), 0,
                               static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    // GetDIBits returns the number of rows copied, so a partial read also counts as failure.
    if (rows != size.cy) {
        return false;
    }
    const std::vector<std::uint8_t> file = BuildBitmapFile(size.cx, size.cy, pixels);
    return ReplaceFileAtomically(path, file.data(), file.size()) != FALSE;
}
