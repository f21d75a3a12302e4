/*
 * Paints the work area in two passes around the designs. DrawUnder lays down the background,
 * fabric texture, background picture and hoop outline; DrawOver adds the grid, hoop markers and
 * ribbon limit. Both lock the window controller, do nothing once it is gone, and take their layers
 * from WorkAreaLayers, so the view mode decides what appears in each pass. Coordinates have their
 * origin at the hoop's centre.
 */
#include "Apps/Embroidery/Windows/WorkAreaDrawing.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "Databases/HoopTypes.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <cmath>
#include <numbers>

namespace QorSoftware::Studio {

namespace Graphics = QorPlatform::Graphics;

namespace {

// The fabric reaches this far beyond the hoop on each side (design units: 20 mm).
constexpr double kFabricMargin = 200;
// Grid lines drawn across one axis at most; a finer grid is drawn at a wider spacing.
constexpr double kMaxGridLines = 2000;

bool WorkAreaHasLayer(const std::vector<WorkAreaLayer>& layers, WorkAreaLayer layer)
{
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Without a hoop this is a default size, which callers pass on without a separate null check.
Graphics::SizeF HoopSizeOf(const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    return hoop ? hoop->hoopSize() : Graphics::SizeF{};
}

void DrawGridLines(Graphics::GraphicsContext& context, Graphics::SizeF hoop, double spacing, float zoom,
                   Graphics::Color colour)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative values. A
    // spacing of zero would otherwise keep the loops below from ending.
    if (!(hoop.width > 0) || !(hoop.height > 0) || !(spacing > 0) || !(zoom > 0))
        return;
    const double halfW = hoop.width / 2, halfH = hoop.height / 2;
    // Doubling keeps the remaining lines on positions of the original grid. A 3600-unit hoop with
    // spacing 1 would need 3600 lines; at spacing 2 it needs 1800, which is under the limit.
    while (std::max(hoop.width, hoop.height) / spacing > kMaxGridLines)
        spacing *= 2;
    Graphics::BezierPath path;
    // From the centre outwards, so a line always runs through the hoop centre.
    for (double x = 0; x <= halfW; x += spacing)
        for (double sx : {x, -x}) {
            path.MoveToPoint({sx, -halfH});
            path.LineToPoint({sx, halfH});
        }
    for (double y = 0; y <= halfH; y += spacing)
        for (double sy : {y, -y}) {
            path.MoveToPoint({-halfW, sy});
            path.LineToPoint({halfW, sy});
        }
    // The width shrinks as the zoom grows, 0.25 units at zoom 4, so the lines do not thicken with
    // magnification.
    path.SetLineWidth(1.0 / zoom);
    context.StrokeLineSegments(path, colour);
}

} // namespace

bool HoopWithoutRibbonLimit(const QORHoopIdentifier* hoop)
{
    return ObjC::IsHoopTypeOneOf(hoop, std::begin(Hoops::kMultiPositionHoopTypes),
                                 std::end(Hoops::kMultiPositionHoopTypes)) != 0;
}

// Fills the fabric with the texture at device resolution. The tile belongs to the caller and
// carries the converted pixels from one pass to the next.
void DrawFabricTexture(Graphics::GraphicsContext& context, const std::shared_ptr<Graphics::Image>& texture,
                       Graphics::RectF fabric, FabricTextureTile& tile)
{
    if (!texture || !(fabric.width > 0) || !(fabric.height > 0))
        return;
    // Pixels are converted again only when a different picture object arrives. The picture is
    // recorded even if the conversion yields nothing, so a failed one is not retried on each pass.
    if (tile.picture != texture) {
        tile.pixels = QorHelpers::TilePixelsOfImage(*texture, tile.width, tile.height);
        tile.picture = texture;
    }
    if (tile.pixels.empty())
        return;
    // The phase DrawTiledInRect gives an unturned tile, held to a whole point.
    const auto phase = Graphics::AffineMatrix::Translation(std::floor(fabric.width / 2), std::floor(fabric.height / 2));
    context.SaveState();
    context.FillWithDeviceTile(Graphics::BezierPath::WithRect(fabric.x, fabric.y, fabric.width, fabric.height), tile.pixels,
                               tile.width, tile.height, phase, 1.0);
    context.RestoreState();
}

// The layers in painting order. Mode 1 has the full set, mode 2 drops the texture and the hoop
// outline and areas, and any other mode has just background, texture, picture and designs. The
// grid needs both drawGrid and mode 1 or 2.
std::vector<WorkAreaLayer> WorkAreaLayers(int32_t viewMode, bool drawGrid)
{
    using L = WorkAreaLayer;
    std::vector<L> layers{L::Background};
    if (viewMode != 2)
        layers.push_back(L::Texture);
    layers.push_back(L::BackgroundPicture);
    if (viewMode == 1)
        layers.insert(layers.end(), {L::HoopOutline, L::HoopAreas});
    layers.push_back(L::Designs);
    if (viewMode == 1 || viewMode == 2) {
        if (drawGrid)
            layers.push_back(L::Grid);
        layers.insert(layers.end(), {L::HoopMarkers, L::RibbonLimit});
    }
    return layers;
}

// The hoop plus 200 units on each side, centred on the origin: 1000 by 1400 gives 1400 by 1800
// starting at (-700, -900), as long as the hoop is within kMaxHoopSize. Negative sizes count as 0,
// and a size that is not finite gives an empty area, which the texture drawing skips.
Graphics::RectF FabricArea(Graphics::SizeF hoopSize)
{
    if (!std::isfinite(hoopSize.width) || !std::isfinite(hoopSize.height))
        return {};
    const double w = std::trunc(std::clamp(hoopSize.width, 0.0, kMaxHoopSize) + 2 * kFabricMargin);
    const double h = std::trunc(std::clamp(hoopSize.height, 0.0, kMaxHoopSize) + 2 * kFabricMargin);
    return {-w / 2, -h / 2, w, h};
}

void EmbroideryWorkAreaPainter::DrawUnder(Graphics::GraphicsContext& context, const QorPlatform::AppKit::Rect& shown,
                                          float zoom)
{
    auto wc = m_windowController.lock();
    if (!wc)
        return;
    auto& settings = SharedData::Shared().configureSettings();
    const auto layers = WorkAreaLayers(settings.viewMode(), wc->drawGrid());
    // The window's settings object: its texture picture is made once, not per pass.
    auto& base = *wc->configureSettingsBase();
    const auto background = base.BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
    // Copy replaces what was in the shown area instead of blending with it, so a translucent
    // colour does not build up over passes.
    context.FillRect({shown.origin.x, shown.origin.y, shown.size.width, shown.size.height}, background,
                     Graphics::CompositingOperation::Copy);
    auto hoop = wc->getHoop();
    const Graphics::RectF fabric = FabricArea(HoopSizeOf(hoop));
    // The hoop and tiling calls below take no context argument, so this one is made current until
    // the function returns.
    const Graphics::CurrentContextScope current(context.shared_from_this());

    if (WorkAreaHasLayer(layers, WorkAreaLayer::Texture) && zoom > 0 && std::isfinite(zoom) && fabric.width > 0)
        if (auto texture = base.TextureImage(); texture && texture->Size().width > 0 && texture->Size().height > 0)
            DrawFabricTexture(context, texture, fabric, m_textureTile);

    if (auto picture = wc->getBackgroundImage()) {
        const auto& controller = wc->currentViewController();
        // The opacity lives in the view controller; the default stands in while there is none.
        const double opacity = controller ? double(controller->imageOpacity()) : kDefaultBackgroundPictureOpacity;
        const auto size = wc->backgroundSize();
        const auto at = wc->backgroundImagePoint();
        if (size.width > 0 && size.height > 0) {
            context.SaveState();
            if (wc->backgroundIsTiled()) {
                QorHelpers::DrawTiledInRect(*picture, fabric, wc->backgroundRotation(), {size.width, size.height}, {at.x, at.y},
                                float(opacity));
            } else {
                // Translation goes before rotation, so the picture turns about its own centre at
                // the chosen point. The other order would swing that point around the hoop centre.
                // The image is then drawn centred on the new origin.
                context.ConcatTransform(Graphics::AffineMatrix::Translation(at.x, at.y));
                context.ConcatTransform(
                    Graphics::AffineMatrix::Rotation(double(wc->backgroundRotation()) * std::numbers::pi / 180.0));
                context.DrawImage(*picture, {-size.width / 2, -size.height / 2, size.width, size.height},
                                  Graphics::CompositingOperation::SourceOver, opacity);
            }
            // Undoes the move and turn, so the hoop below is drawn in the original coordinates.
            context.RestoreState();
        }
    }

    // One test covers both hoop drawings, because WorkAreaLayers adds HoopOutline and HoopAreas
    // together.
    if (hoop && WorkAreaHasLayer(layers, WorkAreaLayer::HoopOutline)) {
        hoop->drawHoopForDrawType(int(Hoops::QORHoopDrawType::Outline), zoom);
        hoop->drawHoopForDrawType(int(Hoops::QORHoopDrawType::OverlapAreas), zoom);
    }
}

// Has to run after the designs are drawn, since its layers lie on top of them.
void EmbroideryWorkAreaPainter::DrawOver(Graphics::GraphicsContext& context, EmbroideryEditing::IDrawContext& draw,
                                         float zoom)
{
    auto wc = m_windowController.lock();
    if (!wc)
        return;
    auto& settings = SharedData::Shared().configureSettings();
    const auto layers = WorkAreaLayers(settings.viewMode(), wc->drawGrid());
    auto hoop = wc->getHoop();
    const Graphics::CurrentContextScope current(context.shared_from_this());
    if (WorkAreaHasLayer(layers, WorkAreaLayer::Grid)) {
        DrawGridLines(context, HoopSizeOf(hoop), double(settings.gridSize()), zoom,
                      wc->configureSettingsBase()->GridColour().value_or(QORConfigureSettingsBase::kDefaultGrid));
    }
    if (hoop && WorkAreaHasLayer(layers, WorkAreaLayer::HoopMarkers))
        hoop->drawHoopForDrawType(int(Hoops::QORHoopDrawType::Markers), zoom);
    // The limit is left out for the multi-position hoop types, and also when the window has no
    // editing view to draw it.
    if (WorkAreaHasLayer(layers, WorkAreaLayer::RibbonLimit) && !HoopWithoutRibbonLimit(hoop.get()))
        if (auto view = wc->EditingView())
            view->Core().DrawRibbonLimit(draw, zoom);
}

} // namespace QorSoftware::Studio
