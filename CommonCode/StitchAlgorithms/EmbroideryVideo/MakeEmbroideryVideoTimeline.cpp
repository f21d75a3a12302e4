/*
 * Turns a design, its beads or a 3-D animation into a list of frames that say what to draw, and
 * can cut such a list down to its later part. The design builder appends in playing order: banner,
 * stitches interrupted by appliqué and stop pauses, then beads. Helpers create frames without
 * numbers, so FixupFrames has to run after the last insertion; AddBanner leaves that step to its
 * caller. The partial filter uses the frame distance to find the frame that best matches a
 * reference timeline, then rebuilds the banner through AddBanner.
 */
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"

#include "Maths/Rounding.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

using Maths::RoundHalfAwayFromZero;
using Element = EmbroideryVideoElement;
using Kind = EEmbroideryVideoDrawElement;

namespace {

// A frame count from a rounded value; negative counts add nothing.
uint32_t FrameCount(double x) { return uint32_t(std::max(0, RoundHalfAwayFromZero(x))); }

Element Make(Kind type, optional<uint32_t> index = {}, optional<float> opacity = {})
{
    Element e;
    e.type = type;
    e.index = index;
    e.opacity = opacity;
    return e;
}

struct Watermarked {
    bool on = false;
    float opacity = 1;
};

// The watermark is pushed last, so it becomes the top layer. Apply this after all other elements
// are in the frame.
EmbroideryVideoFrame operator|(EmbroideryVideoFrame frame, const Watermarked& w)
{
    if (w.on)
        frame.elements.push_back(Make(Kind::Watermark, {}, w.opacity));
    return frame;
}

// Index stays 0 and position stays absent until FixupFrames fills them in.
EmbroideryVideoFrame Frame(std::vector<Element> elements)
{
    EmbroideryVideoFrame f;
    f.elements = std::move(elements);
    return f;
}

// Piecewise-linear over (time, opacity) points; the first segment ending after t is used.
class OpacityRamp {
public:
    explicit OpacityRamp(std::vector<std::pair<float, float>> points) : m_points(std::move(points)) {}
    float operator()(float t) const
    {
        if (m_points.empty())
            return 1;
        if (t < m_points.front().first)
            return m_points.front().second;
        // The chosen segment has t0 <= t < t1, so the division never sees a zero length, even
        // where two points share a time. With the points (0, 0), (0.5, 1), (4.5, 1) and (5, 0), t
        // = 0.25 gives 0.5 and t = 4.75 gives 0.5 again. From the last point on, its opacity
        // holds.
        for (size_t i = 0; i + 1 < m_points.size(); ++i) {
            const auto& [t0, o0] = m_points[i];
            const auto& [t1, o1] = m_points[i + 1];
            if (t1 > t)
                return o0 + (o1 - o0) * ((t - t0) / (t1 - t0));
        }
        return m_points.back().second;
    }

private:
    std::vector<std::pair<float, float>> m_points;
};

// Two seconds of banner, then C + 1 frames crossfading into `second`.
template <class MakeSecond>
std::vector<EmbroideryVideoFrame> BannerFrames(uint32_t framesPerSecond, MakeSecond second)
{
    std::vector<EmbroideryVideoFrame> frames;
    const uint32_t hold = FrameCount(2.0 * framesPerSecond);
    for (uint32_t i = 0; i < hold; ++i)
        frames.push_back(Frame({Make(Kind::Banner)}));
    // At 25 frames a second there are 50 plain banner frames and then 26 crossfade frames, with
    // rise going 0, 0.04 and so on up to exactly 1. At 0 frames a second the loop still runs once,
    // and the divisor of 1 makes that rise 0.
    const uint32_t c = FrameCount(framesPerSecond);
    const float d = c == 0 ? 1.0f : float(c);
    for (uint32_t j = 0; j <= c; ++j) {
        const float rise = float(j) / d;
        frames.push_back(second(rise));
    }
    return frames;
}

struct StitchEvent {
    uint32_t index = 0;
    bool applique = false;
    std::string text; // a stop's message
};

} // namespace

void AddBanner(EmbroideryVideoTimeline& timeline, uint32_t framesPerSecond, bool withWatermark,
               EAddBannerInsert insert)
{
    // The fabric lies over the banner and gains the opacity the banner loses; the watermark rises
    // with the fabric.
    auto frames = BannerFrames(framesPerSecond, [&](float rise) {
        return Frame({Make(Kind::Banner, {}, 1.0f - rise), Make(Kind::BackgroundTexture, {}, rise)}) |
               Watermarked{withWatermark, rise};
    });
    // The insertion point is taken only here, right before the insert, because a change to the
    // vector can invalidate its iterators.
    auto at = insert == EAddBannerInsert::Prepend ? timeline.frames.begin() : timeline.frames.end();
    timeline.frames.insert(at, std::make_move_iterator(frames.begin()), std::make_move_iterator(frames.end()));
}

