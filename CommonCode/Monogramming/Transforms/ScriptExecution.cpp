/*
 * Runs an envelope script on monogram letters. MakeLetteringFromScript parses the lines, builds a
 * record for each letter that has points, applies the transforms in line order and then hands out
 * the outlines. Apart from the two rotations, the transforms here work out a shift or mapping from
 * the rectangles and baselines in TransformData and pass it to ProcessChar, which moves points,
 * outline, rectangle and baseline together. Each transform starts from the state its predecessors
 * left, so line order matters. The rotations move points and outline but leave rectangles and
 * baselines as they were.
 */
#include "Monogramming/Transforms/ScriptExecution.h"

#include "Maths/Rounding.h"
#include "Monogramming/Transforms/PointTransforms.h"
#include "Monogramming/Transforms/PolygonMaths.h"
#include "Monogramming/Transforms/ScriptSequence.h"
#include "Monogramming/Transforms/ShapeListData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MonoTransforms::Scripting {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Letters live well inside 32 bits; shifts and scales stay within this range so that
// no later sum overflows.
constexpr int64_t kWorkingRange = 536870911;
// Steps of 3 units along a side; a letter side longer than this many steps (about
// 4 m) gets coarser steps rather than an outline of unbounded size.
constexpr int64_t kMaxSideSteps = 1 << 16;

int32_t ToWorkingRange(int64_t v) { return int32_t(std::clamp(v, -kWorkingRange, kWorkingRange)); }

// Takes a 64-bit distance because callers subtract 32-bit coordinates; it is clamped before the
// transform sees it.
void ShiftX(TransformData& data, size_t index, int64_t dx)
{
    const auto t = MakeXShiftTransform(ToWorkingRange(dx));
    ProcessChar(t.get(), data.chars[index]);
}

void ShiftY(TransformData& data, size_t index, int64_t dy)
{
    const auto t = MakeYShiftTransform(ToWorkingRange(dy));
    ProcessChar(t.get(), data.chars[index]);
}

// Summed in 64 bits, so two large 32-bit edges cannot overflow. The division truncates towards
// zero: -3 and 0 give -1.
int64_t Half(int64_t a, int64_t b) { return (a + b) / 2; }

// Letters are rotated about (cx, 0) without updating their rectangles.
void RotatePoints(TransformData::Pts& letter, int64_t cx, double angleTenths)
{
    const double theta = angleTenths * std::numbers::pi / 1800.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const auto rotate = [&](PointI& p) {
        const double dx = double(int64_t(p.x) - cx);
        const double y = double(p.y);
        // With y downwards a positive angle turns clockwise on screen: cx 100 and 900 tenths take
        // (110, 0) to (100, 10).
        p = PointI{ToWorkingRange(int64_t(RoundHalfAwayFromZero(c * dx - s * y)) + cx),
                   RoundHalfAwayFromZero(s * dx + c * y)};
    };
    if (letter.enumerator) {
        letter.enumerator->Reset();
        while (letter.enumerator->MoveNext())
            rotate(letter.enumerator->GetCurrent());
    }
    for (PointI& p : letter.outline)
        rotate(p);
}

// ScaleChar's mapping about the working origin.
class Scale final : public ITransform {
public:
    Scale(int32_t xPercent, int32_t yPercent) : m_x(xPercent), m_y(yPercent) {}
    PointI operator()(const PointI& p) const override { return PointI{X(p.x), Y(p.y)}; }
    void AdjustForBaseline(int& baseline, RectI& rect) const override
    {
        // Rectangle and baseline go through the same X and Y as the points, so they still fit the
        // scaled letter. The product is taken in 64 bits and truncated: 150 percent of 7 is 10, of
        // -7 is -10.
        rect = RectI{X(rect.left), Y(rect.top), X(rect.right), Y(rect.bottom)};
        baseline = Y(baseline);
    }

private:
    int32_t X(int32_t v) const { return ToWorkingRange(int64_t(m_x) * v / 100); }
    int32_t Y(int32_t v) const { return ToWorkingRange(int64_t(m_y) * v / 100); }
    int32_t m_x, m_y;
};

// The control points of a script curve: (x, y) pairs, an odd last number ignored.
YTCurve SetupYTC(const std::vector<int32_t>& values, YOnly::LineType type, std::vector<PointI>& storage)
{
    // The returned curve points into storage, so the caller must keep storage alive and unchanged
    // while the curve is in use. Five values give two points; fewer than two values give count 0,
    // which YOnly treats as a failure.
    storage.clear();
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        storage.push_back(PointI{values[i], values[i + 1]});
    return YTCurve{int32_t(type), storage.data(), int32_t(storage.size())};
}

} // namespace

