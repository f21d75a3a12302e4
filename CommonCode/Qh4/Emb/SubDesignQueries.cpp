/*
 * Measures, transforms, copies and extends whole sub-designs by visiting their stitches. Bounds
 * grow from an inverted rectangle that stands for no point, and uniting several bounds skips such
 * rectangles. The appending functions start from a copy of the last stitch, which serves as the
 * model for what they add, so they do nothing on a design without stitches. GetBounds and Copy
 * take a direct path for a plain CEmbSubDesign and the virtual visit for other designs, with the
 * same per-stitch code on both. A separate helper edits UTF-8 text by code point.
 */
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/SubDesignTravel.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"

#include <algorithm>
#include <typeinfo>

namespace QorSoftware::Qh4 {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {
// The minimum starts above the maximum so that the first point sets all four sides: a stitch at
// (7, 3) gives (7, 3, 7, 3). This holds for coordinates between the two values.
constexpr int32_t kInvertedMin = 0x1FFFFFFF;
constexpr int32_t kInvertedMax = -0x20000000;
} // namespace

bool IsInvertedRect(const RectI& r) { return r.left > r.right || r.top > r.bottom; }

RectI NoBounds() { return RectI{kInvertedMin, kInvertedMin, kInvertedMax, kInvertedMax}; }

RectI GetBounds(const IEmbSubDesign& design, EGetBounds what)
{
    RectI r = NoBounds();
    const auto widen = [&](const CEmbStitch& s, unsigned, unsigned) {
        if (s.stitchType != EmbStitchType::Applique) {
            WidenBounds(r, s.pt);
        } else if (what == EGetBounds::StitchesAndApplique) {
            // The cast gives null for a stitch without data or with data of another kind, which
            // then adds nothing.
            if (auto* data = dynamic_cast<const AppliqueData*>(s.GetEmbStitchData()))
                data->UpdateBounds(r);
        }
        return IEmbSubDesign::VisitContinuation::Continue;
    };
    // The plain sub-design is walked without a call through a function object per stitch.
    if (const auto* plain = dynamic_cast<const CEmbSubDesign*>(&design);
        plain != nullptr && typeid(*plain) == typeid(CEmbSubDesign))
        plain->VisitStitchesInPlace(widen);
    else
        design.VisitStitches(widen);
    return r;
}

RectI GetBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs, EGetBounds what)
{
    std::vector<RectI> bounds;
    for (const auto& d : designs)
        if (d)
            bounds.push_back(GetBounds(*d, what));
    // Null entries are skipped above but still make the list non-empty: a list of nulls alone
    // yields the inverted rectangle, not (0, 0, 0, 0).
    return UniteBounds(!designs.empty(), bounds);
}

RectI UniteBounds(bool designs, const std::vector<RectI>& bounds)
{
    if (!designs)
        return RectI{0, 0, 0, 0};
    // Only a rectangle that holds no point is replaced: a first sub-design on one
    // horizontal or vertical line still counts.
    RectI r = NoBounds();
    // (0, 5, 10, 5) has top equal to bottom and still counts; united with (20, 0, 30, 2) it gives
    // (0, 0, 30, 5).
    for (const RectI& b : bounds) {
        if (IsInvertedRect(b))
            continue;
        if (IsInvertedRect(r)) {
            r = b;
            continue;
        }
        r.left = std::min(r.left, b.left);
        r.top = std::min(r.top, b.top);
        r.right = std::max(r.right, b.right);
        r.bottom = std::max(r.bottom, b.bottom);
    }
    return r;
}

} // namespace QorSoftware::Qh4

