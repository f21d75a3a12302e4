#pragma once
// The parameter set of the font creation pipeline: which system font is made into
// embroidery, how big, as which kind of stitch objects, with which stitch properties
// and threads, and which join variant is being made. Letter sizes are millimetres;
// lengths and widths of stitch objects 0.1 mm.
#include "CanFileManager/DesignObjectsProperties.h"
#include "FontDataManager/AppliqueSelection.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <string>

namespace QorSoftware {

class CTTEParams {
public:
    enum FontStyles : int32_t {
        FontStyleRegular = 0,
        FontStyleBold = 1,
        FontStyleItalic = 2,
        FontStyleBoldItalic = 3,
    };
    enum JoinType : int32_t { JoinBaseline = 0, JoinNearestPoint = 1, JoinContinuous = 2 };
    // Any other value makes running stitches.
    enum OutlineRunType : int32_t { OutlineRunning = 0, OutlineDouble = 1, OutlineTriple = 2 };
    // With JoinNearestPoint: entry low for 0 and 2, high for 1 and 3; exit low for 0
    // and 3, high for 1 and 2.
    enum JoinTypePosition : int32_t { JoinPosition0 = 0, JoinPosition1 = 1, JoinPosition2 = 2, JoinPosition3 = 3 };
    // The pattern fill's own underlay codes, passed through.
    enum FillUnderlayType : int32_t { FillUnderlayNone = 0 };
    // What each character becomes; any other value is not supported.
    enum StitchTypes : int32_t {
        StitchTypeSatin = 0,
        StitchTypeFill = 1,
        StitchTypeFillSatinBorder = 2,
        StitchTypeSatinBorder = 3,
        StitchTypeApplique = 4,
        StitchTypeOutline = 5,
    };

    static constexpr int32_t kDefaultSize = 20;
    static constexpr int32_t kDefaultOutlineStitchLength = 15;
    static constexpr double kDefaultRescale = 2.0;
    static constexpr int32_t kRegularWeight = 400;
    static constexpr int32_t kBoldWeight = 700;

    // "Arial", regular, baseline joins, no underlays, black Rayon 40, size 20, for a
    // font database, position 0.
    CTTEParams();
    CTTEParams(const wchar_t* fontName, FontStyles style, JoinType joinType, unsigned int satinUnderlayFlags,
               FillUnderlayType fillUnderlay, const Qh4::CEmbThread& thread, int size, bool forFontDatabase,
               JoinTypePosition position);
    CTTEParams(const CTTEParams&) = default;
    CTTEParams& operator=(const CTTEParams&) = default;
    virtual ~CTTEParams();

    // Replaces name, style, joins, underlays, thread and size, and resets the outline
    // stitch length; the stitch type stays.
    void SetCommonSettings(const wchar_t* fontName, FontStyles style, JoinType joinType,
                           unsigned int satinUnderlayFlags, FillUnderlayType fillUnderlay,
                           const Qh4::CEmbThread& thread, int size);
    void SetCommonSettings();
    void SetOutlineSettings(OutlineRunType runType, int stitchLength);

    bool IsItalic() const;
    int GetFontWeight() const;

    int32_t m_Size = kDefaultSize;
    int32_t m_SizeRangeMin = 80;
    int32_t m_SizeRangeMax = 120;
    int32_t m_SatinCompensation = 0;
    ShapeListObjects::Properties::FillDensityData2 m_SatinDensity;
    int32_t m_SatinPatternNumber = 0;
    int32_t m_SatinLineDensity = 5;
    int32_t m_FillAngle = 10;
    int32_t m_FillCompensation = 0;
    ShapeListObjects::Properties::FillDensityData2 m_FillDensity;
    int32_t m_FillPattern = 3;
    int32_t m_SatinLineWidth = 20;
    bool m_SatinLineUnderlay = true;
    // The fabric the caller makes the appliqué drawing from; copies share its picture.
    AppliqueSelection m_AppliqueSelection;
    int32_t m_AppliqueMethod = 0;
    int32_t m_AppliquePieceMargin = 10;
    int32_t m_AppliqueRunningStitchLength = 20;
    int32_t m_AppliqueDoubleStitchLength = 20;
    bool m_AppliqueMatchPlacementLine = false;
    Qh4::CEmbThread m_Thread;
    Qh4::CEmbThread m_BorderThread;
    OutlineRunType m_OutlineRunType = OutlineRunning;
    int32_t m_OutlineStitchLength = kDefaultOutlineStitchLength;
    std::wstring m_FontName;
    // Bit 0 zigzag underlay of satin columns, bit 1 edge walk; other bits carried.
    uint32_t m_SatinUnderlayFlags = 0;
    FillUnderlayType m_FillUnderlay = FillUnderlayNone;
    int32_t m_StitchType = StitchTypeSatin;
    JoinType m_JoinType = JoinBaseline;
    FontStyles m_FontStyle = FontStyleRegular;
    bool m_ForFontDatabase = true;
    JoinTypePosition m_JoinTypePosition = JoinPosition0;
    // Glyph outline units to design units; 0 or less keeps the data holder's own.
    double m_Rescale = kDefaultRescale;
};

} // namespace QorSoftware
