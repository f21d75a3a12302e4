/*
 * Saves each appliqué piece of the designs as its own PNG picture with its cutting line drawn in.
 * CollectElements gathers the pieces that have an extent, the user picks one location, and each
 * piece is then rendered, converted to bytes, encoded and written before the next begins. The
 * pieces' order in the designs sets the numbers in their file names.
 */
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCustomLayout.h"

#include "Fundamentals/BoostPath.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/OSX/ImageIO.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbThread.h"

#include <cstdio>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

namespace {

struct AppliqueElement {
    Qh4::CEmbStitch stitch;
    CommonTypes::RectI bounds;
};

constexpr float kPixelsPerDesignUnit = 1.1811024f; // 300 dpi over 254 units per inch
// White border in pixels on each side. A cutting line stamp reaches one pixel beyond its vertex,
// so a line along the edge of the rendering still fits.
constexpr int kMargin = 2;

std::vector<AppliqueElement> CollectElements(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::vector<AppliqueElement> elements;
    for (const auto& design : designs) {
        if (!design)
            continue;
        const size_t count = design->GetStitchCount();
        for (size_t i = 0; i < count; ++i) {
            Qh4::CEmbStitch stitch = design->GetStitchAt(static_cast<unsigned>(i));
            if (stitch.stitchType != Qh4::EmbStitchType::Applique)
                continue;
            const auto* data = dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
            if (data == nullptr)
                continue;
            // Starts inside out, with left above right and top above bottom, so that the first
            // contour point replaces all four sides. The limits are small enough that adding two
            // opposite sides cannot overflow an int.
            CommonTypes::RectI bounds{536870911, 536870911, -536870912, -536870912};
            data->UpdateBounds(bounds);
            // A piece without contour points has no extent: rendering its empty box would
            // ask for a picture spanning the whole coordinate range.
            if (bounds.left > bounds.right || bounds.top > bounds.bottom)
                continue;
            // Moves the local stitch to the middle of its piece: bounds of 100 to 300 by 40 to 80
            // give (200, 60).
            stitch.pt = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
            elements.push_back({std::move(stitch), bounds});
        }
    }
    return elements;
}

struct Picture {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

Picture RenderElement(const AppliqueElement& element)
{
    Qh4::CEmbSubDesign design;
    // Stitches at two opposite corners make the temporary design span the full bounds of the
    // piece.
    design.AddColourStitch(Qh4::MakeSoldierBlue(), {element.bounds.left, element.bounds.top});
    design.AddColourStitch(Qh4::MakeSoldierBlue(), {element.bounds.right, element.bounds.bottom});
    design.AddStitch(element.stitch);
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                                     Qh4::Drawing::NoFlags, nullptr);
    std::vector<uint32_t> rendered;
    CommonTypes::SizeI size;
    Qh4::BitmapFromDesignTransform transform;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(design), params, kPixelsPerDesignUnit, rendered, size, 0xFFFFFFFFu,
                            &transform);

    Picture picture;
    picture.width = size.width + 2 * kMargin;
    picture.height = size.height + 2 * kMargin;
    // Starts as opaque white and then takes the rendering shifted by the margin: a 100 by 50
    // bitmap becomes 104 by 54, with its pixel (0, 0) at (2, 2).
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0xFFFFFFFFu);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.pixels[static_cast<size_t>(y + kMargin) * picture.width + (x + kMargin)] =
                rendered[static_cast<size_t>(y) * size.width + x];

    // Expects an element from CollectElements, which keeps only stitches whose data passes this
    // same cast; the pointer is used without another test.
    const auto* data = dynamic_cast<const Qh4::AppliqueData*>(element.stitch.GetEmbStitchData());
    for (const auto& shape : data->shapes) {
        // Outline points are converted to bitmap pixels through the transform that the rendering
        // call filled in, so the rendering has to come first.
        const auto chain = Maths::QorCurveToPolyCubicBezier(
            [&](uint32_t i) {
                float x = shape[i].point.x;
                float y = shape[i].point.y;
                transform.TransformPoint(x, y, false);
                return CommonTypes::PointF{x, y};
            },
            [&](uint32_t i) { return shape[i].corner; }, static_cast<uint32_t>(shape.size()), 0.6f);
        // One cubic Bézier segment needs four control points; anything shorter has no curve to
        // draw.
        if (chain.size() < 4)
            continue;
        // The line follows the rendered bitmap, which sits at the margin's offset.
        for (const CommonTypes::PointI& p : Maths::PolyBezierToPolyline(chain, true, false))
            StampCuttingLineVertex(picture.pixels, picture.width, picture.height, p.x + kMargin, p.y + kMargin);
    }
    return picture;
}

