#pragma once
// The canvas one block of bead pictures is drawn on: each bead picture scaled, turned
// about its centre and composited source-over, in pixels with y down.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/QorResources/BeadInfo.h"
#include "Platform/Graphics/BitmapContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4::Graphics {

using BeadImageHandle = std::shared_ptr<const QorPlatform::Graphics::RgbaImage>;

// A handle holding a copy of the picture's premultiplied words.
BeadImageHandle MakeCachedNSImageSurface(const QorSoftware::Graphics::CColourMap32bit& picture);

class DrawBeads {
public:
    // A transparent canvas; none (FinishDrawImage false) for a size the platform refuses.
    DrawBeads(int32_t width, int32_t height);
    static BeadImageHandle CreateBeadImage(const std::shared_ptr<QorResources::CBead2D>& bead);
    void DrawBead(const BeadImageHandle& bead, CommonTypes::PointF centre, int32_t angle, CommonTypes::SizeF size);
    bool FinishDrawImage(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

private:
    std::vector<uint32_t> m_pixels;
    int32_t m_width = 0, m_height = 0;
    std::unique_ptr<QorPlatform::Graphics::BitmapContext> m_context;
};

} // namespace QorSoftware::Qh4::Graphics
