/*
 * Fits a list of design objects into a small rectangle and draws them there through the current
 * platform context. Collecting walks the list once and gathers the point groups; fitting turns
 * those and the stitches into bounds and a scale; drawing repeats neither step but uses both
 * results. The fit can also be asked for by itself and comes out of the same code, so it agrees
 * with the picture. While drawing, the thread is carried from entry to entry, so the order of the
 * list matters. The accessors at the end make their colours on first use.
 */
#include "VodApp/Drawing/Filmstrip.h"

#include "VodApp/CanObj/Bounds.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/Drawing/ShapeListDrawing.h"
#include "VodApp/VodList.h"

#include "CanFileManager/ObjectViews.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace QorSoftware::VodApp {

namespace {

using Drawing::CBezierPath;
using Drawing::IGraphicsContext;
using ShapeListObjects::PointI;
using ShapeListObjects::PointF;

// The object is borrowed from the list entry, which has to stay alive as long as this does. The
// groups are collected once and serve both the fit and the drawing.
struct FilmstripEntry {
    const MyObject* object = nullptr;
    EnumPointDataHelperRO groups;
};

// The tighter direction decides: bounds of 200 by 50 units in 40 by 40 points give min(40 / 50, 40
// / 200) = 0.2. An extent below 2 units counts as 2, so a single point or a straight line does not
// divide by zero. The extents are subtracted as doubles, before any narrowing.
float FilmstripScale(const Bounds& b, float availW, float availH)
{
    const double w = std::max<double>(double(b.maxX) - b.minX, 2), h = std::max<double>(double(b.maxY) - b.minY, 2);
    return float(std::min(double(availH) / h, double(availW) / w));
}

enum class FilmstripDot { Start, End, StartAndEnd };

// Diameter d and line width w are in design units; the caller has already divided its point sizes
// by the scale. The grey ring is stroked last so that it lies over both fills.
void FilmstripDisc(IGraphicsContext& gc, PointI centre, float d, float w, FilmstripDot kind)
{
    Drawing::IDrawingFactory& f = gc.Factory();
    const auto green = f.MakeShColor(80, 205, 70, 255), red = f.MakeShColor(245, 100, 100, 255);
    const float cx = float(centre.x), cy = float(centre.y);
    auto disc = std::make_shared<CBezierPath>();
    disc->ovalInRect(Drawing::RectF{cx - d / 2, cy - d / 2, d, d}, Drawing::EBPSetExpandOrigin::Leave);
    gc.FillPath(disc, kind == FilmstripDot::End ? red : green);
    if (kind == FilmstripDot::StartAndEnd) {
        // An object that ends where it starts: the red half over the green disc.
        const auto at = [&](float x, float y) { return PointF{cx + x * d, cy + y * d}; };
        auto half = std::make_shared<CBezierPath>();
        // The offsets are fractions of the diameter. The three corner points lie about 0.496 d
        // from the centre, so the two curves follow the disc's edge, and closePath cuts back along
        // the diagonal to leave a half disc.
        half->moveToPoint(at(-0.3504f, 0.3509f), false);
        half->curveToPoint1(at(-0.5451f, 0.1567f), at(-0.5451f, -0.1572f), at(-0.3509f, -0.3514f));
        half->curveToPoint1(at(-0.1567f, -0.5451f), at(0.1572f, -0.5461f), at(0.3514f, -0.3519f));
        half->closePath();
        gc.FillPath(half, red);
    }
    gc.StrokePath(disc, w, f.MakeShColor(128, 128, 128, 255), Drawing::SStrokeStyle{});
}

} // namespace

// The quotient turns points into design units, and adding 0.99 before cutting off rounds up: at u
// = 0.4, 3 / 0.4 + 0.99 = 8.49 gives 8. The cap bounds the result when u is close to zero.
int32_t FilmstripDotMargin(float u)
{
    return int32_t(std::trunc(std::min(kFilmstripInset / u + 0.99f, float(Bounds::kResetMin))));
}

