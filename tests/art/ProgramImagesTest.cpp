/*
 * Compares the images in the program folder with the manifest in art/images.tsv and with the names
 * found in the source text. The strip check reads sizes straight from the PNG header bytes, while
 * the animation check loads Loading.gif through GDI+ and reads its frame delays. The last check
 * scans the sources for BkPic names and looks each one up both in the manifest and on disk.
 */
#include "platform/CString.h"
#include "platform/GdiplusImage.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path imageFolder = fs::path(AMPLORA_PROGRAM_DIR) / "BkPic";
const fs::path sourceDir{AMPLORA_SOURCE_DIR};

struct ImageEntry
{
    std::string output;
    int frames = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

// Each row holds tab-separated columns: output name, source, frame count, frame width and frame
// height. The source column is read only to step over it. Entries are keyed by output name, so a
// repeated name keeps its last row. If the file cannot be opened the map comes back empty, which
// the strip test catches by its minimum size.
std::map<std::string, ImageEntry> readManifest()
{
    std::map<std::string, ImageEntry> entries;
    std::ifstream manifest(sourceDir / "art" / "images.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        ImageEntry entry;
        std::string source;
        std::getline(fields, entry.output, '\t');
        std::getline(fields, source, '\t');
        fields >> entry.frames >> entry.frameWidth >> entry.frameHeight;
        entries[entry.output] = entry;
    }
    return entries;
}

// A file that cannot be opened gives an empty vector, so callers must check the size before
// indexing.
std::vector<uint8_t> readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers with the high byte first: 00 00 01 2C is 1 * 256 + 44 = 300. Each shifted
// byte is widened first, because shifting a promoted int by 24 could run into its sign bit. The
// caller must make sure that at + 3 is inside the vector.
uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
           bytes[at + 3];
}

// Image names the program's code loads from BkPic, written either way: ".\\BkPic\\name.png" or
// "BkPic/name.png".
std::vector<std::string> imagesReferencedInCode()
{
    std::vector<std::string> names;
    for (const char* folder : {"controls", "shell", "workspace", "setup", "analysis", "simple"}) {
        if (!fs::is_directory(sourceDir / folder)) {
            continue;
        }
        for (const auto& file : fs::recursive_directory_iterator(sourceDir / folder)) {
            if (file.path().extension() != ".cpp" && file.path().extension() != ".h") {
                continue;
            }
            std::ifstream in(file.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The raw string holds two backslashes because the search runs over source text, where
            // the path separator is written escaped.
            for (const std::string marker : {R"(BkPic\\)", "BkPic/"}) {
                for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
                    const size_t start = at + marker.size();
                    // The name is everything up to the closing quote of the literal. A marker with
                    // no quote after it is dropped, and a name used in several places is listed
                    // several times.
                    const size_t end = text.find('"', start);
                    if (end != std::string::npos) {
                        names.push_back(text.substr(start, end - start));
                    }
                }
            }
        }
    }
    return names;
}

} // namespace

TEST(ProgramImages, EveryStripHasItsFramesSideBySide)
{
    const auto manifest = readManifest();
    ASSERT_GT(manifest.size(), 40u);
    for (const auto& [name, entry] : manifest) {
        if (fs::path(name).extension() != ".png") {
            continue;
        }
        const auto bytes = readBytes(imageFolder / fs::u8path(name));
        // The header fields end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
        // then width at 16 and height at 20. The ASSERT keeps the reads below inside the vector.
        ASSERT_GE(bytes.size(), 24u) << name << " is missing or not a PNG";
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG") << name;
        // The frames lie in one row, so 4 frames of 30 pixels need a strip 120 wide and only one
        // frame high.
        EXPECT_EQ(bigEndian32(bytes, 16), uint32_t(entry.frames * entry.frameWidth)) << name;
        EXPECT_EQ(bigEndian32(bytes, 20), uint32_t(entry.frameHeight)) << name;
    }
}

TEST(ProgramImages, LoadingAnimationHasSeveralTimedFrames)
{
    UiTestKit::Start();
    const CString path = CString::FromUtf8((imageFolder / "Loading.gif").string());
    Gdiplus::Image gif(path);
    ASSERT_EQ(gif.GetLastStatus(), Gdiplus::Ok);
    ASSERT_EQ(gif.GetFrameDimensionsCount(), 1u);
    const UINT frames = gif.GetFrameCount(&Gdiplus::FrameDimensionTime);
    EXPECT_GT(frames, 1u);

    const UINT size = gif.GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
    ASSERT_GT(size, sizeof(Gdiplus::PropertyItem));
    // GDI+ puts the delay values behind the PropertyItem in the same block, so the buffer takes
    // the full reported size. item->value points into it, and the buffer must outlive delays.
    std::vector<char> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    ASSERT_EQ(gif.GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item), Gdiplus::Ok);
    // One LONG per frame: this is what keeps the loop below within the array.
    ASSERT_EQ(item->length, frames * sizeof(LONG));
    const LONG* delays = static_cast<const LONG*>(item->value);
    for (UINT frame = 0; frame < frames; ++frame) {
        EXPECT_GT(delays[frame], 0) << "frame " << frame;
    }
}

TEST(ProgramImages, EveryImageTheCodeLoadsIsInTheProgramFolder)
{
    const auto manifest = readManifest();
    for (const std::string& name : imagesReferencedInCode()) {
        EXPECT_TRUE(manifest.count(name)) << name << " is loaded by the code but has no source in art/";
        EXPECT_TRUE(fs::exists(imageFolder / fs::u8path(name))) << name;
    }
}
