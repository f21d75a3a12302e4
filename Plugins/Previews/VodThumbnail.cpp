/*
 * Makes a VOD thumbnail in two steps: the object is turned into a preview picture, which is then
 * scaled in proportion and copied to the middle of a canvas of the asked size. A null result
 * stands for each failure found on the way, and the caller gives them all one error code.
 */
#include "Plugins/Previews/VodThumbnail.h"

#include "CanFileManager/Drawing/DrawingContext.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

namespace QorSoftware::Previews::vod {

std::shared_ptr<Graphics::CColourMap32bit> GenerateThumbnailForURL_VOD(const std::string& path, SizeD maximumSize)
{
    // Written as a negated "in range" test so that NaN, which fails every comparison, is refused
    // too. The upper bound keeps the casts to int in range.
    if (!(maximumSize.width >= 1 && maximumSize.height >= 1 && maximumSize.width < 1e5 && maximumSize.height < 1e5))
        return nullptr;
    const int W = int(maximumSize.width + 0.5), H = int(maximumSize.height + 0.5);
    const auto image = CanFileManager::Drawing::VODToImage(std::filesystem::path(path), W, H);
    if (!image)
        return nullptr;
    auto preview = std::make_shared<Graphics::CColourMap32bit>();
    if (!Graphics::NSImageToCM32LimitSize(*image, *preview, 0, std::max(W, H)))
        return nullptr;
    const auto size = preview->GetSize();
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // Fitted into the asked size as the stitch route draws its pictures.
    const RectD fit = ScaleToFit(size.width, size.height, W, H);
    auto canvas = std::make_shared<Graphics::CColourMap32bit>(W, H);
    canvas->premultiplied = preview->premultiplied;
    // A very flat or narrow preview keeps at least one pixel: 1000 x 1 in a 256 x 256 box has a
    // height of 0.256, which rounds to 0 and is raised to 1.
    Graphics::CColourMap32bit target(std::max(1, int(std::lround(fit.width))), std::max(1, int(std::lround(fit.height))));
    // The drawing function is called at once, here just to scale the preview to the fitted size.
    MakeDrawingFunction(preview, target.GetSize().width, target.GetSize().height)(target);
    target.CopyRectangleAreaTo(*canvas, CommonTypes::RectI{0, 0, target.GetSize().width, target.GetSize().height},
                               CommonTypes::PointI{int(std::lround(fit.x)), int(std::lround(fit.y))});
    return canvas;
}

} // namespace QorSoftware::Previews::vod
