#pragma once
// The lettering engine: a text laid out in an embroidery font, in font units, along
// one line, several lines, one column or several columns, with kerning and the joining
// variants of script fonts. One engine holds the state of one layout.
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class CFontDatabase;
}

namespace LetterLib {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

// The envelope of a lettering; the layout here only carries it.
class IBaseTracker;
class IBlockTracker;
class IEnvelopeTracker;
class ICircleTracker;
class ISideSlopeTracker;
class IWavyLineTracker;

enum HAlignment : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Layout families.
inline constexpr int32_t kShapeCircle = 1;
inline constexpr int32_t kShapeSideSlope = 2;
inline constexpr int32_t kShapeWavyLine = 3;
inline constexpr int32_t kShapeBlock = 4;
inline constexpr int32_t kShapeStraightLine = 0x10000;
inline constexpr int32_t kShapeVerticalColumn = 0x20000;
inline constexpr int32_t kShapeBridge = 0x40000;

inline constexpr wchar_t kLineSeparator = 0x2028;
inline constexpr uint32_t kReferenceA = 65;
// Letter gaps are counted in steps of 5 font units across and 10 down.
inline constexpr int32_t kGapStepAcross = 5;
inline constexpr int32_t kGapStepDown = 10;
// The base gap is this share, in percent, of the reference height.
inline constexpr int32_t kBaseGapPercent = 6;
// SmallestGap never answers more than this.
inline constexpr int32_t kGapCeiling = 1000;
inline constexpr int32_t kVariants = 4;
// Object types the layout looks at.
inline constexpr uint32_t kTypeJump = 2;
inline constexpr uint32_t kTypeMotifLine = 6;
inline constexpr uint32_t kTypeColourChange = 9;
inline constexpr uint32_t kTypeSatinLine = 16;
inline constexpr uint32_t kTypeDoubleZigzag = 39;

struct LetterParameters {
    int32_t connection = 1;
    std::shared_ptr<QorSoftware::CFontDatabase> font;
    int32_t letterGap = 10;
    int32_t shapeKind = 0;
    bool reverse = false;
    std::wstring letters;
    int32_t letterSize = 50;
    double letterHeight = 1.0;
    double letterWidth = 1.0;
    double lineSpacing = 1.0;
    int32_t refChar = int32_t(kReferenceA);
    HAlignment alignment = kAlignLeft;
    std::shared_ptr<IBaseTracker> tracker;
    // Outputs of the layout.
    mutable std::wstring lineText;
    mutable std::wstring fontLetters;
};

// The four variants of one glyph as the font stores them.
struct LetterQuad {
    std::array<ShapeListObjects::CShapeList, kVariants> lists;
};
using CShLetterQuad = std::shared_ptr<LetterQuad>;

// Letter index to glyph; an index is filled with four empty lists on first access and
// kept until the map goes.
class LetterMap {
public:
    LetterQuad& operator[](uint32_t index);
    std::size_t size() const { return m_quads.size(); }

private:
    std::map<uint32_t, CShLetterQuad> m_quads;
};

// The stitch-creation settings of letters, frames and borders; `autoTies` as given.
ShapeListObjects::CreateStitchesParams LetterStitchParams(bool autoTies);

// Point helpers over every point group the objects enumerate.
void Shift(ShapeListObjects::CShapeList& list, int32_t dx, int32_t dy);
void Scale(ShapeListObjects::CShapeList& list, double sx, double sy);
// Mode 1 takes the objects' own geometry only; derived handles are always left out.
void GetAllPoints(const ShapeListObjects::CShapeList& list, std::vector<PointI>& points, int mode);
void SetAllPoints(ShapeListObjects::CShapeList& list, const std::vector<PointI>& points, int mode);
// The first point of the first object that is not a colour change, (0, 0) without one.
PointI FirstPointOf(const ShapeListObjects::CShapeList& list);
// The last point of the last object; none for an empty list or an object without one.
QorSoftware::optional<PointI> LastPointOf(const ShapeListObjects::CShapeList& list);
// The whole design moved, without a recreation record.
void Translate(QorSoftware::Qh4::IEmbSubDesign& design, int32_t dx, int32_t dy);

// Capitals, digits and punctuation keep the distance of the letter after them in a
// joined script.
bool KeepsDistance(wchar_t c);

class CCurveObject;

// Threads the new lettering uses are added to usedColours; replacements change the
// lettering's threads. Both belong to the caller and may be null.
struct ReplacementColours {
    std::vector<QorSoftware::Qh4::CEmbThread>* usedColours = nullptr;
    std::vector<std::pair<QorSoftware::Qh4::CEmbThread, QorSoftware::Qh4::CEmbThread>>* replacements = nullptr;
};

class CLetterLib {
public:
    CLetterLib();
    virtual ~CLetterLib();
    CLetterLib(const CLetterLib&) = delete;
    CLetterLib& operator=(const CLetterLib&) = delete;

