/*
 * Draws an object's stitches as flat coloured lines with a small square at the needle points. It
 * copies stitches and threads out of the object's buffer, strokes the lines in runs that break at
 * colour changes, and then fills the squares over them in batches. The caller's colour is read and
 * written: a change met here carries on into the next object drawn with the same variable.
 */
#include "VodApp/Drawing/ShapeListDrawing.h"

#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>

namespace QorSoftware::VodApp::Drawing {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {
// A curve holds its start point and three more per segment, so four points are the least that
// draws something; a lone moveToPoint gives one.
bool HasSegments(const CBezierPath& path)
{
    for (const auto& c : path.Curves())
        if (c->Points().size() >= 4)
            return true;
    return false;
}
} // namespace

void drawStitches2d(IGraphicsContext& gc, const MyObject& object, RGBA& colour, float lineWidth,
                    EDrawStitches2DStyle /*style*/)
{
    const RGBA black{0, 0, 0, 255};
    if (object.ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch) {
        setStitches2dColor(&object, colour, 0.3f, black);
        return;
    }
    // Alpha 0 means that no colour has been set yet, so a half transparent grey stands in.
    if (colour.alpha == 0)
        colour = RGBA{76, 76, 76, 127};

    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> threads;
    {
        const ShapeListObjects::StitchBufferHandle buffer = object.GetStitchBuffer();
        if (buffer.get() == nullptr)
            return;
        // The call with a null target gives the count to allocate for; the second resize cuts the
        // vector to what was really copied. The handle is released at the end of this block, and
        // the drawing works on the copies.
        stitches.resize(buffer->GetStitches(nullptr, kMaxDrawnStitches));
        stitches.resize(buffer->GetStitches(stitches.data(), uint32_t(stitches.size())));
        threads.resize(buffer->GetColours(nullptr, kMaxDrawnStitches));
        threads.resize(buffer->GetColours(threads.data(), uint32_t(threads.size())));
    }
    // Taken out before any index is used, so the previous-stitch lookups below see the remaining
    // stitches alone.
    std::erase_if(stitches, [](const CEmbStitch& s) { return s.stitchType == EmbStitchType::Applique; });
    if (stitches.size() < 2)
        return;

    IDrawingFactory& f = gc.Factory();
    auto make = [&f](const RGBA& c, int alpha) {
        return f.MakeShColor(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue), alpha);
    };
    gc.SaveGraphicsState();
    const PointI* first = object.GetFirstPoint(nullptr);
    const PointI start = first ? *first : stitches[0].pt;
    auto toF = [](PointI p) { return PointF{float(p.x), float(p.y)}; };

    size_t nextThread = 0;
    bool afterTrim = false;
    // One pass strokes one path of at most kStitchRunLength stitches. It starts at the stitch
    // before the run, so that consecutive runs join without a gap.
    for (size_t i = 0; i < stitches.size();) {
        auto path = std::make_shared<CBezierPath>();
        path->moveToPoint(toF(i == 0 ? start : stitches[i - 1].pt), false);
        // Made before the run is walked; a change at its end alters colour only after the stroke.
        ColorPtr lineColour = make(colour, colour.alpha);
        bool endedAtChange = false;
        const size_t end = std::min(stitches.size(), i + size_t(kStitchRunLength));
        for (; i < end; ++i) {
            const CEmbStitch& s = stitches[i];
            if (s.stitchType == EmbStitchType::ColourChange) {
                endedAtChange = true;
                // The break skips the loop's own increment, so the change is stepped over here;
                // otherwise the next run would meet it again.
                ++i;
                break;
            }
            if (afterTrim) {
                // No line across a trim.
                if (HasSegments(*path))
                    gc.StrokePath(path, lineWidth, lineColour, SStrokeStyle{.stitchLines = true});
                path->removeAllPoints();
                path->moveToPoint(toF(s.pt), false);
            } else {
                path->lineToPoint(toF(s.pt));
            }
            // Kept outside the run, so a trim that ends one run still breaks the line at the start
            // of the next.
            afterTrim = s.stitchType == EmbStitchType::Trim;
        }
        if (HasSegments(*path))
            gc.StrokePath(path, lineWidth, lineColour, SStrokeStyle{.stitchLines = true});
        if (endedAtChange) {
            // A change with no thread left keeps the colour.
            if (nextThread < threads.size())
                setStitches2dColor(threads[nextThread], colour, 0.3f, black);
            ++nextThread;
            afterTrim = false;
        }
    }

    // A line width of 0.4 gives squares with a side of 1, reaching 0.5 to either side of the
    // needle point.
    const float side = 2.5f * lineWidth;
    const ColorPtr dotColour = make(colour, 128);
    std::vector<RectF> dots;
    dots.reserve(std::min(stitches.size(), size_t(kNeedleDotBatch)));
    // The first stitch gets no square, nor do stitches of another type than Stitch. Full batches
    // are filled at once, which bounds the memory for the rectangles.
    for (size_t i = 1; i < stitches.size(); ++i) {
        if (stitches[i].stitchType != EmbStitchType::Stitch)
            continue;
        dots.push_back(RectF{float(stitches[i].pt.x) - side / 2, float(stitches[i].pt.y) - side / 2, side, side});
        if (dots.size() == size_t(kNeedleDotBatch)) {
            gc.FillRects(dots.data(), dots.size(), dotColour);
            dots.clear();
        }
    }
    if (!dots.empty())
        gc.FillRects(dots.data(), dots.size(), dotColour);
    gc.RestoreGraphicsState();
}

} // namespace QorSoftware::VodApp::Drawing