namespace {

// Skips null entries and entries without object, and keeps the order of the rest, which is the
// order they are drawn in.
std::vector<std::unique_ptr<FilmstripEntry>> CollectFilmstripEntries(const std::vector<const VodListObj*>& entries)
{
    std::vector<std::unique_ptr<FilmstripEntry>> kept;
    for (const VodListObj* entry : entries) {
        if (!entry || !entry->object)
            continue;
        auto e = std::make_unique<FilmstripEntry>();
        e->object = entry->object.get();
        e->groups.CollectFrom(*e->object, {});
        kept.push_back(std::move(e));
    }
    return kept;
}

// Returns the default fit, marked empty, when neither groups nor stitches contributed to the
// bounds.
FilmstripFit FitFilmstripEntries(const std::vector<std::unique_ptr<FilmstripEntry>>& kept,
                                 QorPlatform::Graphics::RectF rect, bool withEnds)
{
    FilmstripFit fit;
    Bounds bounds = Bounds::ResetState();
    for (const auto& e : kept) {
        bounds.Process(e->groups, "outline\0");
        // The handle stays in scope for the whole loop because the stitch pointers come from its
        // buffer.
        const ShapeListObjects::StitchBufferHandle buffer = e->object->GetStitchBuffer();
        if (buffer.get())
            for (const auto* s = buffer->BeginStitch(); s != buffer->EndStitch(); ++s)
                bounds.Process(s->pt);
    }
    if (bounds.IsEmpty())
        return fit;
    // A rectangle narrower than the inset would give a negative size, for example 2 - 3 = -1; the
    // floor of 1 point keeps the scale positive.
    const float availW = std::max(float(rect.width) - kFilmstripInset, 1.0f);
    const float availH = std::max(float(rect.height) - kFilmstripInset, 1.0f);
    float u = FilmstripScale(bounds, availW, availH);
    if (withEnds) {
        Bounds grown = bounds;
        // The dots have a fixed size in points, so their room in design units depends on the
        // scale, which in turn depends on that room. A few passes bring the two together. Each
        // pass starts again from the plain bounds, as otherwise the margins of earlier passes
        // would pile up.
        for (int pass = 0; pass < kFilmstripDotPasses; ++pass) {
            grown = bounds;
            grown.margin = FilmstripDotMargin(u);
            for (const auto& e : kept) {
                if (const PointI* first = e->object->GetFirstPoint(nullptr))
                    grown.Process(*first);
                if (const PointI* last = e->object->GetLastPoint(nullptr))
                    grown.Process(*last);
            }
            u = FilmstripScale(grown, availW, availH);
        }
        // These are the bounds of the last pass, the ones u was just computed from, so the two
        // belong together.
        bounds = grown;
    }
    fit.bounds = bounds;
    fit.u = u;
    // Written as !(u > 0) so that a NaN scale is also taken as empty.
    fit.empty = !(u > 0) || !std::isfinite(u);
    return fit;
}

} // namespace

FilmstripFit FitForFilmstrip(const std::vector<const VodListObj*>& entries, QorPlatform::Graphics::RectF rect,
                             bool withEnds)
{
    return FitFilmstripEntries(CollectFilmstripEntries(entries), rect, withEnds);
}

