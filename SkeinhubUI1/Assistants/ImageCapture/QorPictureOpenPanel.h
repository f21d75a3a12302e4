#pragma once
// The picture taker has no counterpart here: an open panel of the picture files the
// platform reads stands in for it, for the import submenu's "Photos..." (or an import
// without a device) and the choose-picture page's camera.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Pasteboard;
class Window;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

// Picture files larger than this are not read.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 512ull << 20;

// The picture in a file (a path or a file URL), read only when its size is sensible;
// null when the file cannot be read or is not a picture of non-zero width. A JPEG may
// come out reduced as long as its longer side keeps fitSide pixels (0: never reduced).
std::shared_ptr<QorPlatform::Graphics::Image> QorReadPictureFile(const std::string& pathOrUrl, int32_t fitSide = 0);

// The general pasteboard offers a picture (TIFF or PNG).
bool QorPasteboardHasPicture();
// The general pasteboard's picture; null when it holds none or data that does not decode.
std::shared_ptr<QorPlatform::Graphics::Image> QorReadPasteboardPicture();
// The same of any pasteboard (the drag pasteboard of a drop).
std::shared_ptr<QorPlatform::Graphics::Image> QorReadPasteboardPicture(QorPlatform::AppKit::Pasteboard& pasteboard);

// Hears the end of the panel once: the chosen picture, or null when the panel was
// cancelled or the file gave no picture.
using QorPictureCompletion = std::function<void(std::shared_ptr<QorPlatform::Graphics::Image>)>;

// The open panel of picture files, one file, as a sheet on the window (modal without one);
// fitSide as for QorReadPictureFile.
void QorRunPictureOpenPanel(const std::shared_ptr<QorPlatform::AppKit::Window>& window, QorPictureCompletion completion,
                            int32_t fitSide = 0);
