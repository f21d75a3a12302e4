/*
 * Divides a sub-design along a closed polygon into an inside and an outside part, and also makes
 * cut lines for such a split. Bead designs are divided bead by bead and their stitches are
 * generated anew from the divided record. Other designs have their stitches copied into a list for
 * the base class walk, which leaves stitches and colour numbers per side in m_output and
 * m_outputColours; each side is then rebuilt as a design. Sides are numbered from the first
 * stitch, not from the polygon, so results are mapped back to inside and outside at the end.
 */
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"

#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"
#include "StitchAlgorithms/DesignCutter/CutRouteFinder.h"
#include "StitchAlgorithms/DesignCutter/SplitLines.h"

namespace QorSoftware::StitchAlgorithmsQh4 {

namespace {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;

// The last point must repeat the first: a square is passed as five points, not four.
bool IsClosedCutLine(const PointI* points, int count)
{
    return points != nullptr && count > 1 && points[count - 1] == points[0];
}

// The bead decoration divided between the parts: beads inside the polygon go to the
// first part, the others to the second; a line of beads cut by the polygon becomes
// single beads on both.
std::unique_ptr<SplitResult> SplitDesignDeco(const Qh4::IEmbSubDesign& source, const PointI* cutPoints, int count)
{
    const auto beads = std::dynamic_pointer_cast<const CEmbBeadParam>(source.GetRecreationParams());
    if (!beads)
        return nullptr;
    // Copying the whole record keeps its other settings in both parts; only the element lists are
    // refilled.
    CEmbBeadParam inside = *beads, outside = *beads;
    inside.elements.clear();
    outside.elements.clear();
    for (const BeadsElement& element : beads->elements) {
        std::vector<StitchCreation::Beads::PlacementAndAngle> in, out;
        StitchCreation::Beads::PerformOpForEachBead(
            element, [&](const StitchCreation::Beads::PlacementAndAngle& p, unsigned, unsigned) {
                // The position is rounded to whole coordinates before the test, so a bead close to
                // the line is sorted by its rounded place.
                const PointI at{Maths::RoundHalfAwayFromZero(p.position.x), Maths::RoundHalfAwayFromZero(p.position.y)};
                (Maths::CheckPointInPolygon(cutPoints, count, at) ? in : out).push_back(p);
            });
        if (in.empty() && out.empty())
            continue;
        // An element lying wholly on one side is kept as it is, so only elements that are really
        // cut lose their line form.
        if (out.empty()) {
            inside.elements.push_back(element);
            continue;
        }
        if (in.empty()) {
            outside.elements.push_back(element);
            continue;
        }
        // Turns one bead of a cut element into an element of type 0 at the rounded position.
        // Rotation holds ten times the angle with the fraction dropped: 12.34 becomes 123.
        auto single = [&](const StitchCreation::Beads::PlacementAndAngle& p) {
            BeadsElement e = element;
            if (e.ElemType != 0) {
                e.ElemType = 0;
                e.points.clear();
                e.PtIndividual = {float(Maths::RoundHalfAwayFromZero(p.position.x)),
                                  float(Maths::RoundHalfAwayFromZero(p.position.y))};
                e.Rotation = uint16_t(p.angle * 10);
            }
            return e;
        };
        for (const auto& p : in)
            inside.elements.push_back(single(p));
        for (const auto& p : out)
            outside.elements.push_back(single(p));
    }
    auto make = [&](CEmbBeadParam& record) -> std::unique_ptr<Qh4::IEmbSubDesign> {
        if (record.elements.empty())
            return nullptr;
        // When no stitches are generated, an empty design takes their place so that the part still
        // carries the texts and the bead record.
        std::unique_ptr<Qh4::IEmbSubDesign> part = StitchCreation::Beads::StitchesForBeads(record, true, nullopt);
        if (!part)
            part = std::make_unique<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::CopyTexts(source, *part);
        part->SetRecreationParams(std::make_shared<CEmbBeadParam>(record));
        return part;
    };
    auto result = std::make_unique<SplitResult>();
    result->first = make(inside);
    result->second = make(outside);
    if (!result->first && !result->second)
        return nullptr;
    return result;
}

} // namespace

std::unique_ptr<SplitResult> CDesignSplitter::SplitDesign(const Qh4::IEmbSubDesign& source, const PointI* cutPoints,
                                                          const int& count, ESplitDesignContains contains)
{
    // The stitch count check also protects stitches.front() below, which needs at least one
    // stitch.
    if (source.GetStitchCount() == 0 || !IsClosedCutLine(cutPoints, count))
        return nullptr;
    // Bead designs leave here, so neither the pixel limit nor the choice in contains applies to
    // them.
    if (source.GetType() == Qh4::EmbSubDesignType::Beads)
        return SplitDesignDeco(source, cutPoints, count);
    if (StitchAlgorithmsCommon::PolylinePixelCount(cutPoints, count) > StitchAlgorithmsCommon::kMaxCutLinePixels)
        return nullptr;

    std::vector<CEmbStitch> stitches;
    stitches.reserve(source.GetStitchCount());
    source.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        stitches.push_back(s);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    // The cut line, its distances, the side of the first stitch and the wanted sides must all be
    // in place before Split runs.
    m_cutLine.assign(cutPoints, cutPoints + count);
    CalculateDistanceToShapeStart();
    m_bFirstStitchInside = Maths::CheckPointInPolygon(m_cutLine.data(), count, stitches.front().pt);
    // Side 0 is the side holding the first stitch. If that stitch is outside and only the inside
    // is wanted, the flags become {false, true}, because the inside is then side 1.
    switch (contains) {
    case eSplitBoth: m_bWantSide = {true, true}; break;
    case eSplitInside: m_bWantSide = {m_bFirstStitchInside, !m_bFirstStitchInside}; break;
    case eSplitOutside: m_bWantSide = {!m_bFirstStitchInside, m_bFirstStitchInside}; break;
    default: break;
    }
    Split(stitches);
    const int insideSide = m_bFirstStitchInside ? 0 : 1;
    auto result = std::make_unique<SplitResult>();
    result->first = CreateOutputDesign(&source, m_output[size_t(insideSide)], m_outputColours[size_t(insideSide)]);
    result->second =
        CreateOutputDesign(&source, m_output[size_t(1 - insideSide)], m_outputColours[size_t(1 - insideSide)]);
    return result;
}

// Rebuilds a design from one side's stitches and their parallel colour numbers. The first stitch
// of each colour run becomes a colour stitch: colours 0, 0, 1 at A, B, C give a colour stitch at
// A, a plain stitch at B and a colour stitch at C.
std::unique_ptr<Qh4::CEmbSubDesign> CDesignSplitter::CreateOutputDesign(const Qh4::IEmbSubDesign* source,
                                                                        const std::vector<CEmbStitch>& stitches,
                                                                        const std::vector<int>& colours) const
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    int current = 0;
    bool haveBlock = false;
    PointI last = stitches.empty() ? PointI{} : stitches.front().pt;
    const size_t threads = source != nullptr ? source->GetColourCount() : 0;
    for (size_t i = 0; i < stitches.size(); ++i) {
        const CEmbStitch& s = stitches[i];
        const int colour = i < colours.size() ? colours[i] : 0;
        // These commands are moved to the last position written, or to the first stitch's point at
        // the start. They never open a colour block, so a colour change waits for the next other
        // stitch.
        if (s.stitchType == EmbStitchType::Stop || s.stitchType == EmbStitchType::Trim ||
            s.stitchType == EmbStitchType::Applique) {
            CEmbStitch copy = s;
            copy.pt = last;
            design->AddStitch(std::move(copy));
        } else if (!haveBlock || colour != current) {
            Qh4::CEmbThread thread;
            // A colour number outside the source's threads takes thread 0, but current keeps the
            // number itself, so the run remains a separate block.
            if (threads > 0)
                thread = source->GetColour(colour >= 0 && size_t(colour) < threads ? size_t(colour) : 0);
            design->AddColourStitch(thread, s.pt, false, true);
            current = colour;
            haveBlock = true;
            // Inside a block, a stitch that repeats the last position is dropped, as is one of any
            // other type.
            last = s.pt;
        } else if (s.stitchType == EmbStitchType::Stitch && !(s.pt == last)) {
            design->AddStitch(s);
            last = s.pt;
        }
    }
    if (source != nullptr) {
        const std::set<Qh4::EmbTextType> types = source->EnumerateTextTypes();
        for (const Qh4::EmbTextType type : {Qh4::EmbTextType::Notes, Qh4::EmbTextType::Settings})
            if (types.count(type) != 0)
                design->SetDesignText(type, source->GetDesignText(type, std::wstring(L"\u2028")));
    }
    return design;
}

// With close false the frame is unused and the line stays as the route left it; SplitDesign
// returns null unless its last point equals its first.
void CDesignSplitter::GetAutoSplitLine(const Qh4::IEmbSubDesign& design, const RectI& zone, bool vertical,
                                       std::vector<PointI>& line, bool close, int frame)
{
    CCutRouteFinderFast finder;
    finder.CreateStitchesBitmap(zone, design, vertical);
    if (!finder.GetOptimalRoute(line))
        StitchAlgorithmsCommon::AppendMiddleLine(zone, vertical, line);
    if (close)
        StitchAlgorithmsCommon::CloseSplitLine(line, vertical, frame);
}

// Closes the line in every case, unlike GetAutoSplitLine.
void CDesignSplitter::GetStraightSplitLine(const RectI& zone, bool vertical, std::vector<PointI>& line, int frame)
{
    StitchAlgorithmsCommon::AppendMiddleLine(zone, vertical, line);
    StitchAlgorithmsCommon::CloseSplitLine(line, vertical, frame);
}

} // namespace QorSoftware::StitchAlgorithmsQh4
