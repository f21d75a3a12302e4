// Thumbnails of designs made only of ribbons, yarns or pearls: the decoration drawing
// runs once into a recording, and the picture replays it centred at one scale whenever it
// is drawn.
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/RecreationParams/DrawRibbonElement.h"
#include "Qh4/Emb/RecreationParams/DrawYarnAndPearls.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <algorithm>
#include <exception>

using namespace QorPlatform;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
namespace Recreation = QorSoftware::Qh4::RecreationParams;
using Recreation::DrawRibbonParams;

namespace {

using RecordedOp = std::function<void(const DrawRibbonParams&)>;

// Start bounds that the first record's bounds replace.
constexpr int32_t kEmptyLow = 536870911, kEmptyHigh = -536870912;

// Maps 0 to 255 onto 0 to 1; 51 becomes 0.2, in single precision before it is widened.
Graphics::Color ByteColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return {double(float(r) / 255.0f), double(float(g) / 255.0f), double(float(b) / 255.0f), double(float(a) / 255.0f)};
}

// The recording and the painting callbacks start from the same values. The scale is 1 in both,
// because fitting to the picture is left to the matrix applied when drawing.
DrawRibbonParams BaseParams()
{
    DrawRibbonParams p;
    p.transform = QorSoftware::Maths::AffineTransform();
    p.mode = 2;
    p.scale = 1.0f;
    p.clip = false;
    p.clipRect = {};
    return p;
}

// Every callback appends its call to `ops`.
DrawRibbonParams RecordingParams(std::vector<RecordedOp>& ops)
{
    // The callbacks hold `ops` by reference, so the vector must outlive the returned parameters.
    // The recorded operations hold no such reference and can be copied away from it.
    DrawRibbonParams p = BaseParams();
    p.line = [&ops](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a,
                    const Recreation::DrawLineStyle& style) {
        // The arguments arrive as references that may end with the call; capturing by value copies
        // what they refer to, so the operation can be replayed later.
        ops.push_back([=](const DrawRibbonParams& d) {
            // The replay target may leave a callback unset; its operations are then skipped.
            if (d.line)
                d.line(pts, r, g, b, a, style);
        });
    };
    p.curve = [&ops](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a,
                     const Recreation::DrawLineStyle& style) {
        ops.push_back([=](const DrawRibbonParams& d) {
            if (d.curve)
                d.curve(pts, r, g, b, a, style);
        });
    };
    p.fill = [&ops](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a) {
        ops.push_back([=](const DrawRibbonParams& d) {
            if (d.fill)
                d.fill(pts, r, g, b, a);
        });
    };
    p.bitmap = [&ops](const std::vector<uint32_t>& pixels, const SizeI& size, const float& x0, const float& y0, const float& x1,
                      const float& y1) {
        // The whole pixel vector is copied too, and lives as long as the recording does.
        ops.push_back([=](const DrawRibbonParams& d) {
            if (d.bitmap)
                d.bitmap(pixels, size, x0, y0, x1, y1);
        });
    };
    return p;
}

Graphics::BezierPath PolylinePath(const std::vector<PointF>& pts)
{
    Graphics::BezierPath path;
    // The path is left open, and a single point gives only a move.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Graphics::PointD p{pts[i].x, pts[i].y};
        if (i == 0)
            path.MoveToPoint(p);
        else
            path.LineToPoint(p);
    }
    return path;
}

// Point 0, then one cubic segment per three points; an incomplete last segment is left out.
Graphics::BezierPath CurvePath(const std::vector<PointF>& pts)
{
    Graphics::BezierPath path;
    if (pts.empty())
        return path;
    path.MoveToPoint({pts[0].x, pts[0].y});
    // The end point is passed first, then the two control points. Seven points give two segments,
    // ending at points 3 and 6; with six, k = 2 fails (6 < 6), so points 4 and 5 are dropped.
    for (std::size_t k = 1; 3 * k < pts.size(); ++k)
        path.CurveToPoint({pts[3 * k].x, pts[3 * k].y}, {pts[3 * k - 2].x, pts[3 * k - 2].y}, {pts[3 * k - 1].x, pts[3 * k - 1].y});
    return path;
}

