// The document's background picture record: what reading sets and saving writes.
#include "Apps/Create/Doc/DezudizovDocument.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <algorithm>

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
// The display picture of a drawing manager: its quick-digitizing bitmap as a platform
// image and as PNG bytes.
std::optional<PngBytesImageBytes_NSImage> DisplayPictureOf(VodApp::CBwdManager manager)
{
    // Works in stages, and a failure up to the encoder's creation gives nullopt, so the caller can
    // try another source.
    const auto placed = manager.GetBitmapForQuickDigitizing(true, kQuickDigitizingPictureSide);
    if (!placed || !placed->image)
        return std::nullopt;
    const auto size = placed->image->GetSize();
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromCM32(*image, *placed->image, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return std::nullopt;
    auto io = QorSoftware::Graphics::MakeImageIO();
    if (!io)
        return std::nullopt;
    // The bitmap is handed over as raw bytes with a row length of width * 4, which means four
    // bytes a pixel and no padding between rows.
    auto png = io->EncodedPngBytesFromARGB(uint32_t(size.width), uint32_t(size.height),
                                           reinterpret_cast<const uint8_t*>(placed->image->GetData()),
                                           uint32_t(size.width) * 4, false, {});
    PngBytesImageBytes_NSImage picture;
    picture.png = std::make_shared<const std::vector<uint8_t>>(std::move(png));
    // Moved in last, after the bitmap obtained from the manager has been converted and encoded.
    picture.bwd = std::move(manager);
    picture.image = std::move(image);
    return picture;
}
} // namespace

// Tries the stored drawing first and the PNG second. A drawing that loads but yields no display
// picture also falls through to the PNG, and nullopt means that neither gave one.
std::optional<PngBytesImageBytes_NSImage> VodInputHandler::GetBwdAndImage(CommonTypes::SizeI canvasSize) const
{
    if (drawingPresent) {
        // Bytes the drawing manager refuses are no drawing (not an empty one shown).
        auto loaded = VodApp::CBwdManager::FromBwdBytesWithError(canvasSize, drawing);
        if (!loaded.error)
            if (auto picture = DisplayPictureOf(std::move(loaded.manager)))
                return picture;
    }
    if (pngPresent && png) {
        if (auto picture = DisplayPictureOf(
                VodApp::CBwdManager::FromPngFileBytesAndTransform(*png, transform, dpiX, dpiY, canvasSize)))
            return picture;
    }
    return std::nullopt;
}

// Packs the three loose parts into one record and passes it on as const, so code that shares the
// record cannot change it.
void DezudizovDocument::setImage(std::shared_ptr<QorPlatform::Graphics::Image> image, std::shared_ptr<const std::vector<uint8_t>> png,
                                 std::optional<VodApp::CBwdManager> bwd)
{
    auto picture = std::make_shared<PngBytesImageBytes_NSImage>();
    picture->image = std::move(image);
    picture->png = std::move(png);
    picture->bwd = std::move(bwd);
    setImage(std::shared_ptr<const PngBytesImageBytes_NSImage>(std::move(picture)));
}

void DezudizovDocument::clearImage()
{
    m_image.reset();
    // Reset along with the picture so that the next one does not inherit the old placement.
    m_imageTransform = Maths::AffineTransform{};
}

void DezudizovDocument::setImageTransformToFillHoop()
{
    // Reset first, so that the early returns below leave the identity and not a scale from an
    // earlier picture or hoop.
    m_imageTransform = Maths::AffineTransform{};
    if (!m_image || !m_image->image || !m_hoopId)
        return;
    const auto picture = m_image->image->Size();
    const auto hoop = m_hoopId->hoopSize();
    // Written as negated "greater than 0" so that NaN sizes are refused too, not just zero and
    // negative ones.
    if (!(picture.width > 0) || !(picture.height > 0) || !(hoop.width > 0) || !(hoop.height > 0))
        return;
    // The canvas draws the picture centred on the hoop's centre: a uniform scale that fits
    // it into the hoop, no translation.
    const double scale = std::min(hoop.width / picture.width, hoop.height / picture.height);
    // An 800 x 600 picture in a 1000 x 1500 hoop has the ratios 1.25 and 2.5; the smaller one
    // gives 1000 x 750, which fits both ways.
    m_imageTransform = Maths::AffineTransform{float(scale), 0, 0, float(scale), 0, 0};
}

const VodApp::CBwdManager* DezudizovDocument::getBwdManager() const
{
    // The pointer leads into the current picture record, so it must not be kept after the picture
    // is replaced or cleared.
    return m_image && m_image->bwd ? &*m_image->bwd : nullptr;
}

void DezudizovDocument::setupPngBytesIfMissing()
{
    // An empty byte list counts as missing, just like a null one. Existing bytes are kept and not
    // encoded again.
    if (!m_image || !m_image->image || (m_image->png && !m_image->png->empty()))
        return;
    // Only a bitmap representation can be encoded here; for another kind, or none, the cast gives
    // null and the record stays as it is.
    const auto* rep = dynamic_cast<const QorPlatform::Graphics::BitmapImageRep*>(m_image->image->BestRepresentation());
    if (!rep)
        return;
    auto png = rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {});
    if (png.empty())
        return;
    setImage(m_image->image, std::make_shared<const std::vector<uint8_t>>(std::move(png)), std::nullopt);
}

} // namespace QorSoftware::Create