namespace QorSoftware::Qh4::Private {

// The last entry of stitches is the model for everything but point and type. The callers here seed
// the vector with the design's last stitch and later skip index 0, which the design already holds.
void AddSplitStitches(PointI from, PointI to, EmbStitchType typeBetween, EmbStitchType typeLast, double maxLength,
                      std::vector<CEmbStitch>& stitches, std::vector<PointI>* points)
{
    if (from == to || stitches.empty())
        return;
    // A copy rather than a reference, because push_back below may move the vector's storage.
    const CEmbStitch model = stitches.back();
    std::vector<PointI> local;
    std::vector<PointI>& pts = points ? *points : local;
    Maths::GetStitchPointsAlongLine(from, to, pts, maxLength);
    for (size_t i = 0; i < pts.size(); ++i) {
        CEmbStitch s = model;
        s.pt = pts[i];
        // Of three points the first two get typeBetween and the third typeLast; a single point
        // gets typeLast.
        s.stitchType = i + 1 < pts.size() ? typeBetween : typeLast;
        stitches.push_back(std::move(s));
    }
}

} // namespace QorSoftware::Qh4::Private

namespace QorSoftware::Qh4::StitchAlgorithms {

void VisitAllStitches(const IEmbSubDesign& design, const std::function<void(const CEmbStitch&, unsigned, unsigned)>& f)
{
    design.VisitStitches([&f](const CEmbStitch& s, unsigned i, unsigned c) {
        f(s, i, c);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
}

void Transform(IEmbSubDesign& design, const Maths::AffineTransform& t)
{
    design.MutateStitches([&t](CEmbStitch& s, unsigned, unsigned) {
        const PointI p = TransformedPoint(s.pt, t);
        const bool moved = !(p == s.pt);
        if (moved)
            s.pt = p;
        // Stitch data is transformed even where rounding leaves the point in place, so a stitch
        // with data is reported as changed either way.
        if (auto* data = s.GetEmbStitchData()) {
            data->Transform(t);
            return MutateDidChange::Changed;
        }
        return moved ? MutateDidChange::Changed : MutateDidChange::Unchanged;
    });
    auto params = design.GetRecreationParams();
    if (auto* p = dynamic_cast<const RecreationParams::CEmbRecreationParameters*>(params.get())) {
        // The record is read through a pointer to const, and Copy passes that pointer on to
        // another design, so a clone is transformed and set in its place. Records of other types
        // stay as they are.
        std::unique_ptr<libQh4::RecreationParameters> c = p->Clone();
        if (auto* e = dynamic_cast<RecreationParams::CEmbRecreationParameters*>(c.get())) {
            e->Transform(t);
            design.SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters>(std::move(c)));
        }
    }
}

void CopyTexts(const IEmbSubDesign& source, IEmbSubDesign& target)
{
    // Without this, a text type that target has and source lacks would keep its old text.
    for (EmbTextType type : target.EnumerateTextTypes())
        target.SetDesignText(type, optional<std::string>());
    for (EmbTextType type : source.EnumerateTextTypes())
        target.SetDesignText(type, optional<std::string>(source.GetDesignText(type, std::wstring(1, L'\u2028'))));
}

// The two designs must be different objects, since target is emptied before source is read.
void Copy(const IEmbSubDesign& source, IEmbSubDesign& target, bool withTexts)
{
    target.ClearOtherData();
    target.ClearStitchesAndColours();
    if (withTexts)
        CopyTexts(source, target);
    const auto copyStitch = [&source](IEmbSubDesign& to, const CEmbStitch& s, unsigned c) {
        // A colour change goes in together with its thread, looked up in source by the visit's
        // colour index; target's own colours were cleared above.
        if (s.stitchType == EmbStitchType::ColourChange)
            to.AddColourStitch(source.GetColour(c), s.pt, s.selected, s.visible);
        else
            to.AddStitch(s);
    };
    const auto* from = dynamic_cast<const CEmbSubDesign*>(&source);
    auto* to = dynamic_cast<CEmbSubDesign*>(&target);
    // The dynamic_cast accepts subclasses as well, so the exact types are compared; a subclass on
    // either side takes the general path through the virtual calls.
    if (from != nullptr && to != nullptr && typeid(*from) == typeid(CEmbSubDesign) &&
        typeid(*to) == typeid(CEmbSubDesign)) {
        // Plain designs, the common case (every undo snapshot and save copies them): the
        // same copy in one allocation, without a call through a function object per stitch.
        to->stitches.reserve(from->stitches.size());
        from->VisitStitchesInPlace([&](const CEmbStitch& s, unsigned, unsigned c) {
            copyStitch(*to, s, c);
            return IEmbSubDesign::VisitContinuation::Continue;
        });
    } else {
        VisitAllStitches(source, [&](const CEmbStitch& s, unsigned, unsigned c) { copyStitch(target, s, c); });
    }
    target.SetRecreationParams(source.GetRecreationParams());
    target.SetType(source.GetType());
    target.SetHoopSide(source.GetHoopSide());
}

optional<CEmbStitch> LastStitch(const IEmbSubDesign& design)
{
    optional<CEmbStitch> result;
    if (design.GetStitchCount() == 0)
        return result;
    // The reverse visit starts at the end, so its first stitch is the one wanted and the visit
    // stops there. The result is a copy, which callers can keep using while they add to the
    // design.
    design.VisitStitchesR([&result](const CEmbStitch& s, unsigned, unsigned) {
        result = s;
        return IEmbSubDesign::VisitContinuation::Stop;
    });
    return result;
}

optional<CEmbStitch> FirstStitch(const IEmbSubDesign& design)
{
    optional<CEmbStitch> result;
    if (design.GetStitchCount() == 0)
        return result;
    design.VisitStitches([&result](const CEmbStitch& s, unsigned, unsigned) {
        result = s;
        return IEmbSubDesign::VisitContinuation::Stop;
    });
    return result;
}

void AddNeedlePointLine(const PointI& target, IEmbSubDesign& design, double maxLength, bool needleFlag, bool visible,
                        bool flag)
{
    auto last = LastStitch(design);
    if (!last)
        return;
    // There is no line to split here. needleFlag acts as skipIfSame: true adds nothing, false adds
    // one stitch on the same spot.
    if (last->pt == target) {
        AddNeedlePoint(target, design, needleFlag, visible, false);
        return;
    }
    std::vector<CEmbStitch> stitches{*last};
    Private::AddSplitStitches(last->pt, target, EmbStitchType::Stitch, EmbStitchType::Stitch, maxLength, stitches,
                              nullptr);
    for (size_t i = 1; i < stitches.size(); ++i) {
        // Overrides the values taken over from the model stitch.
        stitches[i].visible = visible;
        stitches[i].selected = flag;
        design.AddStitch(std::move(stitches[i]));
    }
}

void AddNeedlePoint(const PointI& point, IEmbSubDesign& design, bool skipIfSame, bool visible, bool firstFlag)
{
    auto last = LastStitch(design);
    if (!last || (skipIfSame && last->pt == point))
        return;
    CEmbStitch s(point, EmbStitchType::Stitch, firstFlag, visible);
    // last is a local copy, so its data can be moved out of it.
    s.stitchData = std::move(last->stitchData);
    design.AddStitch(std::move(s));
}

// Unlike AddNeedlePointLine, this leaves the new stitches the selected and visible values of the
// last stitch, and it lets the final one have its own type.
void StitchOutPut(const PointI& to, EmbStitchType typeBetween, EmbStitchType typeLast, double maxLength,
                  IEmbSubDesign& design)
{
    const auto last = LastStitch(design);
    if (!last || last->pt == to)
        return;
    std::vector<CEmbStitch> v{*last};
    Private::AddSplitStitches(last->pt, to, typeBetween, typeLast, maxLength, v, nullptr);
    for (size_t i = 1; i < v.size(); ++i)
        design.AddStitch(std::move(v[i]));
}

} // namespace QorSoftware::Qh4::StitchAlgorithms

namespace QorSoftware {

std::string Utf8RoundTripProcessor(const std::string& text, const std::function<void(std::u32string&)>& process)
{
    // One element per code point lets process replace, add or remove characters without cutting a
    // multi-byte sequence; the length may change.
    std::u32string expanded = ExpandUtf8<char32_t>(text);
    process(expanded);
    std::string out;
    for (char32_t c : expanded)
        AppendUtf8(unsigned(c), out);
    return out;
}

} // namespace QorSoftware