// The callbacks that paint into the current graphics context.
DrawRibbonParams DrawingParams()
{
    DrawRibbonParams p = BaseParams();
    // The context is looked up at each call and not stored, since these callbacks are made before
    // the picture is drawn and serve every later drawing.
    const auto context = [] { return Graphics::GraphicsContext::CurrentContext(); };
    p.line = [context](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a,
                       const Recreation::DrawLineStyle& style) {
        if (auto ctx = context(); ctx && !pts.empty()) {
            auto path = PolylinePath(pts);
            path.SetLineWidth(style.width);
            ctx->Stroke(path, ByteColour(r, g, b, a));
        }
    };
    p.curve = [context](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a,
                        const Recreation::DrawLineStyle& style) {
        // Without a context or points, nothing is painted and the replay goes on with the next
        // operation.
        if (auto ctx = context(); ctx && !pts.empty()) {
            auto path = CurvePath(pts);
            path.SetLineWidth(style.width);
            ctx->Stroke(path, ByteColour(r, g, b, a));
        }
    };
    p.fill = [context](const std::vector<PointF>& pts, const uint8_t& r, const uint8_t& g, const uint8_t& b, const uint8_t& a) {
        // The outline is read as cubic segments, like a curve and unlike a line, so its points
        // must come in threes after the first.
        if (auto ctx = context(); ctx && !pts.empty())
            ctx->Fill(CurvePath(pts), ByteColour(r, g, b, a));
    };
    p.bitmap = [context](const std::vector<uint32_t>& pixels, const SizeI& size, const float& x0, const float& y0,
                         const float& x1, const float& y1) {
        auto ctx = context();
        // The buffer must hold at least width times height pixels, as SetData gets only a pointer
        // and the size. The product is formed in size_t so that it does not overflow int.
        if (!ctx || size.width <= 0 || size.height <= 0 || pixels.size() < std::size_t(size.width) * std::size_t(size.height))
            return;
        QorSoftware::Graphics::CColourMap32bit picture;
        picture.SetData(pixels.data(), uint32_t(size.width), uint32_t(size.height));
        Graphics::Image image;
        // The two corners become an origin and a size: x0 = 2 and x1 = 10 give a width of 8. If
        // the conversion fails, the bitmap is left out.
        if (QorSoftware::Graphics::NSImageFromCM32(image, picture, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                   QorSoftware::Graphics::eNSImageNotFlipped))
            ctx->DrawImage(image, Graphics::RectF{x0, y0, x1 - x0, y1 - y0}, Graphics::CompositingOperation::SourceOver, 1.0);
    };
    return p;
}

using BoundsFn = std::function<bool(const QorSoftware::libQh4::RecreationParameters&, RectI&)>;
using DrawFn = std::function<void(const QorSoftware::libQh4::RecreationParameters&, const DrawRibbonParams&)>;