    // The text laid out and stitched into the design with the template's stitch
    // properties; false, with the design untouched, when the layout fails.
    bool CreateLetters(const LetterParameters* params, const QorSoftware::optional<PointI>& origin,
                       QorSoftware::Qh4::IEmbSubDesign& design, const ShapeListObjects::CShapeList& templateList);
    bool CreateFontStitches(const LetterParameters* params, QorSoftware::Qh4::IEmbSubDesign& design,
                            const ShapeListObjects::CShapeList& templateList, ReplacementColours colours);
    void CreateFontData(ShapeListObjects::CShapeList& list, PointI& pos, bool separateLetters, bool isFirst,
                        int refHeight, const double& scaleX, const double& scaleY,
                        QorSoftware::Qh4::IEmbSubDesign& design);
    static void MoveDesignToPoint(const PointI& point, QorSoftware::Qh4::IEmbSubDesign& design);

    // A one-letter frame glyph fitted around the design (DesignFramer.cpp); false, with
    // the outputs untouched, when the text is not one letter of the font or the frame
    // has no inner outline.
    bool FitFrameAroundDesign(const LetterParameters* params, const QorSoftware::Qh4::IEmbSubDesign& design,
                              QorSoftware::Qh4::IEmbSubDesign& frameDesign, QorSoftware::Qh4::IEmbSubDesign& prepDesign,
                              int margin, const ShapeListObjects::CShapeList& templateList,
                              std::vector<PointI>* innerBound);
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>
    FitFrameAroundArea(const LetterParameters* params, const RectI& area, bool scaleToFit,
                       const ShapeListObjects::CShapeList& templateList, std::vector<PointI>& innerBound,
                       std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& prepDesign);

    RectI GetCanBoundBox(bool scaled);
    // The laid-out letters as lists of their own, centred on the origin and scaled to the
    // letter size; false when the layout fails.
    bool GetLettersObjectLists(const LetterParameters* params,
                               std::vector<std::unique_ptr<ShapeListObjects::CShapeList>>& lists);

    int SmallestGap(int a, int b);
    static int SmallestGap(const PointI* a, int countA, const PointI* b, int countB);
    static int FastHypot(int x1, int y1, int x2, int y2)
    {
        const unsigned dx = unsigned(x2 > x1 ? int64_t(x2) - x1 : int64_t(x1) - x2);
        const unsigned dy = unsigned(y2 > y1 ? int64_t(y2) - y1 : int64_t(y1) - y2);
        return int(dx + dy - ((dx < dy ? dx : dy) >> 1));
    }

    // The open polyline resampled at the step; the last input point is not written.
    template <class Out>
    static int PutPointsOnLine(const PointI* points, int count, Out& out, int step);

    // Letters along a curve (LetterCurvePlacement.cpp): the run from `first` (count -1:
    // to the end) is turned to the curve and set along it at the letter gap; origin, when
    // set, receives the design position of the first letter's first point.
    void HandleGenericCurveShape(const LetterParameters* params, CCurveObject& curve, int startOffset,
                                 QorSoftware::optional<PointI>& origin, int first, int count, bool hang);
    // Places the points as the letter of rectangle rect at the offset; the curve point in
    // design units.
    PointI CurveLineTransform(CCurveObject& curve, int offset, const RectI& rect, PointI* points, int count,
                              int referenceY);
    int ApproximateStartOffset(CCurveObject& curve, const RectI& previousRect, int previousOffset, const RectI& rect,
                               int referenceY);

    // The laid-out letters bent into the envelope of the parameters' tracker, stitched and
    // placed where the envelope lies (LetterShapes.cpp). False, with the design
    // untouched, for a failed layout or an unknown kind.
    bool CreateLettersToShape(const LetterParameters* params, QorSoftware::optional<PointI> origin, bool formLetters,
                              QorSoftware::Qh4::IEmbSubDesign& design, const ShapeListObjects::CShapeList& templateList,
                              ReplacementColours colours);
    void GetRectLetterStartPoint(QorSoftware::optional<PointI>& origin, const std::shared_ptr<IEnvelopeTracker>& tracker);
    void HandleBridgeLetterShape(QorSoftware::optional<PointI>& origin, const std::shared_ptr<IEnvelopeTracker>& tracker);
    void HandleSideSlopeLetterShape(QorSoftware::optional<PointI>& origin,
                                    const std::shared_ptr<ISideSlopeTracker>& tracker);
    void HandleCircleShape(const LetterParameters* params, QorSoftware::optional<PointI>& origin,
                           const std::shared_ptr<ICircleTracker>& tracker);
    void HandleWavyLineShape(const LetterParameters* params, QorSoftware::optional<PointI>& origin,
                             const std::shared_ptr<IWavyLineTracker>& tracker);
    // The angle, in degrees, swept from the radius point to the farthest shape point of
    // the range's last letter, with the opposite sign (design-unit points).
    double GetLargestAngleClockwise(PointI centre, PointI radiusPoint, int first, int count);
    double GetLargestAngleAntiClockwise(PointI centre, PointI radiusPoint, int first, int count);
    void RotateAllLetters(PointI centre, double degrees, int first, int count);
    static void RotatePoint(PointI& point, const PointI& centre, const double& sine, const double& cosine);
    // The bridge and side-slope mappings over a point array; the bridge reads each point's
    // column unchecked (the caller's duty), the side slope needs four quad points.
    static void BridgeShapeTransform(PointI* points, int count, const PointI* top, const PointI* middle,
                                     const PointI* bottom, const RectI& box);
    static void SideSlopeShapeTransform(PointI* points, int count, const PointI* quad, int quadCount, const RectI& box);