// Walks the rectangle from the top left corner along the top, right, bottom and left sides. Each
// side leaves out its starting corner and includes its end, so no corner is stored twice and the
// last point closes the outline at the top left. If the function returns early for an empty
// rectangle, a new record keeps empty sideStarts, which the joins check for.
void TransformData::CalculateRect(size_t index)
{
    if (index >= chars.size())
        return;
    Pts& letter = chars[index];
    letter.rect = letter.enumerator ? letter.enumerator->GetBoundingRect(kInvertedSeed) : kInvertedSeed;
    const RectI r = letter.rect;
    if (r.right < r.left || r.bottom < r.top)
        return;
    const PointI corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                               {r.left, r.top}};
    letter.outline.clear();
    letter.sideStarts.assign(1, 0);
    for (int k = 1; k <= 4; ++k) {
        const PointI a = corners[k - 1], b = corners[k];
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        // At least one step, so a side of zero length still yields a point and the division by n
        // below is valid. A QuickDist of 30 gives 10 steps.
        const int64_t n = std::clamp<int64_t>(Maths::QuickDist(b, a) / 3, 1, kMaxSideSteps);
        // Each point is computed from the corner a rather than from its neighbour, so rounding
        // does not build up and e == n lands exactly on b.
        for (int64_t e = 1; e <= n; ++e)
            letter.outline.push_back(PointI{int32_t(a.x + dx * e / n), int32_t(a.y + dy * e / n)});
        letter.sideStarts.push_back(int32_t(letter.outline.size()));
    }
}

// Points are written back through the reference GetCurrent returns. The outline keeps its number
// of points, so sideStarts stays valid. The rectangle is not measured again: AdjustForBaseline
// corrects it, so a transform must map it in step with the points. A null transform leaves the
// letter alone.
void ProcessChar(const ITransform* transform, TransformData::Pts& letter)
{
    if (!transform)
        return;
    if (letter.enumerator) {
        letter.enumerator->Reset();
        while (letter.enumerator->MoveNext()) {
            PointI& p = letter.enumerator->GetCurrent();
            p = (*transform)(p);
        }
    }
    for (PointI& p : letter.outline)
        p = (*transform)(p);
    if (letter.enumerator)
        letter.enumerator->Flush();
    transform->AdjustForBaseline(letter.baseline, letter.rect);
}

bool MakeLetteringFromScript(const std::vector<IPointEnumerator*>& letters, const std::vector<std::wstring>& lines,
                             double scale, const int32_t* params, int paramCount,
                             std::vector<std::vector<PointI>>* outlines, bool joins)
{
    ScriptSequence sequence;
    if (!sequence.Read(lines))
        return false;

    TransformData data;
    data.scale = scale;
    data.paramCount = paramCount;
    // Sized from paramCount even when params is null, so missing values read as zero; a negative
    // count copies nothing.
    data.params.assign(size_t(std::max(paramCount, 1)), 0);
    if (params)
        std::copy(params, params + std::max(paramCount, 0), data.params.begin());

    for (IPointEnumerator* e : letters) {
        if (!e)
            continue;
        // Probes for a first point. ProcessChar and RotatePoints reset the enumerator themselves,
        // so the probe costs no point. With letters A, null, an empty one and B, the script knows
        // A as 0 and B as 1.
        e->Reset();
        if (!e->MoveNext())
            continue;
        data.chars.push_back(TransformData::Pts{e, RectI{}, {}, {}, 0});
        data.CalculateRect(data.chars.size() - 1);
    }

    for (const auto& transform : sequence.Transforms())
        transform->ApplyTransform(data);

    // Outlines are appended; what the caller already had in the vector stays.
    if (outlines) {
        for (const auto& letter : data.chars)
            outlines->push_back(letter.outline);
        if (joins && data.chars.size() >= 2) {
            for (size_t i = 1; i < data.chars.size(); ++i) {
                const auto& a = data.chars[i - 1];
                const auto& b = data.chars[i];
                // Five entries mean the four sides were built. A letter without an outline has
                // none to index, so its joins are skipped.
                if (a.sideStarts.size() != 5 || b.sideStarts.size() != 5)
                    continue;
                // k runs from 0 to 3; entry 4 is the point count and would index past the end.
                const auto at = [](const TransformData::Pts& l, size_t k) {
                    return l.outline[size_t(l.sideStarts[k])];
                };
                // From the start of a's right side to the start of b's top side, then from the
                // start of a's bottom side to the start of b's left side: an upper and a lower
                // line across the gap. Each end lies one step past its corner.
                outlines->push_back({at(a, 1), at(b, 0)});
                outlines->push_back({at(a, 2), at(b, 3)});
            }
        }
    }
    return true;
}

