#pragma once

// The chart's bitmap file: a 14-byte file header, a 40-byte info header and the picture as
// 32-bit pixels, bottom row first. Written whole through a temporary file, so a failed save
// leaves an existing file as it was.

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CSize.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

constexpr int kBitmapHeaderBytes = 54;

// The file's bytes for a picture of width x height whose rows are given bottom row first,
// four bytes (blue, green, red, unused) per pixel.
std::vector<std::uint8_t> BuildBitmapFile(int width, int height,
                                          const std::vector<std::uint8_t>& bottomUpPixels);

// Reads the picture out of the memory context's bitmap and writes the file; false when it
// cannot be written.
bool WriteChartBitmap(const CString& path, CDC& memory, CBitmap& picture, CSize size);