    // The laid-out letters bent between the block envelope's top and bottom outlines
    // (BlockLettering.cpp); nothing without a tracker.
    void HandleBlockLetterShape(const std::shared_ptr<IBlockTracker>& tracker);

    void ProcessLineSplits(const LetterParameters* params);
    bool CreateLettersCommon(const LetterParameters* params);
    bool LoadFontData(const LetterParameters* params);
    void FormLineOfLetters(const LetterParameters* params);
    void FindClosestPointLetters();
    void AdjustKerning(const LetterParameters* params);
    void FormMultiLineLetters(const LetterParameters* params);
    void FormTopToBottomLetters(const LetterParameters* params);
    void FormMultiTopToBottomLetters(const LetterParameters* params);

    // State of the last layout.
    int32_t LetterCount() const { return m_letterCount; }
    int32_t LineCount() const { return m_lineCount; }
    const std::vector<int32_t>& LineEnds() const { return m_lineEnds; }
    int32_t RefHeight() const { return m_refHeight; }
    int32_t BaseGap() const { return m_baseGap; }
    int32_t SpecialGap() const { return m_specialGap; }
    double ScaleFactor() const { return m_scale; }
    bool MultiColourReference() const { return m_multiColourRef != 0; }
    bool StartAtFirstPoint() const { return m_startAtFirstPoint; }
    int32_t VariantOf(int i) { return Variant(i); }
    // The used variant list of a letter.
    ShapeListObjects::CShapeList& LetterList(int i) { return m_letterMap[uint32_t(i)].lists[size_t(Variant(i))]; }

protected:
    double LargestAngle(PointI centre, PointI radiusPoint, int first, int count, bool clockwise);
    int32_t& Variant(int i);
    // The frame text laid out as it is, without line breaks; true for exactly one letter.
    bool PrepareFrame(const LetterParameters* params);
    ShapeListObjects::CShapeList& List0(int i) { return m_letterMap[uint32_t(i)].lists[0]; }
    void ShiftLetter(int i, int32_t dx, int32_t dy);
    // A glyph into a quad of the map; false when absent or unreadable.
    bool LoadInto(uint32_t index, uint32_t code);
    int32_t LetterGapAcross(const LetterParameters* params) const;
    // The widest list 0, its first point counted in.
    int32_t WidestLetter();

    std::vector<int32_t> m_letterVariants;
    LetterMap m_letterMap;
    std::vector<int32_t> m_lineEnds;
    int32_t m_lineCount = 0;
    int32_t m_refHeight = 0;
    int32_t m_multiColourRef = 0;
    int32_t m_baseGap = 0;
    double m_scale = 1.0;
    int32_t m_letterCount = 0;
    int32_t m_variantCount = 1;
    int32_t m_joinMode = 0;
    bool m_startAtFirstPoint = false;
    int32_t m_specialGap = 0;
    std::shared_ptr<QorSoftware::CFontDatabase> m_font;
};

// The distinct threads of the font's 'A' stitched with the template.
bool GetFontColours(const std::shared_ptr<QorSoftware::CFontDatabase>& font, int32_t size,
                    const ShapeListObjects::CShapeList& templateList, std::vector<QorSoftware::Qh4::CEmbThread>& colours);
// The font's size limits (empty where 0) and the editable properties of one glyph.
bool GetFontExtraInfo(const std::shared_ptr<QorSoftware::CFontDatabase>& font, QorSoftware::optional<int32_t>& minSize,
                      QorSoftware::optional<int32_t>& maxSize, ShapeListObjects::CShapeList& list, uint32_t glyphCode);

template <class Out>
int CLetterLib::PutPointsOnLine(const PointI* points, int count, Out& out, int step)
{
    if (count < 2 || step <= 0)
        return 0;
    int written = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const double dx = double(points[k + 1].x) - points[k].x;
        const double dy = double(points[k + 1].y) - points[k].y;
        const double d = std::sqrt(dx * dx + dy * dy);
        const int m = int(std::floor(d / step)) + 1;
        for (int j = 0; j < m; ++j) {
            const auto px = points[k].x + std::lround(dx * j / m);
            const auto py = points[k].y + std::lround(dy * j / m);
            out.resize(std::size_t(written) + 1);
            out[std::size_t(written)] = PointI{int32_t(px), int32_t(py)};
            ++written;
        }
    }
    return written;
}

} // namespace LetterLib