EmbroideryVideoTimeline MakeEmbroideryVideoTimeline(uint32_t framesPerSecond, double speed,
                                                    std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                                                    bool withBanner, bool withWatermark)
{
    EmbroideryVideoTimeline timeline;
    timeline.framesPerSecond = framesPerSecond;
    // A speed of 0 never advances the stitch position, and 0 frames a second divides by 0.
    if (framesPerSecond == 0 || !(speed > 0) || !std::isfinite(speed))
        return timeline;
    auto& frames = timeline.frames;
    const Watermarked watermark{withWatermark, 1.0f};

    if (withBanner)
        AddBanner(timeline, framesPerSecond, withWatermark, EAddBannerInsert::Append);

    const size_t stitchCount = design ? design->GetStitchCount() : 0;
    if (design) {
        std::vector<StitchEvent> events;
        // Stops and appliqués are collected in visiting order before any design frame is made. The
        // playback loop below walks this list once, front to back, so it relies on the indices not
        // decreasing. Stop data of another type gives an empty message.
        design->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned index, unsigned) {
            if (stitch.stitchType == Qh4::EmbStitchType::Stop) {
                const auto* stop = dynamic_cast<const Qh4::StopData*>(stitch.GetEmbStitchData());
                events.push_back({index, false, stop ? stop->text : std::string()});
            } else if (stitch.stitchType == Qh4::EmbStitchType::Applique) {
                events.push_back({index, true, {}});
            }
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });

        // The card fades in over the design as it stood before stitch a; at a = 0 there is nothing
        // beneath it, not even the fabric. The opacity reaches 1 on the last frame, and a lone
        // frame gets 0 because n - 1 would be a zero divisor. At 25 frames a second and speed 2,
        // 62.5 frames round to 63.
        const auto applique = [&](uint32_t a) {
            const uint32_t n = FrameCount(float(framesPerSecond) * float(5.0 / speed));
            std::vector<Element> base;
            if (a > 0)
                base = {Make(Kind::BackgroundTexture), Make(Kind::Design, a - 1)};
            for (uint32_t i = 0; i < n; ++i) {
                auto elements = base;
                elements.push_back(Make(Kind::Applique, a, n == 1 ? 0.0f : float(i) / float(n - 1)));
                frames.push_back(Frame(std::move(elements)) | watermark);
            }
        };
        const auto stop = [&](uint32_t a, const std::string& text) {
            const float duration = float(5.0 / speed);
            // Each fade takes a tenth of the pause but at most half a second: 0.5 s of 5 s at
            // speed 1, 0.125 s of 1.25 s at speed 4.
            const float fade = std::min(duration / 10.0f, 0.5f);
            const OpacityRamp ramp({{0.0f, 0.0f}, {fade, 1.0f}, {duration - fade, 1.0f}, {duration, 0.0f}});
            const uint32_t n = FrameCount(float(framesPerSecond) * duration);
            for (uint32_t j = 0; j < n; ++j) {
                // Time j / n * duration stops short of the end, so the last card is still faintly
                // visible: with 125 frames over 5 s it is at 4.96 s and has opacity 0.08.
                Element card = Make(Kind::Stop, a, ramp(float(j) / float(n) * duration));
                card.text = text;
                frames.push_back(Frame({Make(Kind::BackgroundTexture), Make(Kind::Design, a), std::move(card)}) |
                                 watermark);
            }
        };

        // At 25 frames a second and speed 1 this is 0.3, so stitch 0 is shown for two frames and
        // stitch 1 for three. At speed 10 it is 3, and the frames show stitches 0, 3, 6 and so on.
        const double stitchesPerFrame = speed * 7.5 / double(framesPerSecond);
        size_t nextEvent = 0;
        bool anyDesignFrame = false;
        int64_t lastShown = -1;
        for (uint64_t k = 0;; ++k) {
            const int64_t v = RoundHalfAwayFromZero(double(k) * stitchesPerFrame);
            // Pauses come before the design frame that reaches their stitch, and several stitches
            // passed in one step still get their pauses one by one. This has to stay ahead of the
            // end test: with 8 stitches and 3 per frame, v goes 6, 9, and an event at stitch 7 is
            // played only in the round that then leaves the loop.
            for (; nextEvent < events.size() && int64_t(events[nextEvent].index) <= v; ++nextEvent) {
                const auto& event = events[nextEvent];
                if (event.applique)
                    applique(event.index);
                else
                    stop(event.index, event.text);
            }
            // The rounded value is an int, so INT32_MAX is the highest v can get; the second test
            // ends the loop there even if the stitch count is larger.
            if (v >= int64_t(stitchCount) || v == std::numeric_limits<int32_t>::max())
                break;
            frames.push_back(Frame({Make(Kind::BackgroundTexture), Make(Kind::Design, uint32_t(v))}) | watermark);
            anyDesignFrame = true;
            lastShown = v;
        }
        // Large steps can jump over the last stitch: 9 stitches at 3 per frame show 0, 3 and 6.
        // The finished design is then held for one stitch's time at speed 1, 3 frames at 25 a
        // second and never less than one. With 10 stitches, 9 is shown and nothing is added.
        if (stitchCount > 0 && anyDesignFrame && lastShown != int64_t(stitchCount) - 1) {
            const uint32_t hold = std::max(1u, FrameCount(double(framesPerSecond) / 7.5));
            for (uint32_t i = 0; i < hold; ++i)
                frames.push_back(
                    Frame({Make(Kind::BackgroundTexture), Make(Kind::Design, uint32_t(stitchCount - 1))}) |
                    watermark);
        }
    }

    if (beads) {
        // A design without stitches has no picture to show under the beads.
        const bool withDesign = stitchCount > 0;
        const uint32_t last = withDesign ? uint32_t(stitchCount - 1) : 0;
        // The bead placed last, kept across bead elements. One CombinedDecorations layer naming it
        // stands for all beads placed so far, so the first bead has no such layer.
        optional<std::pair<uint32_t, uint32_t>> previous;
        for (size_t e = 0; e < beads->elements.size(); ++e) {
            StitchCreation::Beads::PerformOpForEachBead(
                beads->elements[e], [&](const StitchCreation::Beads::PlacementAndAngle&, unsigned b, unsigned) {
                    const float d = float(2.0 / speed);
                    const uint32_t n = FrameCount(float(framesPerSecond) * d);
                    const OpacityRamp ramp({{0.0f, 0.0f}, {d, 1.0f}, {d, 1.0f}});
                    std::vector<Element> base{Make(Kind::BackgroundTexture)};
                    if (withDesign)
                        base.push_back(Make(Kind::Design, last));
                    if (previous) {
                        Element placed = Make(Kind::CombinedDecorations, previous->first);
                        placed.beadIndex = previous->second;
                        base.push_back(std::move(placed));
                    }
                    for (uint32_t i = 0; i < n; ++i) {
                        auto elements = base;
                        // Opacity climbs as i / n, so with 50 frames the last one has 0.98. The
                        // bead becomes fully opaque when the next bead's frames include it in
                        // their combined layer.
                        Element bead = Make(Kind::SingleDecoration, uint32_t(e),
                                            ramp(float(i) / float(n) * d));
                        bead.beadIndex = b;
                        elements.push_back(std::move(bead));
                        frames.push_back(Frame(std::move(elements)) | watermark);
                    }
                    previous = std::pair{uint32_t(e), uint32_t(b)};
                });
        }
    }

    timeline.FixupFrames();
    return timeline;
}

