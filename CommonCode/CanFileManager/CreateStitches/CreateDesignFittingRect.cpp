/*
 * Fits a design to a rectangle by trial: each round stitches the whole list at one scale, measures
 * the stitch bounds, grades them and derives the next scale from the measured size. Each round is
 * kept as an attempt, because a later one can turn out worse than an earlier one. The loop stops
 * at the first acceptable grade or when the attempts run out. The best attempt is then moved to
 * the centre of the rectangle and handed over with the transform that describes it.
 */
#include "CanFileManager/CreateStitches/CreateDesignFittingRect.h"

#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace QorSoftware::CanFileManager {

namespace {

using CommonTypes::RectI;
using Flag = ECreateDesignFittingRectFlag;

// The order of the values matters: the final choice compares them with >, so a snug fit beats a
// roomy one and either beats no fit.
enum FitState : int { NoFit = 0, FitsWithRoom = 1, FitsSnugly = 2 };

struct Attempt {
    std::unique_ptr<Qh4::IEmbSubDesign> design;
    DesignFittingScale scale;
    RectI bounds;
    int64_t width = 0;
    int64_t height = 0;
    FitState state = NoFit;
};

// 64-bit, so that extreme coordinates cannot overflow.
int64_t Width(const RectI& r) { return int64_t(r.right) - r.left; }
int64_t Height(const RectI& r) { return int64_t(r.bottom) - r.top; }

FitState StateOf(const Attempt& a, const RectI& rect, int32_t margin, bool independent)
{
    const int64_t rw = Width(rect), rh = Height(rect);
    // Reaching the full size already counts as no fit: a width of 100 fails in a rectangle 100
    // wide, 99 passes.
    if (a.width >= rw || a.height >= rh)
        return NoFit;
    // With margin 4 the snug band of a 100 by 100 rectangle starts at 96. A design of 97 by 50 is
    // snug under a common scale, where one axis at the limit stops all growth, but has room when
    // the axes scale apart, since its height can still grow.
    const int64_t rw2 = rw - margin, rh2 = rh - margin;
    if (!independent)
        return a.width < rw2 && a.height < rh2 ? FitsWithRoom : FitsSnugly;
    return a.width >= rw2 && a.height >= rh2 ? FitsSnugly : FitsWithRoom;
}

// The factor that maps the extent onto the target; none for an axis without extent
// (one stitch, a straight line along the other axis, no stitch at all), where the
// division would give an infinite or negative factor.
optional<float> Factor(int64_t target, float current, int64_t extent)
{
    if (extent <= 0)
        return {};
    return float(target) * current / float(extent);
}

DesignFittingScale Rescale(const Attempt& a, const RectI& rect, bool independent)
{
    // Aims two units below the full size, as StateOf rejects an equal one: a width of 200 at scale
    // 1 in a rectangle 100 wide gives 98 * 1 / 200 = 0.49. The current scale is already in the
    // factor, which therefore replaces it.
    const optional<float> fx = Factor(int64_t(rect.right) - 2 - rect.left, a.scale.sx, a.width);
    const optional<float> fy = Factor(int64_t(rect.bottom) - 2 - rect.top, a.scale.sy, a.height);
    if (independent)
        return {fx ? *fx : a.scale.sx, fy ? *fy : a.scale.sy};
    // The smaller factor keeps both axes inside; with one measurable axis that one decides, and
    // with none the scale stays as it is.
    if (fx && fy) {
        const float f = std::min(*fx, *fy);
        return {f, f};
    }
    if (fx)
        return {*fx, *fx};
    if (fy)
        return {*fy, *fy};
    return a.scale;
}

// A dimension that grew, or a difference too large to tell, never counts as shrunk.
int64_t Shrinkage(int64_t first, int64_t best)
{
    constexpr int64_t kNone = std::numeric_limits<int32_t>::max();
    const int64_t d = first - best;
    return d < 0 || d >= kNone ? kNone : d;
}

bool Shrunk(const std::vector<Attempt>& attempts, const Attempt& best)
{
    if (attempts.size() < 2)
        return false;
    // The smaller reduction counts and must reach 6. An axis that grew yields the maximum and
    // leaves the decision to the other: 110 by 60 becoming 98 by 61 gives 12, which is shrunk.
    const int64_t m = std::min(Shrinkage(attempts.front().width, best.width),
                               Shrinkage(attempts.front().height, best.height));
    return m >= 6 && m != std::numeric_limits<int32_t>::max();
}

} // namespace

