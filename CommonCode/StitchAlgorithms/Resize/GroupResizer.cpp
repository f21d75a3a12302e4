/*
 * Passes a resize on to the implementation that matches the design's type, with the scales, centre
 * and five settings unchanged. The two ResizeDesign overloads each build a resizer for a single
 * call, so no resizer state carries over from one design to the next. The Qh4 path has one step of
 * its own: unless the caller keeps its selection, the stitches are selected before the
 * implementation runs.
 */
#include "StitchAlgorithms/Resize/GroupResizer.h"

#include "StitchAlgorithms/Resize/GroupResizer_Impl.h"
#include "StitchAlgorithms/Resize/GroupResizer_ImplQh4.h"

namespace QorSoftware {

namespace {

// Marks the stitches in place and reports each one as changed, even one that was already selected.
void SelectAll(Qh4::IEmbSubDesign& design)
{
    design.MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = true;
        return Qh4::MutateDidChange::Changed;
    });
}

} // namespace

// Constructors and destructors are defined here because unique_ptr needs the complete
// implementation classes, which the header only forward declares.
CGroupResizerQh4::CGroupResizerQh4() : m_impl(std::make_unique<CGroupResizer_ImplQh4>()) {}
CGroupResizerQh4::~CGroupResizerQh4() = default;

void CGroupResizerQh4::Resize(Qh4::IEmbSubDesign& design, double scaleX, double scaleY,
                              const CommonTypes::PointI& centre, int setting1, int setting2, int setting3,
                              int setting4, int setting5, bool keepSelection)
{
    // The caller's earlier selection is overwritten and not put back here.
    if (!keepSelection)
        SelectAll(design);
    m_impl->Resize(design, scaleX, scaleY, centre, setting1, setting2, setting3, setting4, setting5);
}

CGroupResizer::CGroupResizer() : m_impl(std::make_unique<CGroupResizer_Impl>()) {}
CGroupResizer::~CGroupResizer() = default;

void CGroupResizer::Resize(IDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre,
                           int setting1, int setting2, int setting3, int setting4, int setting5)
{
    m_impl->Resize(design, scaleX, scaleY, centre, setting1, setting2, setting3, setting4, setting5);
}

namespace StitchAlgorithms {

void ResizeDesign(Qh4::IEmbSubDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre,
                  int setting1, int setting2, int setting3, int setting4, int setting5, bool keepSelection)
{
    CGroupResizerQh4 resizer;
    resizer.Resize(design, scaleX, scaleY, centre, setting1, setting2, setting3, setting4, setting5, keepSelection);
}

void ResizeDesign(IDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre, int setting1,
                  int setting2, int setting3, int setting4, int setting5)
{
    CGroupResizer resizer;
    resizer.Resize(design, scaleX, scaleY, centre, setting1, setting2, setting3, setting4, setting5);
}

} // namespace StitchAlgorithms

} // namespace QorSoftware
