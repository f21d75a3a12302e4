#pragma once
// Endless embroidery: a design repeated in a straight strip inside one hooping,
// framed by start and end marks in an alignment thread so that the next hooping can
// be laid onto the previous one.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithmsQh4::Endless {

using CommonTypes::PointI;
using CommonTypes::SizeI;

using SubDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

class CEndless {
public:
    enum Direction : int32_t { Down = 0, Up = 1, Right = 2, Left = 3 };
    enum EndMarker : int32_t { Corner = 0, NoMarker = 1, Tie = 2, Line = 3 };
    enum MarkerPosition : int32_t { BothSides = 0, FirstSide = 1, SecondSide = 2, NoMarks = 3 };

    CEndless(const SubDesigns& designs, const Qh4::CEmbThread& alignmentThread, SizeI hoop);

    SubDesigns GetDesign(Direction direction, EndMarker marker, MarkerPosition position, int gap, bool fill,
                         std::vector<PointI>& startPoints, std::vector<PointI>& endPoints) const;
    // Empty when filling with a step (extent + gap) of zero or less, which fits no repeat.
    SubDesigns RepeatDesigns(bool fill, const SizeI& hoop, Direction direction, int gap) const;
    void GetStartAndEndPoints(const SubDesigns& designs, Direction direction, int gap, MarkerPosition position,
                              std::vector<PointI>& startPoints, std::vector<PointI>& endPoints) const;
    void AddAlignmentStitches(SubDesigns& designs, const std::vector<PointI>& startPoints,
                              const std::vector<PointI>& endPoints, Direction direction, EndMarker marker,
                              MarkerPosition position) const;
    std::unique_ptr<Qh4::IEmbSubDesign> AddAlignmentStitchesStart(const Qh4::CEmbThread& thread,
                                                                  const std::vector<PointI>& points) const;
    std::unique_ptr<Qh4::IEmbSubDesign> AddAlignmentStitchesEnd(const Qh4::CEmbThread& thread,
                                                                const std::vector<PointI>& points,
                                                                Direction direction, EndMarker marker,
                                                                MarkerPosition position) const;
    static void CornerStitch(std::unique_ptr<Qh4::IEmbSubDesign>& design, PointI p, Direction direction,
                             bool inward);
    static void TieStitch(std::unique_ptr<Qh4::IEmbSubDesign>& design, PointI p);
    static void LineStitch(std::unique_ptr<Qh4::IEmbSubDesign>& design, PointI p, Direction direction);

private:
    SubDesigns m_designs;
    Qh4::CEmbThread m_thread;
    SizeI m_hoop;
};

} // namespace QorSoftware::StitchAlgorithmsQh4::Endless
