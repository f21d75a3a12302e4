/*
 * Lays out ruler marks for one axis at a time. Calculate picks the finest step whose labels and
 * ticks have enough room in the view, then walks the multiples of that step and emits a label and
 * its ticks wherever they fall inside the document. Positions stay exact fractions for the range
 * tests and label texts, and become floats only in the finished marks.
 */
#include "Brushwise/Application/Ruler.h"

#include <cstdlib>

namespace QorSoftware::Brushwise {

namespace {

// Candidates run from fine to coarse, because the first one that fits is taken. The sample is the
// text measured to judge the room a label needs.
struct RulerStepRow {
    std::vector<RationalMaths> candidates;
    RationalMaths fallback;
    std::int64_t subdivisions;
    const char* sample;
};

const RulerStepRow& RulerSteps(bool metric)
{
    static const RulerStepRow millimetres{{{100, 1}, {200, 1}, {500, 1}}, {1000, 1}, 10, "-999"};
    static const RulerStepRow inches{{{127, 2}, {127, 1}, {254, 1}, {508, 1}}, {1270, 1}, 8, "-99\xC2\xBE"};
    return metric ? millimetres : inches;
}

float RulerFloat(RationalMaths r) { return static_cast<float>(r.numerator) / static_cast<float>(r.denominator); }

} // namespace

std::string RulerLabelText(RationalMaths position, bool metric)
{
    const std::int64_t n = position.numerator, d = position.denominator;
    if (metric)
        return std::to_string(n / (10 * d));
    std::string text = std::to_string(n / (254 * d));
    // Taken from the magnitude, to match the division above, which truncates towards zero: 381/1
    // is 1 and 2 quarters, "1½".
    const std::int64_t quarter = (std::llabs(n) * 4 / (254 * std::llabs(d))) % 4;
    if (quarter == 0)
        return text;
    // Between -1 and 1 inch the zero is dropped and the sign kept by hand, as an integer 0 has
    // none: -381/2 gives "-¾".
    if (text == "0")
        text = n < 0 ? "-" : "";
    static const char* const kQuarters[] = {"", "\xC2\xBC", "\xC2\xBD", "\xC2\xBE"};
    return text + kQuarters[quarter];
}

Ruler::Ruler(TextWidthFn textWidth, DocumentToViewFn documentToView, bool metric, CommonTypes::SizeI documentSize,
             RulerOrigin origin)
    : m_textWidth(std::move(textWidth)),
      m_documentToView(std::move(documentToView)),
      m_metric(metric),
      m_documentSize(documentSize),
      m_origin(origin)
{
}

std::vector<RulerMarker> Ruler::CalculateHorizontal() const { return Calculate(true, m_documentSize.width); }
std::vector<RulerMarker> Ruler::CalculateVertical() const { return Calculate(false, m_documentSize.height); }

std::vector<RulerMarker> Ruler::Calculate(bool horizontal, std::int64_t extent) const
{
    if (extent < 0 || extent > kRulerLargestExtent)
        return {};
    const RulerStepRow& row = RulerSteps(m_metric);
    const auto viewLength = [&](float length) {
        // Subtracting the mapped zero cancels any scrolling, leaving just the length in the view.
        const CommonTypes::PointF zero = m_documentToView({0, 0});
        const CommonTypes::PointF at = m_documentToView(horizontal ? CommonTypes::PointF{length, 0}
                                                                   : CommonTypes::PointF{0, length});
        return horizontal ? at.x - zero.x : at.y - zero.y;
    };
    const float w = m_textWidth(row.sample);
    const std::int64_t N = row.subdivisions;
    RationalMaths step = row.fallback;
    for (const RationalMaths& candidate : row.candidates) {
        const float length = viewLength(RulerFloat(candidate));
        // With a sample 30 wide and 0.25 view units per document unit, step 100 spans 25 and fails
        // against 45; step 200 spans 50, with ticks 5 apart, and is taken. If none fits, the
        // fallback stands untested.
        if (length > 1.5f * w && length / static_cast<float>(N) >= 3.0f) {
            step = candidate;
            break;
        }
    }

    const bool centred = m_origin == RulerOrigin::Centre;
    // Exact: num/den within -E/2..E/2 (centred) or 0..E, den > 0.
    const auto inRange = [&](std::int64_t num, std::int64_t den) {
        return centred ? (-extent * den <= 2 * num && 2 * num <= extent * den) : (0 <= num && num <= extent * den);
    };
    const std::int64_t p = step.numerator, q = step.denominator;
    // Enough steps to cover the whole extent on both sides of zero, whatever the origin; inRange
    // drops the surplus.
    const std::int64_t K = extent * q / p + 1;
    std::vector<RulerMarker> marks;
    for (std::int64_t k = -K; k <= K; ++k) {
        const std::int64_t whole = k * p;
        if (inRange(whole, q))
            marks.push_back({RulerMarker::Label, RulerFloat({whole, q}), RulerLabelText({whole, q}, m_metric)});
        // Ticks are tested apart from their label, since a step can begin outside the range and
        // end inside. Centred, with extent 1500 and step 100, -800 gets no label but its ticks
        // from -750 on are kept.
        for (std::int64_t i = 0; i < N; ++i) {
            if (!inRange(whole * N + i * p, q * N))
                continue;
            const std::int32_t kind = i == 0 ? RulerMarker::WholeStep
                                      : 2 * i == N ? RulerMarker::HalfStep
                                                   : RulerMarker::Subdivision;
            const float position = RulerFloat({i * p, q}) / static_cast<float>(N) + RulerFloat({whole, q});
            marks.push_back({kind, position, {}});
        }
    }
    return marks;
}

} // namespace QorSoftware::Brushwise
