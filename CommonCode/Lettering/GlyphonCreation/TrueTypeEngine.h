#pragma once
// One character of an installed font made into the stitch objects of one shape list,
// in the stitch type the parameter set asks for, sized to the letter height, and
// optionally into the stitches of a sub-design; and the measuring of a font for a font
// database (its baseline and rescale factor).
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTEParams.h"

#include <memory>
#include <string>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace ShapeListObjects {
class SAppliqueDrawing;
}

namespace QorSoftware {

class CFontDataHolder;
using CommonTypes::PointI;
using CommonTypes::SizeI;

class CTrueTypeEngine {
public:
    // Result codes; codes of the satin conversion pass through unchanged.
    static constexpr int kResultOk = 0;
    static constexpr int kObjectFileFailed = 1;
    static constexpr int kStitchTypeNotSupported = 2;
    static constexpr int kNothingAsked = 3;
    static constexpr int kStitchFileFailed = 3;
    static constexpr int kSetupFailed = 4;
    static constexpr int kStrokesTooThick = 5;
    // The satin conversion's code for a character that gave no stitch pieces.
    static constexpr int kNoStitchPieces = 2;

    static constexpr unsigned kDefaultReference = 65;
    // Baselines of a font database are multiples of this.
    static constexpr int kBaselineStep = 20;
    static constexpr double kCompensationMm = 0.5;
    static constexpr int kMaxSimplifyDepth = 50;

    // refChar fixes the scale of every character; where the font cannot make it (no
    // such glyph, or one without height) fallbackRefChar stands in.
    explicit CTrueTypeEngine(unsigned int refChar, unsigned int fallbackRefChar = 0);
    CTrueTypeEngine(const CTrueTypeEngine&) = delete;
    CTrueTypeEngine& operator=(const CTrueTypeEngine&) = delete;
    virtual ~CTrueTypeEngine();

    // Any of design, list, the file names and the offsets may be null. The list comes
    // back in the holder's units; the design's stitches and the offsets are at the
    // letter height.
    int Create(unsigned code, const CTTEParams* params, const ShapeListObjects::SAppliqueDrawing* applique,
               Qh4::IEmbSubDesign* design, ShapeListObjects::CShapeList* list, const wchar_t* stitchFile,
               const wchar_t* objectFile, const PointI& offset, SizeI* startOffset, SizeI* endOffset);
    int CreateSatin(ShapeListObjects::CShapeList* list, unsigned code, const CTTEParams* params,
                    const wchar_t* stitchFile, const wchar_t* objectFile, const PointI& offset);
    int CreateNonSatin(ShapeListObjects::CShapeList* list, unsigned code, const CTTEParams* params,
                       const ShapeListObjects::SAppliqueDrawing* applique, const wchar_t* stitchFile,
                       const wchar_t* objectFile, const PointI& offset);
    // The satin road in two, so that one analysis is converted several times. A null
    // holder means the engine's own, which stage 1 replaces.
    int CreateSatinStage1(unsigned code, const CTTEParams* params, CFontDataHolder* holder);
    int CreateSatinStage2(const CTTEParams* params, ShapeListObjects::CShapeList* list, const wchar_t* stitchFile,
                          const wchar_t* objectFile, const PointI& offset, CFontDataHolder* holder);

    // The factor from the created list to design units: the reference character's
    // height becomes size x 10. 0 when the reference cannot be set up or has no height.
    double PrepareShapeListSize(const CTTEParams* params);
    static double PrepareShapeListSize(unsigned refChar, std::wstring fontName, unsigned weight, bool italic, int size,
                                       double rescale);
    // The baseline for a font database (a multiple of kBaselineStep, toward zero); sets
    // rescale.
    int CalculateForFontDB(const CTTEParams* params, double& rescale) const;
    static int RoundBaseline(int position);

    // The reference this engine uses for the parameter set's font.
    unsigned ReferenceFor(const CTTEParams* params) const;

    std::unique_ptr<CFontDataHolder> m_Holder;
    unsigned int m_RefChar;
    unsigned int m_FallbackRefChar;

private:
    mutable std::wstring m_ResolvedFont;
    mutable int m_ResolvedWeight = 0;
    mutable bool m_ResolvedItalic = false;
    mutable unsigned m_ResolvedRef = 0;
};

} // namespace QorSoftware