// --- the transforms ---

void YAlign::ApplyTransform(TransformData& data) const
{
    const size_t n = data.chars.size();
    const auto rect = [&](size_t i) { return data.chars[i].rect; };
    // Shifts are gathered first and applied at the end, so each is measured on rectangles that
    // have not moved yet.
    std::vector<std::pair<size_t, int64_t>> shifts;
    switch (align) {
    case topAlign:
    case btmAlign:
    case ctrAlign:
    case ctrAboveBaseAlign:
        if (n < 2)
            return;
        // Letter 0 is the fixed reference. With y downwards, bottoms at 100 and 80 give d = 20,
        // which moves letter i down.
        for (size_t i = 1; i < n; ++i) {
            const RectI a = rect(0), b = rect(i);
            int64_t d = 0;
            if (align == topAlign)
                d = int64_t(a.top) - b.top;
            else if (align == btmAlign)
                d = int64_t(a.bottom) - b.bottom;
            else if (align == ctrAlign)
                d = Half(a.top, a.bottom) - Half(b.top, b.bottom);
            else
                d = Half(a.top, data.chars[0].baseline) - Half(b.top, data.chars[i].baseline);
            shifts.emplace_back(i, d);
        }
        break;
    case btm1top3Align:
        if (n != 3)
            return;
        // The middle letter stays: the first lines up with its bottom and the third with its top.
        // The other case mirrors this.
        shifts = {{0, int64_t(rect(1).bottom) - rect(0).bottom}, {2, int64_t(rect(1).top) - rect(2).top}};
        break;
    case top1btm3Align:
        if (n != 3)
            return;
        shifts = {{0, int64_t(rect(1).top) - rect(0).top}, {2, int64_t(rect(1).bottom) - rect(2).bottom}};
        break;
    }
    for (const auto& [i, d] : shifts)
        ShiftY(data, i, d);
}

void Italic::ApplyTransform(TransformData& data) const
{
    const auto t = MakeItalicTransform(0, angle);
    for (auto& letter : data.chars)
        ProcessChar(t.get(), letter);
}

void VariSkew::ApplyTransform(TransformData& data) const
{
    if (!data.IsValidChar(charIndex))
        return;
    // The row comes from the extent of all letters, while the skew edges below are the chosen
    // letter's own. Tops 10 and 20 with bottoms 90 and 110 give yHalf = 60.
    int64_t minTop = 536870911, maxBottom = -536870911;
    for (const auto& letter : data.chars) {
        minTop = std::min<int64_t>(minTop, letter.rect.top);
        maxBottom = std::max<int64_t>(maxBottom, letter.rect.bottom);
    }
    int64_t row = 0;
    switch (origin) {
    case yTop: row = minTop; break;
    case yBtm: row = maxBottom; break;
    case yHalf: row = Half(minTop, maxBottom); break;
    case yZero: row = 0; break;
    }
    auto& letter = data.chars[size_t(charIndex)];
    const auto t = MakeVariSkewTransform(int(row), letter.rect.left, leftAngle, letter.rect.right, rightAngle);
    ProcessChar(t.get(), letter);
}

void YOnly::ApplyTransform(TransformData& data) const
{
    const size_t needed = type == TopBaseBottom ? 3 : 2;
    // Declared beside ytc at function level because the curves point into it while the transform
    // runs.
    std::vector<PointI> storage[3];
    YTCurve ytc[3];
    for (size_t i = 0; i < needed; ++i) {
        ytc[i] = SetupYTC(curves[i], lineTypes[i], storage[i]);
        if (ytc[i].count == 0)
            return; // a curve that cannot be set up
    }
    const SizeI size{curveWidth, curveHeight};
    if (data.chars.empty())
        return;
    RectI all = data.chars[0].rect;
    for (const auto& letter : data.chars) {
        all.left = std::min(all.left, letter.rect.left);
        all.top = std::min(all.top, letter.rect.top);
        all.right = std::max(all.right, letter.rect.right);
        all.bottom = std::max(all.bottom, letter.rect.bottom);
    }
    // -1 bends all letters as one block inside their common rectangle, with the first letter's
    // baseline. Otherwise one letter is mapped: TopBaseBottom uses its own rectangle and baseline,
    // TopBottom its own left and right but the common top and bottom.
    if (charIndex == -1) {
        const auto t = type == TopBaseBottom
                           ? MakeY3Transform(ytc[0], ytc[1], ytc[2], size, all, data.chars[0].baseline)
                           : MakeY2Transform(ytc[0], ytc[1], size, all);
        for (auto& letter : data.chars)
            ProcessChar(t.get(), letter);
        return;
    }
    if (!data.IsValidChar(charIndex))
        return;
    auto& letter = data.chars[size_t(charIndex)];
    const auto t = type == TopBaseBottom
                       ? MakeY3Transform(ytc[0], ytc[1], ytc[2], size, letter.rect, letter.baseline)
                       : MakeY2Transform(ytc[0], ytc[1], size,
                                         RectI{letter.rect.left, all.top, letter.rect.right, all.bottom});
    ProcessChar(t.get(), letter);
}

