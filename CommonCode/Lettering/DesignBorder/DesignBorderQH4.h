#pragma once
// Stitched borders along a polyline, each its own sub-design in the border thread with
// the stitch properties of a template object, and designs cut out along a polygon.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <memory>

namespace ShapeListObjects {
class MyObject;
class SSatinLine;
class SRunningStitch;
class SMotifLine;
class STripleStitch;
} // namespace ShapeListObjects

namespace DesignBorderQH4 {

using QorSoftware::CommonTypes::PointI;

class CDesignBorderQH4 {
public:
    void SetBorderThread(const QorSoftware::Qh4::CEmbThread& thread) { m_borderThread = thread; }

    // The stitches inside the closed polygon; an empty design without stitches.
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> DesignCutOut(const QorSoftware::Qh4::IEmbSubDesign* design,
                                                                  const PointI* polygon, int count) const;

    // A border of no points is an empty sub-design.
    std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign> MakeSatinBorder(const PointI* points, const int* pointTypes,
                                                                     int count,
                                                                     const ShapeListObjects::SSatinLine* satinLine) const;
    std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign>
    MakeRunningStitchBorder(const PointI* points, const int* pointTypes, int count,
                            const ShapeListObjects::SRunningStitch* runningStitch) const;
    std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign> MakeMotifBorder(const PointI* points, const int* pointTypes,
                                                                     int count,
                                                                     const ShapeListObjects::SMotifLine* motifLine) const;
    std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign>
    MakeTripleStitchBorder(const PointI* points, const int* pointTypes, int count,
                           const ShapeListObjects::STripleStitch* tripleStitch) const;

private:
    std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign> Stitch(const PointI* points, int count,
                                                            std::unique_ptr<ShapeListObjects::MyObject> line) const;

    QorSoftware::Qh4::CEmbThread m_borderThread;
};

} // namespace DesignBorderQH4
