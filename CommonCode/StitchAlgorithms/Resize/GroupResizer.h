#pragma once
// Resizing a design without stretching its stitches: runs are laid again at a fixed
// stitch length along a smooth curve, satin and fill sections at their old row spacing.
// The settings, in order: pattern repeat factor, running-stitch length in curve points
// (10000 only scales the runs), widest satin row left without needle points, longest
// stitch of a section, row spacing change in percent (positive lays rows closer).
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

#include <memory>

namespace QorSoftware {

class CGroupResizer_ImplQh4;
class CGroupResizer_Impl;

class CGroupResizerQh4 {
public:
    CGroupResizerQh4();
    ~CGroupResizerQh4();
    void Resize(Qh4::IEmbSubDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre,
                int setting1, int setting2, int setting3, int setting4, int setting5, bool keepSelection);

private:
    std::unique_ptr<CGroupResizer_ImplQh4> m_impl;
};

class CGroupResizer {
public:
    CGroupResizer();
    ~CGroupResizer();
    void Resize(IDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre, int setting1,
                int setting2, int setting3, int setting4, int setting5);

private:
    std::unique_ptr<CGroupResizer_Impl> m_impl;
};

namespace StitchAlgorithms {

// Unless keepSelection is set, every stitch is selected first, so that every command
// stitch moves with the design.
void ResizeDesign(Qh4::IEmbSubDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre,
                  int setting1, int setting2, int setting3, int setting4, int setting5, bool keepSelection);
void ResizeDesign(IDesign& design, double scaleX, double scaleY, const CommonTypes::PointI& centre, int setting1,
                  int setting2, int setting3, int setting4, int setting5);

} // namespace StitchAlgorithms

} // namespace QorSoftware
