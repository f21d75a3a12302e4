/*
 * Presents a traced border to the outline-to-satin converter as a single outline without holes,
 * lending it the caller's points for the length of the call.
 */
#include "QuickDesign/ImageToStitches/ImageToSatin.h"

#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

namespace QorSoftware {

void CImageToSatin_ODS::GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const
{
    // Testing the count here also keeps a negative one from becoming a huge size in the cast.
    if (outline != 0 || m_count <= 0)
        return;
    SampleOutlinePoints(m_points, size_t(m_count), step, out);
}

void CImageToStitches_MultiSatinArea::BorderToSatin(ShapeListObjects::CShapeList& list, const PointI& start,
                                                    const PointI* points, int32_t count,
                                                    Maths::ReduceControlPointsPrecision precision)
{
    const CImageToSatin_ODS source(points, count);
    COutlineToSatin::CParameters parameters;
    parameters.controlPointPrecision = precision;
    parameters.outerOutlineStep = 4;
    parameters.innerOutlineStep = 2;
    COutlineToSatin::CreateSatin(parameters, &source, start, list);
}

} // namespace QorSoftware
