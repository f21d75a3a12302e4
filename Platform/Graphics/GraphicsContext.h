#pragma once
// A drawing context on a bitmap representation, through a cairo image surface.
// Coordinates are in points of the bitmap's size with the origin at the bottom left
// and y upwards; Flush (and destruction) writes what was drawn back into the bitmap.
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/ImageRep.h"

#include <memory>
#include <vector>

namespace QorPlatform::Graphics {

class BitmapImageRep;
class Image;

enum class CompositingOperation { Copy, SourceOver };

class GraphicsContext {
public:
    // Null when the bitmap's layout cannot be drawn into (16-bit or ink samples).
    static std::shared_ptr<GraphicsContext> WithBitmapImageRep(std::shared_ptr<BitmapImageRep> rep);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void Flush();
    void DrawRep(const ImageRep& rep, RectF rect, CompositingOperation op, double fraction);
    // Draws the image's best representation; nothing when it has none.
    void DrawImage(const Image& image, RectF rect, CompositingOperation op, double fraction);
    void FillRect(RectF rect, Color colour, CompositingOperation op);

    // The current context of this thread, with a stack of saved states.
    static void SaveGraphicsState();
    static void RestoreGraphicsState();
    static void SetCurrentContext(std::shared_ptr<GraphicsContext> context);
    static std::shared_ptr<GraphicsContext> CurrentContext();

private:
    GraphicsContext() = default;
    void ToDevice(RectF rect, double& x, double& y, double& w, double& h) const;

    std::shared_ptr<BitmapImageRep> m_rep;
    std::vector<uint32_t> m_pixels;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    double m_scaleX = 1, m_scaleY = 1;
};

} // namespace QorPlatform::Graphics
