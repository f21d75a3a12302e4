/*
 * Encodes premultiplied pixels as PNG and writes them to a path; the window variant redraws and
 * then hands its backing store to the same routine.
 */
#include "Platform/AppKit/Snapshot.h"

#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <span>

namespace QorPlatform::AppKit {

bool WritePremultipliedPng(const uint32_t* argb, int32_t width, int32_t height, int32_t stridePixels, const std::string& path)
{
    // The stride counts pixels, not bytes, and may exceed the width when rows are padded.
    if (!argb || width <= 0 || height <= 0 || stridePixels < width)
        return false;
    auto rep = Graphics::BitmapImageRep::Create(width, height, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    if (!rep)
        return false;
    rep->FromPremultipliedARGB32(argb, stridePixels);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    // An empty encoding stops before the write, so no empty file replaces an existing one.
    return !png.empty() && Foundation::WriteFileAtomically(path, std::span<const uint8_t>(png.data(), png.size()));
}

bool WriteWindowPng(Window& window, const std::string& path)
{
    // Drawing comes first, so the backing store read next holds the current content.
    window.Display();
    return WritePremultipliedPng(window.BackingStore().data(), window.BackingWidth(), window.BackingHeight(), window.BackingWidth(), path);
}

} // namespace QorPlatform::AppKit
