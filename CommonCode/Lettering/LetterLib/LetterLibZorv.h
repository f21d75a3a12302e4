#pragma once
// The lettering engine over the older stitch list: the same jobs, the results carried
// over into an IDesign.
#include "Lettering/LetterLib/LetterLib.h"
#include "StitchList/SimpleDesign.h"

namespace LetterLib {

class CLetterLib_Zorv {
public:
    // The engine is the caller's and outlives this adapter.
    explicit CLetterLib_Zorv(CLetterLib* lib) : m_lib(lib) {}

    // The design gets whatever the engine made, also when the layout fails.
    bool CreateLetters(const LetterParameters* params, const PointI& origin, QorSoftware::IDesign& design,
                       const ShapeListObjects::CShapeList& templateList);
    // The frame design gets the engine's frame whatever the result; the preparation
    // stitches of an appliqué frame are dropped.
    bool FitFrameAroundDesign(const LetterParameters* params, const QorSoftware::IDesign& design,
                              QorSoftware::IDesign& frameDesign, int margin,
                              const ShapeListObjects::CShapeList& templateList, std::vector<PointI>* innerBound);

private:
    CLetterLib* m_lib;
};

} // namespace LetterLib