EmbroideryVideoTimeline MakeLifeviewTimeline(uint32_t framesPerSecond, double speed, float duration,
                                             bool withBanner)
{
    EmbroideryVideoTimeline timeline;
    timeline.framesPerSecond = framesPerSecond;
    if (framesPerSecond == 0 || !(speed > 0) || !std::isfinite(speed) || !std::isfinite(duration))
        return timeline;
    auto& frames = timeline.frames;
    if (withBanner) {
        // The banner fades into the animation at time 0 instead of into fabric, so this uses
        // BannerFrames directly and not AddBanner.
        frames = BannerFrames(framesPerSecond, [](float rise) {
            return Frame({Make(Kind::Banner, {}, 1.0f - rise), Make(Kind::Lifeview, 0u, rise)});
        });
    }
    // Duration is in seconds of animation. For 4 s at speed 2 and 25 frames a second, n is 50 and
    // the 51 moving frames step by 80 ms from 0 to 4000, with 13 still frames before and after.
    // The minimum of 1 keeps the division by n valid; a duration of 0 or less gives two moving
    // frames at time 0.
    const uint32_t n = std::max<uint32_t>(1, FrameCount(double(duration) / speed * double(framesPerSecond)));
    const uint32_t hold = FrameCount(double(framesPerSecond) / speed);
    for (uint32_t i = 0; i < hold; ++i)
        frames.push_back(Frame({Make(Kind::Lifeview, 0u)}));
    uint32_t lastTime = 0;
    for (uint32_t i = 0; i <= n; ++i) {
        lastTime = uint32_t(std::max(0, RoundHalfAwayFromZero(float(i) * duration / float(n) * 1000.0f)));
        frames.push_back(Frame({Make(Kind::Lifeview, lastTime)}));
    }
    for (uint32_t i = 0; i < hold; ++i)
        frames.push_back(Frame({Make(Kind::Lifeview, lastTime)}));
    timeline.FixupFrames();
    return timeline;
}

