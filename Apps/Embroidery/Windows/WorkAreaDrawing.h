#pragma once
// What the document window's work area shows around the designs, by view mode: the
// fabric's colour and texture, the background picture, the hoop with its filled areas
// and markers, the grid and the ribbon limit.
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/Graphics/GeometryTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class QORConfigureSettingsBase;
class QORHoopIdentifier;

namespace QorSoftware::Studio {

class EmbroideryWindowsController;

// View modes: 0 realistic 3D, 1 standard 3D, 2 standard 2D.
enum class WorkAreaLayer {
    Background,        // the settings' background colour over the whole view
    Texture,           // the fabric texture over the fabric area (not in mode 2)
    BackgroundPicture, // the window's background picture, when switched on
    HoopOutline,       // mode 1 only
    HoopAreas,         // mode 1 only
    Designs,           // the engine's drawing: designs, selection, tool trackers
    Grid,              // modes 1 and 2, while the grid is switched on
    HoopMarkers,       // modes 1 and 2
    RibbonLimit,       // modes 1 and 2
};

// The layers in the order they are drawn.
std::vector<WorkAreaLayer> WorkAreaLayers(int32_t viewMode, bool drawGrid);

// The fabric: the hoop and 20 mm all round (design units, each side truncated),
// centred on the hoop centre; empty for a hoop size that is not a number.
QorPlatform::Graphics::RectF FabricArea(QorPlatform::Graphics::SizeF hoopSize);

// The six large multi-position and turnable hoop types, whose positions the ribbon
// limit does not describe: no limit is drawn for them.
bool HoopWithoutRibbonLimit(const QORHoopIdentifier* hoop);

// The fabric texture's tile: the picture's pixels, made again only for another picture.
struct FabricTextureTile {
    std::shared_ptr<QorPlatform::Graphics::Image> picture;
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
};

// The texture repeated over the fabric (user space of the context), one tile pixel to a
// point of the window whatever the zoom, so it keeps its size on screen; the tile's phase
// is a whole point, so that without a device scale the pixels are copied, not filtered.
void DrawFabricTexture(QorPlatform::Graphics::GraphicsContext& context,
                       const std::shared_ptr<QorPlatform::Graphics::Image>& texture, QorPlatform::Graphics::RectF fabric,
                       FabricTextureTile& tile);

// The opacity of the background picture until the design view's controller sets it.
inline constexpr double kDefaultBackgroundPictureOpacity = 0.5;

class EmbroideryWorkAreaPainter final : public EmbroideryEditing::IWorkAreaPainter {
public:
    explicit EmbroideryWorkAreaPainter(std::weak_ptr<EmbroideryWindowsController> windowController)
        : m_windowController(std::move(windowController))
    {
    }
    void DrawUnder(QorPlatform::Graphics::GraphicsContext& context, const QorPlatform::AppKit::Rect& shown,
                   float zoom) override;
    void DrawOver(QorPlatform::Graphics::GraphicsContext& context, EmbroideryEditing::IDrawContext& draw,
                  float zoom) override;

private:
    std::weak_ptr<EmbroideryWindowsController> m_windowController;
    FabricTextureTile m_textureTile;
};

} // namespace QorSoftware::Studio
