/*
 * Decides whether a number names a pattern, and draws a pattern's stitch points as a small 3D
 * picture. The check looks the number up in the catalogue's system and user lists. The preview
 * turns the points into a temporary design, renders it somewhat larger than needed, and copies a
 * window 200 pixels wide out of the result. Empty input, an unusable bitmap or a failed conversion
 * answers a 1 by 1 image instead of null.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"

#include <algorithm>

using namespace QorPlatform;

bool IsValidPattern(int32_t pattern, FillSatin kind)
{
    if (pattern == 0)
        return kind == FillSatin::Satin;
    if (pattern < 0)
        return false;
    ShapeListObjects::FillPatternCatalogue::FillsInformation system, user;
    ShapeListObjects::FillPatternCatalogue::GetFillsInformation(system, user);
    const auto has = [pattern](const std::vector<int32_t>& list) {
        return std::find(list.begin(), list.end(), pattern) != list.end();
    };
    return has(system.fillNumbers) || has(user.fillNumbers);
}

InvalidPatternError ErrorForInvalidPattern(FillSatin)
{
    using QorSoftware::Localization::ProgramLocalizedString;
    return {"blah", 1, ProgramLocalizedString("Invalid Pattern"), ProgramLocalizedString("Please type a valid pattern.")};
}

std::shared_ptr<Graphics::Image> CreateFillPreviewWith3D(const std::vector<std::pair<int32_t, int32_t>>& points)
{
    constexpr int64_t kWidth = 200;
    const auto empty = [] { return std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1}); };
    if (points.empty())
        return empty();
    const auto design = MakeFillPreviewDesign(points);
    const auto bounds = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
    const int64_t w = std::max<int64_t>(int64_t(bounds.right) - bounds.left, 1);
    const int64_t h = std::max<int64_t>(int64_t(bounds.bottom) - bounds.top, 1);
    const int64_t rawH = int64_t(bounds.bottom) - bounds.top;
    const int64_t l = std::clamp<int64_t>(rawH > 0 ? rawH * kWidth / w : 1, 1, 4 * kWidth);
    // The larger of two scales, so that neither side falls short of the crop plus margins of 12
    // pixels left and right and 8 above and below. For 400 by 100 that is max(66 / 100, 224 / 400)
    // = 0.66.
    const float scale = std::max(float(16 + l) / float(h), 224.0f / float(w));
    const auto params = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D(
        QorSoftware::Qh4::Drawing::CutOutFill(), -1, QorSoftware::Qh4::Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    QorSoftware::CommonTypes::SizeI size;
    QorSoftware::Make3dBitmapFromDesigns(QorSoftware::Qh4::COneOrManyDesigns(*design), params, scale, pixels, size, 0,
                                         nullptr);
    // The copy below indexes pixels by row times width, so a count that disagrees with the size
    // could read out of bounds.
    if (size.width <= 0 || size.height <= 0 || pixels.size() != size_t(size.width) * size_t(size.height))
        return empty();
    // Skips the left margin when the bitmap has room for it; a width of 205 starts at 5 instead,
    // and one under 200 starts at 0 and leaves the remaining columns zero.
    const int64_t x0 = size.width >= 212 ? 12 : std::max<int64_t>(size.width - kWidth, 0);
    const int64_t y0 = size.height >= l + 8 ? 8 : std::max<int64_t>(size.height - l, 0);
    std::vector<uint32_t> out(size_t(kWidth * l), 0);
    for (int64_t row = 0; row < l && y0 + row < size.height; ++row)
        for (int64_t col = 0; col < kWidth && x0 + col < size.width; ++col)
            out[size_t(row * kWidth + col)] = pixels[size_t((y0 + row) * size.width + x0 + col)];
    auto image = std::make_shared<Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(kWidth), uint32_t(l), out.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return empty();
    return image;
}
