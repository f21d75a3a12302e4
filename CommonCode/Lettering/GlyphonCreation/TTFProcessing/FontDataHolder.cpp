/*
 * Holds a character's outline and the contour pairings taken from it, prepares them for satin,
 * checks contours and rebuilds them from a bitmap. The setup methods fetch the shapes through
 * m_CharData; those that go on to SetupHierarchy precede the loops over m_Pairings.
 * TryToFixContours draws the character in m_CharCode again, so a setup method has to have stored
 * it first. CheckStrokeThickness works on a holder of its own and touches no other holder's
 * pairings.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include "Fundamentals/TextConversions.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

namespace BaseMathFns {

// Looks only at later entries, so of equal values just the final one passes: in 3, 5, 3 index 0
// fails while 1 and 2 pass. An index outside the array answers false.
bool CIntArrayEx::IsLastOccurence(int index) const
{
    if (index < 0 || index > lastIndex)
        return false;
    for (int i = index + 1; i <= lastIndex; ++i)
        if (data[i] == data[index])
            return false;
    return true;
}

} // namespace BaseMathFns

namespace QorSoftware {

using BaseMathFns::CBitmapFontCharDecomposer;
using BaseMathFns::CContourSection;

ShapeListObjects::CShapeList CFontDataHolder::m_ShapeList;

CFontDataHolder::CFontDataHolder(unsigned int refChar, Stage2Type type) : m_Stage2Type(type), m_RefChar(refChar) {}

CFontDataHolder::~CFontDataHolder()
{
    CleanupSimplifiedPairs();
    m_CharData.CleanupData();
    CleanupFamily();
}

// The holder can be set up again afterwards; m_CharCode and m_CommonData keep their last values.
void CFontDataHolder::CleanupAll()
{
    CleanupSimplifiedPairs();
    m_CharData.CleanupData();
    CleanupFamily();
}

void CFontDataHolder::CleanupFamily()
{
    // An array is destroyed last element first.
    m_Pairings.reset();
    // The loops over m_Pairings trust this count, so it has to drop to 0 together with the array.
    m_NumPairings = 0;
}

void CFontDataHolder::CleanupSimplifiedPairs()
{
    // The two arrays are released as a pair. When either is missing nothing is touched, so a
    // second call does no work.
    if (!m_SimplifiedPairings || !m_NumSimplifiedPairings)
        return;
    m_SimplifiedPairings.reset();
    m_NumSimplifiedPairings.reset();
    m_NumSimplifiedArrays = 0;
}

// Success means at least one shape was collected and, if asked for, the hierarchy was built. The
// character code is stored even when collecting fails.
bool CFontDataHolder::BasicSetup(const wchar_t* fontName, int weight, bool italic, unsigned int charCode, int size,
                                 bool buildHierarchy)
{
    m_CharCode = charCode;
    const int n = m_CharData.CollectCharacterShapeInfo(fontName, weight, italic, uint32_t(size), charCode, true, true);
    if (n > 0 && buildHierarchy)
        return SetupHierarchy();
    return n > 0;
}

bool CFontDataHolder::SetupCharacterForSatin(const wchar_t* fontName, int weight, bool italic, unsigned int charCode,
                                             int size)
{
    // These start as the requested values and go to SetupCharacter, and what they hold afterwards
    // is recorded in m_CommonData.
    std::wstring displayName;
    int foundWeight = weight;
    bool foundItalic = italic;
    if (!m_CharData.SetupCharacter(fontName, weight, italic, charCode, size, m_RefCharSize, m_RefChar, m_FlipY,
                                   displayName, foundWeight, foundItalic, true))
        return false;
    m_CharCode = charCode;
    if (!SetupHierarchy())
        return false;
    m_CommonData.m_CharCode = charCode;
    m_CommonData.m_FontName = displayName;
    m_CommonData.m_Weight = foundWeight;
    m_CommonData.m_Italic = foundItalic;
    // The pairings all point at the same m_CommonData, so the holder must stay in place while they
    // use it. The first pairing that fails ends the setup, with the earlier ones already prepared.
    for (int i = 0; i < m_NumPairings; ++i) {
        CContourPairing& pairing = m_Pairings[size_t(i)];
        pairing.ownerTag = &m_CommonData;
        if (!pairing.SetupSkeletonData(nullptr))
            return false;
        pairing.CalculateMedianWidth();
    }
    return true;
}

void CFontDataHolder::SetupForSpecialChars(const wchar_t* fontName, int weight, bool italic, unsigned int charCode,
                                           int size)
{
    m_CharCode = charCode;
    // The result is kept because SetupCharacterForSatin passes m_RefCharSize on to SetupCharacter.
    m_RefCharSize = m_CharData.SetupForSpecialChars(fontName, weight, italic, size, m_FlipY, m_RefChar);
}

int CFontDataHolder::GetObjectRescaleAndBaselinePosition(double& rescale)
{
    return m_CharData.GetObjectRescaleAndBaselinePosition(rescale);
}

int CFontDataHolder::GetNumberOfContours() { return m_CharData.GetNumberOfContours(); }

void CFontDataHolder::GetAllContours(CContour* out, int count) { m_CharData.GetAllContours(out, count, m_FlipY); }

void CFontDataHolder::GetCharacterBounds(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    for (int p = 0; p < m_NumPairings; ++p) {
        CBaseMathPoint lo, hi;
        m_Pairings[size_t(p)].GetContourPairingBounds(lo, hi);
        // The first pairing sets the box instead of widening it, so whatever the caller had in min
        // and max does not count. Without pairings both stay unchanged.
        if (p == 0) {
            min = lo;
            max = hi;
            continue;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    }
}

// Counts one problem for each contour that loops over itself and one for each crossing pair. With
// stopAtFirst the answer is 0 or 1.
int CFontDataHolder::CheckValidityOfContours(CContour* contours, int count, bool checkSelfLoops, bool checkCrossings,
                                             bool stopAtFirst)
{
    if (count < 1)
        return 0;
    int problems = 0;
    for (int i = 0; i < count; ++i) {
        if (checkSelfLoops && contours[i].DoesContourLoopOverItself(nullptr, nullptr, true, kCrossingMargin)) {
            ++problems;
            if (stopAtFirst)
                return problems;
        }
        if (!checkCrossings)
            continue;
        // Starting after i tests each pair once: three contours give (0,1), (0,2) and (1,2).
        for (int j = i + 1; j < count; ++j)
            if (contours[i].DoesContourIntersectContour(contours[j], true, kCrossingMargin)) {
                ++problems;
                if (stopAtFirst)
                    return problems;
            }
    }
    return problems;
}

// The contour must not be null, and an area exactly at the limit is not enough.
bool CFontDataHolder::IsContourAreaValid(CContour* contour) { return contour->GetArea() > kMinContourArea; }

int CFontDataHolder::TryToFixContours(std::vector<CContour>& contours, CBaseMathPoint& min, CBaseMathPoint& max)
{
    CBitmapFontCharDecomposer decomposer(m_DecomposerProcessType);
    CommonTypes::SizeI size{BaseMathFns::Round(max.x - min.x), BaseMathFns::Round(max.y - min.y)};
    std::vector<uint8_t> pixels;
    // The size is tested again below before it is cast to size_t, where a negative side would turn
    // into a huge count.
    if (!m_CharData.GetCharacterPixelMapUsingCurrentFont(m_CharCode, pixels, size))
        return 0;
    // A glyph that cannot be rasterised answers an empty map.
    if (size.width <= 0 || size.height <= 0 || pixels.size() < size_t(size.width) * size_t(size.height))
        return 0;
    decomposer.Copy(pixels.data(), uint32_t(size.width), uint32_t(size.height));
    // Both thickening passes belong before Process, since the outlines are read from its result.
    decomposer.ThickenPixelThinLines(1);
    decomposer.ThickenPixelThinLines(0);
    decomposer.Process();
    const int n = decomposer.m_Outlines.GetCount();
    if (n == 0)
        return 0;
    // The caller's contours are changed only from here on, so an answer of 0 leaves them as they
    // were.
    contours.resize(size_t(n));
    CBaseMathPoint lo, hi;
    decomposer.GetBoundsOfContours(lo, hi);
    // Shifts the outlines so that their smallest x falls on min.x and their largest y on max.y.
    // With lo.x = 0 and min.x = 10 they move by 10 in x.
    decomposer.OffsetAllBeziers(min.x - lo.x, max.y - hi.y);
    decomposer.GetBoundsOfContours(lo, hi);
    for (int k = 0; k < n; ++k) {
        const CBitmapFontCharDecomposer::CBezierArray& curves = *decomposer.m_Outlines[k];
        CContour& contour = contours[size_t(k)];
        contour.AllocateSections(curves.m_Count);
        for (int i = 0; i < curves.m_Count; ++i) {
            CBaseMathPoint start, control, end;
            bool straight = false;
            if (curves.m_QuadCurves) {
                const auto& c = curves.m_QuadCurves[i];
                start = c.m_Start, control = c.m_Control, end = c.m_End;
                straight = c.IsStraightSection();
            } else {
                // A cubic store holds a quadratic's control point twice.
                const auto& c = curves.m_CubicCurves[i];
                start = c.m_Start, control = c.m_Control1, end = c.m_End;
                straight = c.IsStraightSection();
            }
            CContourSection& section = contour.sections[i];
            section.controlPoints[0] = start;
            // A line ends in controlPoints[1] and a curve in controlPoints[2], so the end point
            // goes to a different slot for each type.
            if (straight) {
                section.sectionType = CContourSection::kLine;
                section.controlPoints[1] = end;
            } else {
                section.sectionType = CContourSection::kCurve;
                section.controlPoints[1] = control;
                section.controlPoints[2] = end;
            }
            // The box pre-test of the crossing tests needs the real box.
            section.CalculateSectionRect();
        }
    }
    return n;
}

double CFontDataHolder::CheckStrokeThickness(std::wstring fontName, bool italic, int weight, unsigned int areaChar,
                                             unsigned int outlineChar, bool)
{
    {
        // The inner scope destroys the capture before the holder below is created. A character
        // without filled area answers 0 at once.
        CCharaterData_Mac capture;
        if (capture.GetCharacterFilledArea(fontName, italic, weight, areaChar) == 0)
            return 0;
    }
    CFontDataHolder holder(outlineChar, Stage2RepairCrossingsOrRough);
    holder.m_CharCode = areaChar;
    if (holder.m_CharData.CollectCharacterShapeInfo(fontName, weight, italic, kThicknessPointSize, outlineChar, false,
                                                    true) > 0)
        holder.SetupHierarchy();
    double length = 0;
    double area = 0;
    for (int p = 0; p < holder.m_NumPairings; ++p) {
        const CContourPairing& pairing = holder.m_Pairings[size_t(p)];
        for (int c = 0; c < pairing.GetContourCount(); ++c) {
            const CContour& contour = pairing.contours[size_t(c)];
            // Every contour adds its length, but only the first adds its area; the others are
            // holes and are taken off. A square ring of side 20 with a hole of side 10 gives
            // length 80 + 40 = 120 and area 400 - 100 = 300.
            length += contour.GetContourLength();
            area += c == 0 ? contour.GetArea() : -contour.GetArea();
        }
    }
    // Outline length per area falls as strokes get wider. Before scaling, the ring above gives 120
    // / 300 = 0.4, and a bar of 100 by 10 gives 220 / 1000 = 0.22.
    return length / area / kThicknessDivisor * kThicknessScale;
}

bool CFontDataHolder::IsNonScriptableChar(unsigned int ch)
{
    if (ch >= kFirstPunctuation && ch <= kLastPunctuation)
        return true;
    // std::isupper takes only values that fit an unsigned char, so codes from 128 up go to the
    // wide version.
    if (ch < 128 ? std::isupper(int(ch)) != 0 : std::iswupper(wint_t(ch)) != 0)
        return true;
    const std::string text = Utf16ToUtf8(std::wstring(1, wchar_t(ch)));
    std::string lowered = text;
    // Bytes from 128 up stay as they are.
    for (char& c : lowered)
        if (static_cast<unsigned char>(c) < 128)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered == text;
}

} // namespace QorSoftware
