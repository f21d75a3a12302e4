/*
 * Lets callers holding an IDesign use the lettering engine behind m_lib, which works on
 * sub-designs: the engine runs on local ones, and its result is converted into the caller's
 * design.
 */
#include "Lettering/LetterLib/LetterLibZorv.h"

#include "Qh4/Emb/LegacyDesignConversion.h"

namespace LetterLib {

using QorSoftware::Qh4::CEmbSubDesign;

bool CLetterLib_Zorv::CreateLetters(const LetterParameters* params, const PointI& origin, QorSoftware::IDesign& design,
                                    const ShapeListObjects::CShapeList& templateList)
{
    CEmbSubDesign sub;
    // The origin is wrapped in an optional that is always set, so (0, 0) counts as a real
    // position.
    const bool made = m_lib->CreateLetters(params, QorSoftware::optional<PointI>(origin), sub, templateList);
    QorSoftware::Qh4::Convert_EmbSubDesignToIDesign(sub, design);
    return made;
}

bool CLetterLib_Zorv::FitFrameAroundDesign(const LetterParameters* params, const QorSoftware::IDesign& design,
                                           QorSoftware::IDesign& frameDesign, int margin,
                                           const ShapeListObjects::CShapeList& templateList,
                                           std::vector<PointI>* innerBound)
{
    CEmbSubDesign source, frame, prep;
    QorSoftware::Qh4::Convert_IDesignToEmbSubDesign(design, source);
    // Loaded first because the engine leaves the frame untouched on failure; the write-back below
    // then starts from the caller's own frame, not an empty one. prep is dropped on return.
    QorSoftware::Qh4::Convert_IDesignToEmbSubDesign(frameDesign, frame);
    const bool made = m_lib->FitFrameAroundDesign(params, source, frame, prep, margin, templateList, innerBound);
    QorSoftware::Qh4::Convert_EmbSubDesignToIDesign(frame, frameDesign);
    return made;
}

} // namespace LetterLib
