#pragma once
// Everything the font creation pipeline knows about one character while it is made
// into stitch objects: the captured glyph, its contours sorted into outlines with
// their holes (one pairing each), the pieces those are cut into, and the character's
// settings that every pairing reads. Coordinates are glyph units, y pointing down.
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData_Mac.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleRecurseRoute.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleStitchObject.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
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

class CTTEParams;

// A path search between two pieces that took too many steps; caught inside the search.
class TooManyRunException : public std::runtime_error {
public:
    TooManyRunException() : std::runtime_error("too many runs inside the recursive find path function") {}
};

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

    // The sewing route through the pieces of one pairing.
    using CSimpleObjArray = BaseMathFns::CSimpleObjArray;
    using CPositionDef = BaseMathFns::CPositionDef;
    // The start and end markers carry this share of the first piece's shortest cut.
    static constexpr double kMarkerLengthShare = 0.3;
    // Skeleton points skipped at each end when the entry is put on the skeleton.
    static constexpr int kEntryPathSkip = 4;
    // Steps of one path search between two pieces before it gives up.
    static constexpr unsigned int kMaxPathRuns = 1000000;
    // The route search: no limits on the first call, then shorter routes within
    // this many steps each.
    static constexpr int kNoLengthLimit = -2;
    static constexpr int kNoRunLimit = -1;
    static constexpr int kShorterRouteRuns = 10000;
    // The line-end search: probes this long across the line, winners below this
    // parameter, ten samples per section.
    static constexpr double kLineEndProbe = 5000;
    static constexpr double kLineEndLimit = 10.0;
    static constexpr int kLineEndSamples = 10;
    // Nearest-point joins: probe lines near the baseline or two thirds up.
    static constexpr double kLowProbeShare = 0.05;
    static constexpr double kHighProbeShare = 0.666;
    static constexpr double kProbeReach = 1000;
    // A skeleton point counts as level with the start within this.
    static constexpr double kLevelTolerance = 1.5;
    // Steps along the line between two box centres.
    static constexpr int kBoxSteps = 50;

    // Appends the route of one pairing's pieces (a jump in, tie markers at both ends
    // and the filled pieces) and moves current along; onlyPiece -1 for all pieces.
    // False, with nothing appended, when there are no pieces, no route joins them or
    // none of them could be sewn.
    bool GetRouteThroughContours(CBaseMathPoint& current, CSimpleObjArray* out, CContourPairing* sourcePairing,
                                 CContourPairing* pieces, int pieceCount, int onlyPiece, CBaseMathPoint* startHint,
                                 CBaseMathPoint* endHint);
    // Appends the visit order (an underlay round first when asked for); false, with
    // nothing appended, when the pieces are not all joined or no route is found.
    bool GetVisitOrder(CContourPairing* pieces, int n, IntArray* order,
                       FontHelperStructures::OrderDirectives* directives, int directiveCount, CPositionDef* startPos,
                       CPositionDef* endPos, CBaseMathPoint* startHint, CBaseMathPoint* endHint);
    // Touching pairs and their joining points over the triangular table; any table
    // may be null.
    void GetDivivirivityData(const CContourPairing* pieces, int n, bool* flags, CBaseMathPoint* pointsA,
                             CBaseMathPoint* pointsB) const;
    bool IsDivivired(int from, int to, int n, const bool* flags) const;
    bool IsDiviviredGraph(int n, const bool* flags) const;
    // Throws TooManyRunException past kMaxPathRuns steps.
    bool RecurseFindPath(int* path, int target, int n, const bool* flags, int depth, int maxDepth,
                         unsigned int& runs) const;
    // The pairing with an outline sample whose foot on the line from b to a comes
    // first; -1 (pos untouched) when none comes before kLineEndLimit.
    int GetContourPairingClosestToLineEnd(CBaseMathPoint a, CBaseMathPoint b, CContourPairing* pairings, int n,
                                          CPositionDef* pos) const;
    void GetBoundsOfMultiplePairings(CContourPairing* pairings, int n, CBaseMathPoint& min,
                                     CBaseMathPoint& max) const;
    CBaseMathPoint GetStartEndPosition(const CBaseMathPoint& linePoint, const BaseMathFns::CBaseMathVector& lineVector,
                                       const CBaseMathPoint& fallbackPoint, int& pairingIndex) const;
    // Entry and exit points of the nearest-point join, and the pairing order with
    // the entry pairing first and the exit pairing last.
    void GetNPStartEnd(const CTTEParams* params, CBaseMathPoint* start, CBaseMathPoint* end, std::list<int>* order);
    void OffsetStartPos(CBaseMathPoint& point, int pairingIndex);
    // Outputs not found stay as they were.
    static void GetTwoRectangleClosestPoints(CBaseMathPoint min1, CBaseMathPoint max1, CBaseMathPoint min2,
                                             CBaseMathPoint max2, CBaseMathPoint& exitPoint,
                                             CBaseMathPoint& entryPoint);

    // Cleaning up a character's stitch pieces before they become objects.
    // Straight pieces of this approximate area or less are not widened.
    static constexpr double kMinWidenedArea = 5.0;
    // Curved pieces merge when one of them has both sides below this, their sides
    // meet at this cosine and their rungs within kMergeReach.
    static constexpr double kShortCurvedSide = 25;
    static constexpr double kCurvedMergeCosine = 0.95;
    static constexpr double kStraightMergeCosine = 0.999;
    static constexpr double kMergeReach = 0.3;
    // Rounded points this close (taxicab) continue one another.
    static constexpr int kContinuingReach = 1;
    // A rung end this close (taxicab) to the previous piece's is moved onto it.
    static constexpr int kRungSnapReach = 4;
    // The height of the jumps of a character without stitches.
    static constexpr int kJumpCharRise = 10;
    // The anti-space moves back by the reference width over this.
    static constexpr int kAntiSpaceDivisor = -4;

    void FilterObjects(CSimpleObjArray& list);
    void EnsureObjectListJoins(CSimpleObjArray* list);
    void JoinShortAdjacentSections(CSimpleObjArray* list);
    // A rung of length 0 is left as it is.
    void CompensateObjects(double amount, CSimpleObjArray& list);
    void AddFinalJump(CSimpleObjArray& list, CommonTypes::PointI end);
    void SaveJumpChar(CSimpleObjArray& list, const CommonTypes::PointI& from, const CommonTypes::PointI& to);
    void PrepareSpaceCharacter(CSimpleObjArray& list);
    void PrepareAntiSpaceChar(CSimpleObjArray& list);

    // Pieces into shape-list objects, scaled to design units and placed.
    static constexpr int kRunningStitchLength = 20;
    static constexpr int kConnectionStitchLength = 80;
    // A column starting this far (taxicab) or more from the last end gets a
    // connecting stitch; nearer, its start is moved onto the end.
    static constexpr int kConnectionReach = 3;
    // Running lines end on a column start this close in x and in y.
    static constexpr int kRunJoinReach = 1;
    // A column's other start takes the previous piece's rung end this close.
    static constexpr int kRungJoinReach = 2;

    // The pieces are scaled in place.
    void ConvertToShapes(CSimpleObjArray* pieces, ShapeListObjects::CShapeList* list, CommonTypes::PointI position,
                         CommonTypes::PointI origin, bool shiftLeft) const;
    void AddInitialShapes(ShapeListObjects::CShapeList* list, CommonTypes::PointI p) const;

    // The character's shape list: route, post-processing, conversion, satin merging
    // and the files.
    static constexpr int kShapesOk = 0;
    static constexpr int kObjectFileNotWritten = 1;
    static constexpr int kNoStitchPieces = 2;
    static constexpr int kStitchFileNotWritten = 3;
    // The merge of neighbouring satin columns stops after this many rounds.
    static constexpr int kMaxMergeRounds = 1024;
    // The running stitch that stands in for a merge jump between columns.
    static constexpr int kJunctionStitchLength = 20;
    // The reference placeholder: a thin upright stitch pair from this corner.
    static constexpr int kDummyOrigin = 500;
    static constexpr int kDummyWidth = 10;
    static constexpr int kDummyStitchLength = 10;
    // The edge-walk underlay runs this far (tenths of a millimetre over the rescale,
    // in pixels) inside the glyph, along borders and holes of at least the hole length.
    static constexpr double kEdgeWalkInset = 5.0;
    static constexpr int kEdgeWalkMinHoleLength = 30;
    static constexpr int kEdgeWalkStitchLength = 15;

    // Fills the list (null: the shared m_ShapeList) and writes the files asked for:
    // kShapesOk, kObjectFileNotWritten (the stitch file written from the full list),
    // kNoStitchPieces (list cleared, stitch file of that name removed) or
    // kStitchFileNotWritten. Only calls without a list of their own touch m_ShapeList.
    int SaveAsStitchOrCanFile(const CTTEParams* params, const CommonTypes::PointI& position,
                              const wchar_t* objectFile, const wchar_t* stitchFile,
                              ShapeListObjects::CShapeList* list);
    // Appends to the list, never clears it: kShapesOk or kNoStitchPieces.
    int SetupCanList(ShapeListObjects::CShapeList& list, const CTTEParams* params,
                     const CommonTypes::PointI& position);
    // A placeholder as high as the reference character with twice the compensation,
    // in design units; it gives the stitch file its scale.
    void SetupDummyCharacterRefChar(ShapeListObjects::CShapeList& list) const;
    bool SaveCanToFile(ShapeListObjects::CShapeList& list, const wchar_t* path);
    // Running stitches along the glyph's bitmap borders, shrunk, in design units.
    void AddEdgeWalk(ShapeListObjects::CShapeList& edge, const CommonTypes::PointI& position);
};

// A new satin column that continues a with b (their rungs meeting straight or crossed),
// or null when either is no satin column, their settings differ or they do not meet.
std::unique_ptr<ShapeListObjects::SContinuousSatin> ContinuousSatinMerge(const ShapeListObjects::MyObject* a,
                                                                           const ShapeListObjects::MyObject* b);

} // namespace QorSoftware
