/*
 * Builds what the thumbnail routes hand to their callbacks: the text of a failure, and a function
 * that stretches a finished picture into the receiver's own context. The geometry for keeping
 * proportions is separate, because the drawing function itself stretches each axis on its own.
 */
#include "Plugins/Previews/ThumbnailContract.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Previews {

void skeinhubui1::Failed(const std::string& message, const std::string& url, Error code, const OnError& onError)
{
    onError({code, message + " " + url + " (" + std::to_string(int(code)) + ")"});
}

RectD ScaleToFit(double w, double h, double W, double H)
{
    // The smaller ratio fits both sides: 200 x 100 into 256 x 256 gives min(1.28, 2.56), so 256 x
    // 128 at (0, 64), give or take float rounding. The 1e-10 keeps a side of 0 from dividing by
    // zero.
    const float s = float(std::min(W / (w + 1e-10), H / (h + 1e-10)));
    return {W / 2 - s * w / 2, H / 2 - s * h / 2, s * w, s * h};
}

DrawingFunction MakeDrawingFunction(std::shared_ptr<Graphics::CColourMap32bit> picture, double width, double height)
{
    // The lambda holds its own share of the picture, so it may be called after the route has
    // returned.
    return [picture, width, height](Graphics::CColourMap32bit& context) {
        if (!picture)
            return true;
        const auto size = picture->GetSize();
        const auto target = context.GetSize();
        // A context smaller than the asked size gets the whole picture squeezed into it, not a
        // cropped one.
        const int w = std::min(int(width), target.width);
        const int h = std::min(int(height), target.height);
        if (size.width <= 0 || size.height <= 0 || w <= 0 || h <= 0)
            return true;
        // Nearest-pixel stretch: the routes hand pictures of the context's own size.
        std::uint32_t* out = context.GetData();
        const std::uint32_t* in = picture->GetData();
        for (int y = 0; y < h; ++y) {
            // Rounds down, so the source row stays in range: with 100 rows over 256, y = 255 gives
            // 99. The 64-bit product cannot overflow.
            const int sy = int(std::int64_t(y) * size.height / h);
            for (int x = 0; x < w; ++x)
                out[std::size_t(y) * target.width + x] = in[std::size_t(sy) * size.width + std::int64_t(x) * size.width / w];
        }
        // Pixels are copied raw, so the flag that tells how to read their alpha must go with them.
        context.premultiplied = picture->premultiplied;
        return true;
    };
}

} // namespace QorSoftware::Previews
