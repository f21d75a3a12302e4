#pragma once
// The satin trace: one ink shape of a black-and-white bitmap thinned to its centre
// lines and laid as double, triple, satin-line or motif-line objects joined by running
// travel, appended to a shape list in sewing order. A failed trace appends nothing.
// Points and sizes are pixels of the bitmap and reach the objects unchanged.
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Maths/ControlPointFitting.h"

#include <cstdint>
#include <memory>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::SatinTrace {

using CommonTypes::PointI;
using CommonTypes::SizeI;

// What a trace makes. Any other value (2 among them) is refused: the trace returns
// false and appends nothing.
enum Function : int32_t {
    DoubleTrace = 0,    // running travel and double-stitch lines
    QuadrupleTrace = 1, // running travel and triple-stitch lines
    SatinLineTrace = 3, // satin lines and running travel
    MotifLineTrace = 4, // motif lines and running travel
};

// The marker of a start or end point that is not given.
inline constexpr PointI kUnsetPoint{2147483647, 2147483647};
inline bool IsUnset(PointI p) { return p == kUnsetPoint; }

// The precision the trace reduces its centre lines with unless told otherwise.
inline constexpr auto kDefaultTracePrecision = static_cast<Maths::ReduceControlPointsPrecision>(1);

class CSatinTrace {
public:
    CSatinTrace();
    virtual ~CSatinTrace();
    CSatinTrace(const CSatinTrace&) = delete;
    CSatinTrace& operator=(const CSatinTrace&) = delete;

    // The bitmap holds size.width × size.height values, row 0 first; non-zero is ink.
    // The seed is a pixel of the shape to trace. An unset start or end takes the last
    // point of the list's last object; with an empty list it stays not given.
    bool CreateTrace(const int32_t* bitmap, SizeI size, PointI seed, ShapeListObjects::CShapeList& list, bool flag);

    void SetMotifParameters(const ShapeListObjects::MotifParameters::MotifLineParams& params);
    const ShapeListObjects::MotifParameters::MotifLineParams& GetMotifParameters() const { return *m_motifParams; }

    // Progress through the sink (not owned, may be null); 100 marks the sink's state 2.
    void AssignProgressPosition(const ProgressBlock* block, double position);
    void ReportProgress(int percent);
    bool ToStop();

    ISubThreadProgress* progress = nullptr;
    int32_t stitchLength = 15; // running, double and triple lines
    int32_t satinDensity = 4;
    int32_t satinUnderlay = 0; // non-zero is on
    int32_t satinWidth = 20;
    Maths::ReduceControlPointsPrecision precision = kDefaultTracePrecision;
    Function function = DoubleTrace;
    PointI startPoint = kUnsetPoint;
    PointI endPoint = kUnsetPoint;

private:
    std::unique_ptr<ShapeListObjects::MotifParameters::MotifLineParams> m_motifParams;
    ProgressReporter m_reporter;
};

// Every setting as an argument; the sink (may be null) is told 100 on both outcomes,
// and its state becomes 2 only on success. Without motif parameters the defaults stay.
bool SatinTrace(Function function, ShapeListObjects::CShapeList& list, const int32_t* bitmap, SizeI size, PointI seed,
                int32_t satinDensity, int32_t stitchLength, int32_t satinUnderlay, int32_t satinWidth, PointI start,
                PointI end, bool flag, Maths::ReduceControlPointsPrecision precision,
                const ShapeListObjects::MotifParameters::MotifLineParams* motifParams, ISubThreadProgress* progress);

} // namespace QorSoftware::SatinTrace