// Splits each pixel by shifts, so the byte order is red, green, blue, alpha on any processor:
// 0xFF102030 becomes 10 20 30 FF in hex.
std::vector<uint8_t> ToRGBA(const Picture& picture)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    for (uint32_t p : picture.pixels) {
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p));
        bytes.push_back(static_cast<uint8_t>(p >> 24));
    }
    return bytes;
}

// A lone piece keeps the plain name. Otherwise k is padded to at least two digits: rose with k = 3
// gives rose_03.png, and k = 100 gives rose_100.png.
std::string ElementName(const std::string& base, size_t count, size_t k)
{
    if (count == 1)
        return base + ".png";
    char number[24];
    std::snprintf(number, sizeof number, "_%02zu.png", k);
    return base + number;
}

} // namespace

// Blends a soft black 3 by 3 dot over the pixels, clipping each one on its own so that a vertex at
// or just outside the edge still marks what it touches. The kernel holds premultiplied black, so
// each channel becomes s + d * (255 - a) / 255, rounded. On opaque white, alpha 0x26 (38) leaves
// 217 per colour, giving 0xFFD9D9D9. Overlapping dots darken further, but opaque pixels stay
// opaque.
void StampCuttingLineVertex(std::vector<uint32_t>& pixels, int width, int height, int x, int y)
{
    static constexpr uint32_t kKernel[3][3] = {{0x19000000u, 0x26000000u, 0x19000000u},
                                               {0x26000000u, 0xFF000000u, 0x26000000u},
                                               {0x19000000u, 0x26000000u, 0x19000000u}};
    for (int dy = -1; dy <= 1; ++dy) {
        const int row = y + dy;
        if (row < 0 || row >= height)
            continue;
        for (int dx = -1; dx <= 1; ++dx) {
            const int column = x + dx;
            if (column < 0 || column >= width)
                continue;
            const uint32_t s = kKernel[dy + 1][dx + 1];
            const uint32_t a = s >> 24;
            uint32_t& d = pixels[static_cast<size_t>(row) * width + column];
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFFu;
                const uint32_t dc = (d >> shift) & 0xFFu;
                result |= ((sc + (dc * (255 - a) + 127) / 255) & 0xFFu) << shift;
            }
            d = result;
        }
    }
}

// Returns 2 when all pictures are written, 1 when the user declines to replace a file, and 0 when
// there is nothing to export, the dialog gives no location or saving fails. The encoder and the
// pieces are checked before the dialog, so nobody picks a location in vain.
int ExportForCustomLayout(IPlatformMethods& methods, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                          const optional<FolderAndFilename>& initial)
{
    const std::unique_ptr<Graphics::IImageIO> encoder = Graphics::MakeImageIO();
    if (!encoder) {
        methods.MessageBoxError_OK(L"Unable to save any images.");
        return 0;
    }
    const std::vector<AppliqueElement> elements = CollectElements(designs);
    if (elements.empty())
        return 0;
    const optional<FolderAndFilename> location = methods.ShowDialogForExtension(initial, FileTypeExtension::png);
    if (!location.has_value())
        return 0;
    const std::string base = GetFilenameNoExtU8(*location);
    const BoostPath folder = BoostPath::FromUtf16(location->folder);
    bool asked = false;
    for (size_t k = 1; k <= elements.size(); ++k) {
        const std::string name = ElementName(base, elements.size(), k);
        const std::wstring wideName = Utf8ToUtf16(name);
        const std::string path = (folder / BoostPath::FromUtf8(name)).ToNativeUtf8();
        // Asks once, at the first existing file; OK then covers all later ones, and their
        // existence is no longer checked. The message box returns true when OK was not chosen.
        // Pictures written before the question remain on disk.
        if (!asked && methods.PathFileExists(Utf8ToUtf16(path))) {
            asked = true;
            if (methods.MessageBoxWarningType_OKCancel(
                    methods.GetSaveErrorsWarnings(ErrorsWarnings::AlreadyExists, wideName)))
                return 1;
        }
        const Picture picture = RenderElement(elements[k - 1]);
        const std::vector<uint8_t> rgba = ToRGBA(picture);
        Graphics::ImageIOParameters parameters;
        // Has to agree with kPixelsPerDesignUnit, which is also based on 300 dpi, or the picture's
        // stated resolution no longer matches the design's real size.
        parameters.resolution = 300.0f;
        const std::vector<uint8_t> png =
            encoder->EncodedPngBytesFromARGB(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height),
                                             rgba.data(), static_cast<uint32_t>(picture.width) * 4, true, parameters);
        // Every write is checked and lands whole or not at all.
        if (png.empty() || !QorPlatform::Foundation::WriteFileAtomically(path, png)) {
            // The first failure ends the export; pictures already written stay in the folder.
            methods.MessageBoxError_OK(methods.GetSaveErrorsWarnings(ErrorsWarnings::CannotSave, wideName));
            return 0;
        }
    }
    return 2;
}

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