// Closes the gaps so that each letter starts where the moved one before it ends. Spans 0..10,
// 15..25 and 20..40 get shifts 0, -5 and 0, giving 0..10, 10..20 and 20..40.
void XPlacement::ApplyTransform(TransformData& data) const
{
    std::vector<int64_t> shifts(data.chars.size(), 0);
    for (size_t j = 1; j < data.chars.size(); ++j)
        shifts[j] = shifts[j - 1] + (int64_t(data.chars[j - 1].rect.right) - data.chars[j].rect.left);
    for (size_t j = 1; j < data.chars.size(); ++j)
        ShiftX(data, j, shifts[j]);
}

void SpacingChar::ApplyTransform(TransformData& data) const
{
    if (!data.IsValidChar(charIndex) || paramIndex < 0 || paramIndex >= data.paramCount)
        return;
    // The product of a spacing value and a percentage may pass 32 bits.
    const double amount = double(int64_t(data.params[size_t(paramIndex)]) * percent) * data.scale / 1000.0;
    // At 100 percent a spacing value counts tenths of a millimetre: 20 * 100 * 50.0 / 1000 is 100
    // units, or 2 mm at 50 units per millimetre. The clamp comes before llround, whose result is
    // unspecified for values it cannot hold.
    const int64_t e = ToWorkingRange(std::llround(std::clamp(amount, -double(kWorkingRange), double(kWorkingRange))));
    const size_t c = size_t(charIndex);
    switch (gap) {
    case left: ShiftX(data, c, -e); break;
    case right: ShiftX(data, c, e); break;
    case up: ShiftY(data, c, -e); break;
    case down: ShiftY(data, c, e); break;
    }
}

// Scaling is about the origin, not the letter's centre, so the letter also travels: at 200 percent
// a span of 100..150 becomes 200..300.
void ScaleChar::ApplyTransform(TransformData& data) const
{
    if (!data.IsValidChar(charIndex))
        return;
    const Scale t(xPercent, yPercent);
    ProcessChar(&t, data.chars[size_t(charIndex)]);
}

void CharAlign::ApplyTransform(TransformData& data) const
{
    if (!data.IsValidChar(refChar) || !data.IsValidChar(movedChar))
        return;
    const auto position = [](const RectI& r, Align edge) -> int64_t {
        switch (edge) {
        case top: return r.top;
        case bottom: return r.bottom;
        case left: return r.left;
        case right: return r.right;
        case xCentre: return Half(r.left, r.right);
        case yCentre: return Half(r.top, r.bottom);
        }
        return 0;
    };
    // Reference minus moved: a reference edge at 50 and a moved edge at 70 give -20. The moved
    // edge picks the axis of the shift.
    const int64_t d = position(data.chars[size_t(refChar)].rect, refEdge) -
                      position(data.chars[size_t(movedChar)].rect, movedEdge);
    if (movedEdge == top || movedEdge == bottom || movedEdge == yCentre)
        ShiftY(data, size_t(movedChar), d);
    else
        ShiftX(data, size_t(movedChar), d);
}

void RotateAll::ApplyTransform(TransformData& data) const
{
    if (data.chars.empty())
        return;
    // The whole group turns about the first letter's horizontal middle, so the letters keep their
    // places relative to each other.
    const int64_t cx = Half(data.chars[0].rect.left, data.chars[0].rect.right);
    for (auto& letter : data.chars)
        RotatePoints(letter, cx, angle);
}

// Each letter turns about its own horizontal middle, so the pivots stay where they are, unlike in
// RotateAll.
void RotateAllChars::ApplyTransform(TransformData& data) const
{
    std::vector<int64_t> centres;
    for (const auto& letter : data.chars)
        centres.push_back(Half(letter.rect.left, letter.rect.right));
    for (size_t i = 0; i < data.chars.size(); ++i)
        RotatePoints(data.chars[i], centres[i], angle);
}

} // namespace MonoTransforms::Scripting
