#pragma once
// The digitizer's background picture: a paint-and-draw document (picture and drawing)
// with its BWD bytes, as the VOD file stores it and the paint-and-draw program edits
// it, and the bitmaps rendered from it for the hoop area and automatic digitizing.
#include "Brushwise/Application/Document.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}
namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::VodApp {

// The largest canvas side, in 0.1 mm: far beyond any hoop of the catalogue.
inline constexpr std::int32_t kMaxBwdCanvasSide = 100000;
// The longest side a bitmap query renders, whatever resolution it is asked for.
inline constexpr std::uint32_t kMaxBwdRenderSide = 8000;
// A placement narrower than this in canvas units collapses the picture.
inline constexpr float kMinBwdPlacementExtent = 0.01f;
// The longest side of a resampled placed picture.
inline constexpr std::uint32_t kMaxResampledSide = 2000;

// The JVQ quilt-block reader, installed by the quilting library; null until then.
struct JvqGraphicsResult {
    std::unique_ptr<Brushwise::CRoot> root;
};
using LoadJVQGraphicsFromVodFn = std::function<JvqGraphicsResult(IArchiverStream&, CommonTypes::SizeI canvas)>;
InstalledSlot<LoadJVQGraphicsFromVodFn>& LoadJVQGraphicsFromVodSlot();

class CBwdManager {
public:
    struct Impl {
        std::vector<std::uint8_t> bwdBytes;
        std::shared_ptr<Brushwise::IDocument> document;
    };
    struct BwdImage {
        std::vector<std::uint8_t> pngBytes;
        std::shared_ptr<const Graphics::CColourMap32bit> bitmap;
    };
    struct LoadOutcome;
    struct PlacedBitmap {
        std::shared_ptr<Graphics::CColourMap32bit> image;
        float x = 0, y = 0, width = 0, height = 0;
    };

    CBwdManager() : m_impl(MakeImpl()) {}

    static std::shared_ptr<const Impl> MakeImpl();
    static CBwdManager Make(CommonTypes::SizeI canvas, optional<BwdImage> picture,
                            std::unique_ptr<Brushwise::CRoot> drawing);
    static LoadOutcome FromBwdBytesWithError(CommonTypes::SizeI canvas, std::vector<std::uint8_t> bytes);
    static CBwdManager FromBwdBytes(CommonTypes::SizeI canvas, std::vector<std::uint8_t> bytes);
    static CBwdManager FromPngFileBytesAndTransform(const std::vector<std::uint8_t>& png,
                                                    const Maths::AffineTransform& placement, float dpiX, float dpiY,
                                                    CommonTypes::SizeI canvas);
    static CBwdManager FromJvqBytes(const std::vector<std::uint8_t>& bytes, CommonTypes::SizeI canvas);

    std::shared_ptr<Brushwise::IDocument> GetDocument() const { return m_impl->document; }
    optional<CommonTypes::SizeI> GetDocumentSize(const optional<CommonTypes::SizeI>& fallback) const;
    const std::vector<std::uint8_t>& GetBwdFileBytes() const { return m_impl->bwdBytes; }
    optional<PlacedBitmap> GetBitmap(CommonTypes::SizeI area, bool noAntialiasing, optional<float> dpi) const;
    optional<PlacedBitmap> GetBitmapForHoopArea(CommonTypes::SizeI hoop, bool noAntialiasing) const
    {
        return GetBitmap(hoop, noAntialiasing, {});
    }
    optional<PlacedBitmap> GetBitmapForQuickDigitizing(bool noAntialiasing, std::uint32_t maxPixels) const;

    // The resolution of the first quick-digitizing render: maxPixels along the longer
    // side of the drawing's box (of the document when the box is 1 unit or less), and
    // never more than kMaxBwdRenderSide pixels along the document's longer side.
    static float QuickDigitizingResolution(CommonTypes::SizeI document, CommonTypes::RectF box,
                                           std::uint32_t maxPixels);

private:
    explicit CBwdManager(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<const Impl> m_impl;
};

struct CBwdManager::LoadOutcome {
    CBwdManager manager;
    optional<std::uint8_t> error;
};

} // namespace QorSoftware::VodApp