// Layers are compared by their place in the list, and the penalties are graded: 10000 for a
// missing layer, 1000 for a different type, 200 for a missing index, at most 100 for an index
// difference and then the opacity difference. Design stitches 40 and 45 at opacities 1 and 0.5 are
// 5.5 apart. Text is not compared.
double EmbroideryVideoFrameDistance(const EmbroideryVideoFrame& reference, const EmbroideryVideoFrame& candidate)
{
    const auto opacity = [](const Element& e) { return double(e.opacity ? *e.opacity : 1.0f); };
    // The smaller index is taken from the larger because an unsigned difference would otherwise
    // wrap round.
    const auto capped = [](uint32_t a, uint32_t b) { return double(std::min<uint32_t>(a > b ? a - b : b - a, 100)); };
    double sum = 0;
    const size_t count = std::max(reference.elements.size(), candidate.elements.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= reference.elements.size() || i >= candidate.elements.size()) {
            sum += 10000;
            continue;
        }
        const Element& r = reference.elements[i];
        const Element& c = candidate.elements[i];
        if (r.type != c.type || uint32_t(r.type) > 8) {
            sum += 1000;
            continue;
        }
        const double opacityTerm = std::fabs(opacity(r) - opacity(c));
        switch (r.type) {
        case Kind::Design:
        case Kind::Applique:
        case Kind::Stop:
        case Kind::Lifeview:
            sum += (r.index && c.index ? capped(*r.index, *c.index) : 200.0) + opacityTerm;
            break;
        case Kind::SingleDecoration:
        case Kind::CombinedDecorations:
            // A neighbouring bead element costs 0.5 and each bead of difference 0.01, so 40 beads
            // apart in the same element (0.4) is nearer than one element away.
            sum += (r.index && c.index && r.beadIndex && c.beadIndex
                        ? 0.5 * capped(*r.index, *c.index) + capped(*r.beadIndex, *c.beadIndex) / 100.0
                        : 200.0) +
                   opacityTerm;
            break;
        default:
            sum += opacityTerm;
            break;
        }
    }
    return sum;
}

namespace {

// Crossfade frames count too, including the last one, whose banner has opacity 0.
bool HoldsBanner(const EmbroideryVideoFrame& f)
{
    return std::any_of(f.elements.begin(), f.elements.end(), [](const Element& e) { return e.type == Kind::Banner; });
}

} // namespace

void FilterPartialEmbroideryVideoTimeline(EmbroideryVideoTimeline& timeline, float fraction,
                                          const EmbroideryVideoTimeline* reference)
{
    auto& frames = timeline.frames;
    const int64_t n = int64_t(frames.size());
    const float product = float(n - 1) * fraction;
    // The starting frame without a reference: 200 frames and a fraction of 0.5 give 99.5, cut to
    // 99. It also stays in use when the reference is empty or the fraction points outside it.
    int64_t s = Maths::TruncateToInt(product);
    if (reference && n > 0) {
        const int64_t m = int64_t(reference->frames.size());
        const int64_t r = RoundHalfAwayFromZero(double(float(m - 1) * fraction));
        if (r >= 0 && r < m) {
            const EmbroideryVideoFrame target = reference->frames[size_t(r)];
            double best = std::numeric_limits<double>::infinity();
            for (int64_t i = 0; i < n; ++i) {
                const double d = EmbroideryVideoFrameDistance(target, frames[size_t(i)]);
                // The strict comparison keeps the earliest of equally near frames, so a run of
                // identical frames is entered at its start.
                if (d < best) {
                    best = d;
                    s = i;
                }
            }
        }
    }
    // A start outside the timeline or still within the banner leaves the whole timeline unchanged.
    if (s < 0 || s >= n || HoldsBanner(frames[size_t(s)]))
        return;
    const auto firstPlain = std::find_if_not(frames.begin(), frames.end(), HoldsBanner);
    // This must be known before the erase, which removes the old intro and invalidates firstPlain.
    // With 200 frames at 25 a second, 76 of them banner, a start at 99 leaves 101 frames, and the
    // new intro brings them to 177.
    const bool hadBanner = firstPlain != frames.begin();
    frames.erase(frames.begin(), frames.begin() + s);
    if (hadBanner)
        AddBanner(timeline, timeline.framesPerSecond, true, EAddBannerInsert::Prepend);
    timeline.FixupFrames();
}

} // namespace QorSoftware::StitchAlgorithms