optional<DesignFittingRectResult> CreateDesignFittingRect(const ShapeListObjects::CShapeList& list, const RectI& rect,
                                                          const ShapeListObjects::CreateStitchesParams& params,
                                                          CreateDesignFittingRectOptions options)
{
    const bool independent = options.flags.count(Flag::IndependentAxes) != 0;
    const bool acceptRoom = options.flags.count(Flag::AcceptFitWithRoom) != 0;
    const bool acceptNoFit = options.flags.count(Flag::AcceptNoFit) != 0;
    const int32_t maxAttempts = options.maxAttempts ? *options.maxAttempts : 5;
    const int32_t margin = options.margin ? *options.margin : 4;

    std::vector<Attempt> attempts;
    bool noFitAllowed = false;
    DesignFittingScale scale = options.initialScale;
    for (int32_t i = 0; i < maxAttempts; ++i) {
        Attempt a;
        a.design = std::make_unique<Qh4::CEmbSubDesign>();
        a.scale = scale;
        // A copy per round keeps the caller's parameters unchanged; a scale already set in them is
        // replaced, not combined.
        ShapeListObjects::CreateStitchesParams attemptParams = params;
        attemptParams.scale.sx = scale.sx;
        attemptParams.scale.sy = scale.sy;
        // Clean objects would only stream the stitches of an earlier scale.
        for (const auto& entry : list.entries())
            if (entry && entry->object)
                entry->object->SetDirty(true);
        list.CreateStitchesFinal(attemptParams, *a.design);
        a.bounds = Qh4::GetBounds(*a.design, Qh4::EGetBounds::Stitches);
        a.width = Width(a.bounds);
        a.height = Height(a.bounds);
        a.state = StateOf(a, rect, margin, independent);
        attempts.push_back(std::move(a));
        const Attempt& last = attempts.back();
        if (last.state == FitsSnugly || (last.state == FitsWithRoom && acceptRoom) ||
            (last.state == NoFit && acceptNoFit)) {
            noFitAllowed = acceptNoFit;
            break;
        }
        scale = Rescale(last, rect, independent);
    }

    DesignFittingRectResult result;
    if (attempts.empty())
        return result;
    Attempt* best = &attempts.front();
    for (Attempt& a : attempts) {
        // Grade first, then width, then height; on a full tie the earlier attempt stays.
        if (a.state > best->state || (a.state == best->state && a.width > best->width) ||
            (a.state == best->state && a.width == best->width && a.height > best->height))
            best = &a;
    }
    // When the attempts run out without a fit, the result goes back with a null design.
    if (!noFitAllowed && best->state == NoFit)
        return result;

    // Difference of the centres: for a rectangle from 0 to 100 and stitches from 20 to 60 this is
    // 50 - 40 = 10.
    const int64_t dx = (int64_t(rect.left) + rect.right) / 2 - (int64_t(best->bounds.left) + best->bounds.right) / 2;
    const int64_t dy = (int64_t(rect.top) + rect.bottom) / 2 - (int64_t(best->bounds.top) + best->bounds.bottom) / 2;
    Qh4::StitchAlgorithms::Transform(*best->design, Maths::AffineTransform{1, 0, 0, 1, float(dx), float(dy)});
    result.fitsWithRoom = best->state == FitsWithRoom;
    result.shrunk = Shrunk(attempts, *best);
    // The stitches were made at this scale, so they needed just the shift; object coordinates need
    // both, scale first and then shift.
    result.transform = Maths::AffineTransform{best->scale.sx, 0, 0, best->scale.sy, float(dx), float(dy)};
    result.scale = best->scale;
    result.design = std::move(best->design);
    return result;
}

} // namespace QorSoftware::CanFileManager
