#pragma once
// A platform pixel context that records what it draws, wrapped as the drawing layer's
// context, and a small table of test pictures by name.
#include "VodApp/Drawing/GraphicsContext.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::VodApp::Drawing::Testing {

struct RecordingContext {
    RecordingContext(int width = 64, int height = 64, double zoom = 1.0) : pixels(size_t(width) * size_t(height), 0)
    {
        platform = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), width, height, 1.0);
        platform->SetRecording(true);
        if (zoom != 1.0)
            platform->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(zoom, zoom));
        factory = MakeFactory_NSGraphicsContext();
        gc = MakeContext_NSGraphicsContext(*factory, platform);
    }
    const std::vector<QorPlatform::Graphics::DrawOperation>& Ops() const { return platform->Recording(); }

    std::vector<uint32_t> pixels;
    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> platform;
    std::unique_ptr<IDrawingFactory> factory;
    std::unique_ptr<IGraphicsContext> gc;
};

// Installs 4 x 2 pictures under the given names for the life of the object.
struct TestPictures {
    explicit TestPictures(std::set<std::string> names)
    {
        InstallNamedImageSource([names](std::string_view name) -> std::shared_ptr<QorPlatform::Graphics::Image> {
            if (!names.count(std::string(name)))
                return nullptr;
            return MakeTestPicture();
        });
    }
    ~TestPictures() { InstallNamedImageSource(nullptr); }
    // 4 x 2 pixels and points: the top row opaque red, the bottom row opaque blue.
    static std::shared_ptr<QorPlatform::Graphics::Image> MakeTestPicture()
    {
        namespace PG = QorPlatform::Graphics;
        auto rep = PG::BitmapImageRep::Create(4, 2, 8, 4, true, false, PG::ColorSpaceName::SRGB,
                                              PG::BitmapFormatAlphaNonpremultiplied, 16, 32);
        for (int i = 0; i < 8; ++i) {
            uint8_t* p = rep->BitmapData() + 4 * i;
            const bool top = i < 4;
            p[0] = top ? 255 : 0, p[1] = 0, p[2] = top ? 0 : 255, p[3] = 255;
        }
        auto image = std::make_shared<PG::Image>(PG::SizeF{4, 2});
        image->AddRepresentation(rep);
        return image;
    }
};

} // namespace QorSoftware::VodApp::Drawing::Testing
