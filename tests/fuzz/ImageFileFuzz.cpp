// Fuzz target for the pictures the program loads from its BkPic folder (PNG strips, animated
// GIFs, bitmaps): the input is saved as a file, loaded the two ways the program loads images,
// every frame of an animation is selected with its delay read, and each is drawn.

#include "platform/CImage.h"
#include "platform/GdiplusImage.h"
#include "platform/Graphics.h"
#include "platform/UiTestKit.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Enough frames to walk past any delay table's end without letting one input run for long.
constexpr UINT kFramesToWalk = 64;

const std::string& PicturePath()
{
    static TempFolder folder;
    static const std::string path = folder.File("picture");
    return path;
}

void StartDrawing()
{
    static const bool started = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        UiTestKit::Start();
        return true;
    }();
    (void)started;
}

void WalkFrames(Gdiplus::Image& image, Gdiplus::Graphics& canvas)
{
    const UINT dimensions = std::min<UINT>(image.GetFrameDimensionsCount(), 4);
    std::vector<Gdiplus::GUID> ids(dimensions);
    if (dimensions == 0 || image.GetFrameDimensionsList(ids.data(), dimensions) != Gdiplus::Ok) {
        return;
    }
    const UINT frames = std::min(image.GetFrameCount(&ids[0]), kFramesToWalk);
    const UINT delaySize = image.GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
    if (delaySize > 0 && delaySize < (1u << 20)) {
        std::vector<std::uint64_t> buffer(delaySize / sizeof(std::uint64_t) + 1);
        image.GetPropertyItem(Gdiplus::PropertyTagFrameDelay, delaySize,
                              reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data()));
    }
    for (UINT frame = 0; frame < frames; ++frame) {
        image.SelectActiveFrame(&ids[0], frame);
        canvas.DrawImage(&image, 0, 0, 32, 32);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartDrawing();
    {
        std::ofstream file(PicturePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::u16string path(PicturePath().begin(), PicturePath().end());

    Gdiplus::Bitmap canvasImage(32, 32);
    Gdiplus::Graphics canvas(&canvasImage);
    Gdiplus::Image image(path.c_str());
    if (image.GetLastStatus() == Gdiplus::Ok) {
        WalkFrames(image, canvas);
    }

    CImage picture;
    if (picture.Load(path.c_str()) == S_OK && !picture.IsNull()) {
        picture.GetPixel(picture.GetWidth() - 1, picture.GetHeight() - 1);
    }
    return 0;
}
