/*
 * Cuts a legacy stitch list in two along a closed polygon. SplitDesign checks its input, hands the
 * stitches and the cut line to the base class, lets Split build both parts and writes the
 * requested ones out through CreateOutputDesign. Split relies on the cut line, the distances along
 * it, the side of the first stitch and the wanted sides, so these are set before it runs. The two
 * line makers supply a cut line for a zone, along a searched route or straight through the middle.
 */
#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"

#include "Maths/PolygonMeasures.h"
#include "StitchAlgorithms/DesignCutter/CutRouteFinder.h"
#include "StitchAlgorithms/DesignCutter/SplitLines.h"
#include "StitchFormats/AbsStitchList.h"

namespace QorSoftware::StitchAlgorithms {

bool CDesignSplitter::SplitDesign(const IDesign* source, IDesign* inside, IDesign* outside, const PointI* cutPoints,
                                  const int& count)
{
    if (source == nullptr || source->GetStitchCount() == 0 || cutPoints == nullptr || count <= 1 ||
        !(cutPoints[count - 1] == cutPoints[0]) || (inside == nullptr && outside == nullptr))
        return false;
    if (StitchAlgorithmsCommon::PolylinePixelCount(cutPoints, count) > StitchAlgorithmsCommon::kMaxCutLinePixels)
        return false;
    const CAbsStitchList list(*source);
    std::vector<CAbsStitch> stitches(list.begin(), list.end());
    m_cutLine.assign(cutPoints, cutPoints + count);
    CalculateDistanceToShapeStart();
    m_bFirstStitchInside = Maths::CheckPointInPolygon(m_cutLine.data(), count, stitches.front().position);
    // Side 0 is the side the first stitch lies on, not the inside. With a first stitch outside the
    // polygon, side 0 goes to outside and side 1 to inside, and a null list switches its side off.
    IDesign* side0 = m_bFirstStitchInside ? inside : outside;
    IDesign* side1 = m_bFirstStitchInside ? outside : inside;
    m_bWantSide = {side0 != nullptr, side1 != nullptr};
    Split(stitches);
    if (side0 != nullptr)
        CreateOutputDesign(*source, m_output[0], m_outputColours[0], *side0);
    if (side1 != nullptr)
        CreateOutputDesign(*source, m_output[1], m_outputColours[1], *side1);
    m_cutLine.clear();
    m_cutLine.shrink_to_fit();
    return true;
}

void CDesignSplitter::CreateOutputDesign(const IDesign& source, const std::vector<CAbsStitch>& stitches,
                                         const std::vector<int>& colours, IDesign& target) const
{
    target.ClearStitchesAndColours();
    const unsigned long threads = source.GetColourCount();
    bool haveColour = false;
    int current = 0;
    PointI last = stitches.empty() ? PointI{} : stitches.front().position;
    auto inOutputColour = [&](CAbsStitch s) {
        s.colourIndex = uint32_t(target.GetColourCount() == 0 ? 0 : target.GetColourCount() - 1);
        return s;
    };
    for (size_t i = 0; i < stitches.size(); ++i) {
        const CAbsStitch& s = stitches[i];
        const int colour = i < colours.size() ? colours[i] : int(s.colourIndex);
        const auto command = EAbsStitchCommand(s.command);
        if (command == EAbsStitchCommand::Stop || command == EAbsStitchCommand::Trim) {
            CAbsStitch copy = inOutputColour(s);
            // A stop or trim takes the position of the last stitch written, so it adds no movement
            // of its own.
            copy.position = last;
            target.AddStitch(copy);
        } else if (!haveColour || colour != current) {
            ColourData record{};
            // A colour number outside the source's threads falls back to thread 0; with 3 threads,
            // colour 5 takes the record of thread 0. A source without threads gets a default
            // record.
            if (threads > 0)
                record = source.GetColour(colour >= 0 && (unsigned long)colour < threads ? (unsigned long)colour : 0);
            target.AddColourStitch(record, s.position, s.markFlag != 0);
            current = colour;
            haveColour = true;
            last = s.position;
        } else if (command == EAbsStitchCommand::ColourChange) {
            // Reached when the colour stays the same, so the change is dropped instead of starting
            // the same thread again.
            continue;
        } else if (!(s.position == last)) {
            // Jumps stay jumps: dropping one would sew the stitch after it from the
            // position before it.
            target.AddStitch(inOutputColour(s));
            last = s.position;
        }
    }
    target.SetDesignNotes(source.GetDesignNotes());
}

void CDesignSplitter::GetAutoSplitLine(const IDesign& design, const RectI& zone, bool vertical,
                                       std::vector<PointI>& line, bool close, int frame)
{
    CCutRouteFinderFast finder;
    finder.CreateStitchesBitmap(zone, design, vertical);
    // A failed search leaves line as it was, so the middle line can be appended to it directly.
    if (!finder.GetOptimalRoute(line))
        StitchAlgorithmsCommon::AppendMiddleLine(zone, vertical, line);
    if (close)
        StitchAlgorithmsCommon::CloseSplitLine(line, vertical, frame);
}

void CDesignSplitter::GetStraightSplitLine(const RectI& zone, bool vertical, std::vector<PointI>& line, int frame)
{
    StitchAlgorithmsCommon::AppendMiddleLine(zone, vertical, line);
    StitchAlgorithmsCommon::CloseSplitLine(line, vertical, frame);
}

} // namespace QorSoftware::StitchAlgorithms