// Measures and records the sub-designs in one pass, then builds a picture that replays the
// recording. A single null sub-design, missing record or record refused by `bounds` gives up the
// whole picture, so a partly drawn thumbnail is never returned.
QorFileViewerImage MakeImageFromQh4Data(const QorSoftware::Qh4::Qh4DesignData& design, Foundation::Size size,
                                        const BoundsFn& bounds, const DrawFn& draw)
{
    // Written as negations so that a NaN size is refused as well.
    if (design.subDesigns.empty() || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    std::vector<RecordedOp> ops;
    // One rectangle is passed through all the records, so it ends up enclosing the whole design.
    RectI rect{kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
    try {
        for (const auto& sub : design.subDesigns) {
            if (!sub)
                return nullptr;
            const auto record = sub->GetRecreationParams();
            if (!record || !bounds(*record, rect))
                return nullptr;
            // Called only after `bounds` has accepted the same record; the draw functions rely on
            // this for their unchecked casts.
            draw(*record, RecordingParams(ops));
        }
    } catch (const std::exception& e) {
        // Records whose data does not decode draw nothing.
        Foundation::Log("file viewer: a decoration record cannot be drawn: %s\n", e.what());
        return nullptr;
    }
    // Widened to double before subtracting, so far-apart edges cannot overflow. If no record
    // touched the start bounds, the width is -1073741823 and the test below refuses it.
    const double w = double(rect.right) - rect.left, h = double(rect.bottom) - rect.top;
    if (!(w > 0) || h == 0)
        return nullptr;
    // The smaller ratio makes both sides fit, and the offsets centre the result. Bounds of 0 to
    // 200 by 0 to 100 in a 100 by 100 picture give s = 0.5 and offsets 0 and 25, so the drawing
    // fills y from 25 to 75.
    const float s = float(std::min(size.height / h, size.width / w));
    const Graphics::AffineMatrix fit{s, 0, 0, s, size.width / 2 - double(s) * (double(rect.left) + rect.right) / 2,
                                     size.height / 2 - double(s) * (double(rect.top) + rect.bottom) / 2};
    const DrawRibbonParams drawing = DrawingParams();
    // The handler captures copies of the recording and the matrix, so the picture can be drawn
    // again after the design is gone.
    return Graphics::DrawingHandlerImageRep::ImageWithSize(
        Graphics::SizeF{size.width, size.height}, true, [drawing, ops, fit](Graphics::RectF) {
            auto ctx = Graphics::GraphicsContext::CurrentContext();
            if (!ctx)
                return false;
            // The fit is added to the context's own transform; saving and restoring keeps it from
            // affecting what is drawn afterwards.
            ctx->SaveState();
            ctx->ConcatTransform(fit);
            // Replayed in recorded order, so later sub-designs cover earlier ones.
            for (const auto& op : ops)
                op(drawing);
            ctx->RestoreState();
            return true;
        });
}

bool AllOfKind(const QorSoftware::Qh4::Qh4DesignData& design, QorSoftware::Qh4::EmbSubDesignType type)
{
    // all_of is true for an empty range, so an empty design has to be refused separately. A null
    // sub-design also fails the test.
    return !design.subDesigns.empty() && std::all_of(design.subDesigns.begin(), design.subDesigns.end(), [&](const auto& sub) {
               return sub && sub->GetType() == type;
           });
}

// `isYarn` must agree with `Record`, as it picks both the way the bounds are enlarged and the
// drawing function.
template <class Record> QorFileViewerImage YarnOrPearlImage(const QorSoftware::Qh4::Qh4DesignData& design, Foundation::Size size, bool isYarn)
{
    return MakeImageFromQh4Data(
        design, size,
        [isYarn](const QorSoftware::libQh4::RecreationParameters& r, RectI& rect) {
            // There is no check of the sub-design type beforehand; this cast is what turns away a
            // design that holds any other kind of record.
            const auto* record = dynamic_cast<const Record*>(&r);
            if (!record)
                return false;
            record->yarnPearl.UpdateBoundsByEnlargedStitches(rect, isYarn);
            return true;
        },
        [isYarn](const QorSoftware::libQh4::RecreationParameters& r, const DrawRibbonParams& params) {
            // The cast needs no check, because the bounds function has already accepted this
            // record.
            const auto objects = static_cast<const Record&>(r).yarnPearl.GetObjects();
            // A record without objects adds nothing to the recording but does not reject the
            // design.
            if (!objects || objects->empty())
                return;
            if (isYarn)
                Recreation::DrawYarnElement(*objects, params);
            else
                Recreation::DrawPearlElement(*objects, params);
        });
}

} // namespace

QorFileViewerImage QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                                      Foundation::Size size)
{
    // The sub-design types are compared first, so a mixed design is refused before any record is
    // fetched.
    if (!AllOfKind(design, QorSoftware::Qh4::EmbSubDesignType::Ribbon))
        return nullptr;
    return MakeImageFromQh4Data(
        design, size,
        [](const QorSoftware::libQh4::RecreationParameters& r, RectI& rect) {
            // The record is checked in its own right, apart from the type its sub-design reports;
            // a mismatch yields no picture.
            const auto* record = dynamic_cast<const Recreation::CEmbRibbonParam*>(&r);
            if (!record)
                return false;
            record->UpdateBounds(rect);
            return true;
        },
        [](const QorSoftware::libQh4::RecreationParameters& r, const DrawRibbonParams& params) {
            // Reached only for records that passed the cast in the bounds function above.
            Recreation::DrawRibbonElement(static_cast<const Recreation::CEmbRibbonParam&>(r), params);
        });
}

QorFileViewerImage QorEmbroideryBrowserModel::maybeMakeYarnOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                                    Foundation::Size size)
{
    // Returns null for a design with anything but yarn records, so a caller can try the other
    // kinds in turn.
    return YarnOrPearlImage<Recreation::CEmbYarnParam>(design, size, true);
}

QorFileViewerImage QorEmbroideryBrowserModel::maybeMakePearlsOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                                      Foundation::Size size)
{
    // The false selects the pearl bounds and the pearl drawing.
    return YarnOrPearlImage<Recreation::CEmbPearlParam>(design, size, false);
}
