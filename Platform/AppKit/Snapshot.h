#pragma once
// Window pictures as PNG files: the backing store the model drew, or what a backend shows.
#include <cstdint>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Window;

// PNG of premultiplied ARGB32 pixels in native order, rows from the top; false when the
// size is unusable or the write fails (the old file then stays).
bool WritePremultipliedPng(const uint32_t* argb, int32_t width, int32_t height, int32_t stridePixels, const std::string& path);
// The window's content redrawn whole (no frame and no menu bar), written as PNG.
bool WriteWindowPng(Window& window, const std::string& path);

} // namespace QorPlatform::AppKit