// The thread is taken by value because colour change objects in the list replace it on the way.
void DrawToFilmstrip(const std::vector<const VodListObj*>& entries, QorPlatform::Graphics::RectF rect,
                     std::optional<Qh4::CEmbThread> thread, float /*unused*/, bool withEnds)
{
    const auto kept = CollectFilmstripEntries(entries);
    const FilmstripFit fit = FitFilmstripEntries(kept, rect, withEnds);
    if (fit.empty)
        return;
    const Bounds& bounds = fit.bounds;
    const float u = fit.u;
    const auto context = QorPlatform::Graphics::GraphicsContext::CurrentContext();
    if (!context)
        return;
    context->SaveState();
    // The transform given last acts first on a point: the centre of the bounds goes to the origin,
    // is scaled, then moved to the middle of the rectangle. With x bounds 100 to 300, u = 0.2 and
    // a rectangle from 0 to 43, x = 100 becomes -100, then -20, then 1.5, half the inset.
    context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(rect.x + rect.width * 0.5,
                                                                             rect.y + rect.height * 0.5));
    context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(u, u));
    context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(
        -(double(bounds.minX) + bounds.maxX) * 0.5, -(double(bounds.minY) + bounds.maxY) * 0.5));
    // This wraps the same current context the transforms were just put on, so everything inside is
    // drawn in design units.
    Drawing::WithGC_OSX([&](IGraphicsContext& gc) {
        // One point expressed in design units; multiplying by it keeps lines and dots the same
        // size at any scale.
        const float s = 1.0f / u;
        for (const auto& e : kept) {
            for (const auto& group : e->groups.groups)
                Drawing::DrawForStyle(gc, group->name.c_str(), group->data, group->object ? group->object : e->object,
                                      Drawing::DrawStyle::Filmstrip, s);
            // A colour change sets the thread before its own stitches are drawn, and it stays in
            // force for the entries after it.
            if (e->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch)
                if (const auto* change = dynamic_cast<const ShapeListObjects::IColourChangeView*>(e->object))
                    thread = change->GetEmbThread();
            Drawing::RGBA colour{0, 0, 0, 0};
            Drawing::DrawStitchesForFilmstrip(gc, -1, thread ? &*thread : nullptr, colour, *e->object);
            if (!withEnds)
                continue;
            const PointI* first = e->object->GetFirstPoint(nullptr);
            const PointI* last = e->object->GetLastPoint(nullptr);
            if (!first || !last)
                continue;
            // At u = 0.2, s is 5 and the 6 point dot becomes 30 design units wide.
            const float d = kFilmstripDotDiameter * s;
            if (*first == *last) {
                FilmstripDisc(gc, *first, d, s, FilmstripDot::StartAndEnd);
            } else {
                FilmstripDisc(gc, *first, d, s, FilmstripDot::Start);
                FilmstripDisc(gc, *last, d, s, FilmstripDot::End);
            }
        }
    });
    context->RestoreState();
}

void DrawToFilmstrip(const VodListObj& entry, QorPlatform::Graphics::RectF rect,
                     const std::optional<Qh4::CEmbThread>& thread, float unused, bool withEnds)
{
    if (!entry.object)
        return;
    DrawToFilmstrip(std::vector<const VodListObj*>{&entry}, rect, thread, unused, withEnds);
}

namespace {

// Every accessor passes its own flag and slot. Once filled, the slot is not written again, so the
// returned reference stays valid. If making the colour throws, call_once leaves the flag unset and
// the next call tries again.
const QorPlatform::Graphics::Color& DrawColourMadeOnce(std::once_flag& once, std::unique_ptr<QorPlatform::Graphics::Color>& slot,
                                                       int r, int g, int b)
{
    static std::mutex lock;
    std::call_once(once, [&] {
        const std::lock_guard<std::mutex> hold(lock);
        slot = std::make_unique<QorPlatform::Graphics::Color>(
            QorPlatform::Graphics::Color{r / 255.0, g / 255.0, b / 255.0, 1.0});
    });
    return *slot;
}

} // namespace

// The statics sit inside the generated function, so each colour has a flag and slot to itself and
// is made at its first call.
#define QOR_DRAW_COLOUR(name, r, g, b)                                                                                 \
    const QorPlatform::Graphics::Color& DrawColours::name()                                                            \
    {                                                                                                                  \
        static std::once_flag once;                                                                                    \
        static std::unique_ptr<QorPlatform::Graphics::Color> slot;                                                     \
        return DrawColourMadeOnce(once, slot, r, g, b);                                                                \
    }
// StartGreen and StartRed have the same values as the colours written out in FilmstripDisc; a
// change to one place does not reach the other.
QOR_DRAW_COLOUR(StartGreen, 80, 205, 70)
QOR_DRAW_COLOUR(StartRed, 245, 100, 100)
QOR_DRAW_COLOUR(LastHandleInCurveFill, 255, 255, 0)
QOR_DRAW_COLOUR(ResizeBlue, 107, 143, 237)
#undef QOR_DRAW_COLOUR

} // namespace QorSoftware::VodApp
