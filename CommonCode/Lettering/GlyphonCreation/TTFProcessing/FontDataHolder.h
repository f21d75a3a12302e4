#pragma once
// Everything the font creation pipeline knows about one character while it is made
// into stitch objects: the captured glyph, its contours sorted into outlines with
// their holes (one pairing each), the pieces those are cut into, and the character's
// settings that every pairing reads. Coordinates are glyph units, y pointing down.
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData_Mac.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BaseMathFns {

class CIntArrayEx : public COptimizedArray<int> {
public:
    // Whether the value at index occurs no more after it; false for an index outside
    // the array.
    bool IsLastOccurence(int index) const;
};

} // namespace BaseMathFns

namespace FontHelperStructures {

// One outline of a glyph with its direct holes, as indexes into the accepted contours.
struct SectionPairings {
    static constexpr int kReserve = 100;

    int m_OutlineIndex = -1;
    BaseMathFns::COptimizedArray<int> m_HoleIndexes;

    SectionPairings()
    {
        m_HoleIndexes.growBy = kReserve;
        m_HoleIndexes.GrowToNewSize(kReserve);
    }
};

} // namespace FontHelperStructures

namespace QorSoftware {

// Per-character settings and results, read by the pairings through their owner tag.
struct CFontCommonData {
    static constexpr int kDefaultSatinDensity = 5;

    Qh4::CEmbThread m_Thread = Qh4::MakeSoldierBlue();
    int m_AdvanceWidth = 0;
    bool m_Italic = false;
    int m_Weight = 400;
    bool m_EngineFlag = true;
    bool m_JoinShortSections = true;
    uint32_t m_CharCode = 0;
    std::wstring m_FontName;
    int m_SatinLineDensity = 4;
    ShapeListObjects::Properties::FillDensityData2 m_SatinDensity =
        ShapeListObjects::Properties::FillDensityData2::FromSingleDensity(kDefaultSatinDensity);
    int m_Size = 50;
    double m_Rescale = 1.5;
    int m_SpareValue = 2;
    int m_SatinCompensation = 0;
    double m_CompensationMm = 0.0;
    int m_SatinPatternNumber = 0;
    int m_MaxSimplifyDepth = 10;
    // Bit 0 zigzag underlay, bit 1 edge walk.
    uint32_t m_SatinUnderlayFlags = 0;
};

class CFontDataHolder : public BaseMathFns::CBaseMathClass {
public:
    using CContour = BaseMathFns::CContour;
    using CContourPairing = BaseMathFns::CContourPairing;
    using CBaseMathPoint = BaseMathFns::CBaseMathPoint;
    using CBaseMathPolygon = BaseMathFns::CBaseMathPolygon;
    using IntArray = BaseMathFns::COptimizedArray<int>;

    // How the hierarchy treats contours that cross each other or themselves, and
    // glyphs whose every contour is rough.
    enum Stage2Type : int {
        Stage2KeepOutline = 0,
        Stage2RepairCrossings = 1,
        Stage2RejectRough = 2,
        Stage2RepairCrossingsOrRough = 3,
        Stage2FromBitmap = 4,
    };

    // Contours of this area or less are dropped.
    static constexpr double kMinContourArea = 16.0;
    // Margin of the crossing and self-loop tests.
    static constexpr double kCrossingMargin = 0.02;
    // Sampling step of the polygons the containment test compares.
    static constexpr double kContainmentStep = 1.0;
    // Point size of the stroke-thickness capture.
    static constexpr int kThicknessPointSize = 1000;
    static constexpr double kThicknessDivisor = 7.5;
    static constexpr double kThicknessScale = 45;
    static constexpr uint32_t kFirstPunctuation = 33;
    static constexpr uint32_t kLastPunctuation = 63;

    // The default output list of the character's shape list; shared by all holders.
    static ShapeListObjects::CShapeList m_ShapeList;

    CCharaterData_Mac m_CharData;
    Stage2Type m_Stage2Type;
    bool m_ContoursFromBitmap = false;
    BaseMathFns::CBitmapFontCharDecomposer::ProcessType m_DecomposerProcessType =
        BaseMathFns::CBitmapFontCharDecomposer::kProcessGlyph;
    uint32_t m_CharCode = 0;
    std::unique_ptr<CContourPairing[]> m_Pairings;
    int m_NumPairings = 0;
    bool m_FlipY = true;
    uint32_t m_RefChar;
    int m_NumSimplifiedArrays = 0;
    int m_FilledPieceCount = 0;
    CFontCommonData m_CommonData;
    // For each pairing, the pieces cut from it and their number.
    std::unique_ptr<std::unique_ptr<CContourPairing[]>[]> m_SimplifiedPairings;
    std::unique_ptr<int[]> m_NumSimplifiedPairings;
    CommonTypes::SizeI m_RefCharSize{0, 0};

    CFontDataHolder(unsigned int refChar, Stage2Type type);
    CFontDataHolder(const CFontDataHolder&) = delete;
    CFontDataHolder& operator=(const CFontDataHolder&) = delete;
    ~CFontDataHolder() override;

    void CleanupAll();
    void CleanupFamily();
    void CleanupSimplifiedPairs();

    bool BasicSetup(const wchar_t* fontName, int weight, bool italic, unsigned int charCode, int size,
                    bool buildHierarchy);
    bool SetupCharacterForSatin(const wchar_t* fontName, int weight, bool italic, unsigned int charCode, int size);
    void SetupForSpecialChars(const wchar_t* fontName, int weight, bool italic, unsigned int charCode, int size);

    int GetObjectRescaleAndBaselinePosition(double& rescale);
    int GetNumberOfContours();
    void GetAllContours(CContour* out, int count);
    // Unchecked.
    CContourPairing* GetContourPairing(int index) const { return &m_Pairings[size_t(index)]; }
    // Left as they are without pairings.
    void GetCharacterBounds(CBaseMathPoint& min, CBaseMathPoint& max) const;

    // The number of self-loops and crossing pairs found.
    static int CheckValidityOfContours(CContour* contours, int count, bool checkSelfLoops, bool checkCrossings,
                                       bool stopAtFirst);
    static bool IsContourAreaValid(CContour* contour);
    // Rebuilds the character's contours from its bitmap, placed in the box; the new
    // number of contours, 0 when it could not.
    int TryToFixContours(std::vector<CContour>& contours, CBaseMathPoint& min, CBaseMathPoint& max);

    // Stroke length over filled area, scaled; 0 without filled area, not a number
    // without outlines.
    static double CheckStrokeThickness(std::wstring fontName, bool italic, int weight, unsigned int areaChar,
                                       unsigned int outlineChar, bool flag);
    static bool IsNonScriptableChar(unsigned int ch);

    // The contour hierarchy: one pairing per outline with its direct holes.
    bool SetupHierarchy();
    static int GetSectionPairings(CContour* contours, int count, FontHelperStructures::SectionPairings* out);
    static void GetAllChildren(CContour* contours, CBaseMathPolygon* polygons, int count, IntArray* children,
                               bool assumeNoCrossings);
    static void FilterToDirectDescendants(IntArray* children, int count);
    static void GetParentsFromChildren(IntArray* parents, IntArray* children, int count);
    static int GetOutlinePairings(FontHelperStructures::SectionPairings* out, IntArray* parents, IntArray* children,
                                  int count);
    static int IsInChildList(IntArray* lists, int row, int value);
    static void RemoveFromChildList(IntArray* list, int value);
    // The pieces of every pairing, each with its skeleton.
    void GetSimplified();
    int GetNumberSimplifiedPairings() const;
};

} // namespace QorSoftware
