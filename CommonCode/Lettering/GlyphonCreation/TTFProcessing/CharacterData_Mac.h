#pragma once
// The glyph capture over the platform font layer: one character of an installed font
// at a point size becomes closed contours of lines and quadratics, with the metrics.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData.h"

#include <deque>

class CCharaterData_Mac final : public CCharaterData {
public:
    using PointF = QorSoftware::CommonTypes::PointF;
    using SizeI = QorSoftware::CommonTypes::SizeI;

    // Element kinds of m_ContourKinds.
    enum ElementKind : int { kLine = 1, kQuadratic = 2, kCubic = 3 };
    // Lettering's box: the font's line fits this height, its widest character this width.
    static constexpr double kCharacterBoxHeight = 1200;
    static constexpr double kCharacterBoxWidth = 800;
    // Point size of the filled-area measure and the diagnostic shapes.
    static constexpr int kAreaPointSize = 1000;
    // The characters whose largest advance sizes the box.
    static constexpr char32_t kFirstBoxCode = 32;
    static constexpr char32_t kLastBoxCode = 255;

    double m_DistanceBeforeGlyph = 0;
    double m_TotalWidth = 0;
    std::deque<std::vector<PointF>> m_ContourPoints;
    std::deque<std::vector<int>> m_ContourKinds;
    double m_Ascender = 0;
    double m_Descender = 0;
    double m_FontBoxHeight = 0;
    double m_MaxAdvance = 0;
    double m_SpaceWidthRatio = 0;
    // Font points to glyph units (a division by 7.5).
    const double m_Scale = 2.0 / 15.0;
    std::wstring m_FontName;
    uint32_t m_FontSize = 0;

    CCharaterData_Mac() = default;
    ~CCharaterData_Mac() { CleanupData(); }

    // The number of contours captured; with `metrics` the font and character metrics too.
    // False through `fontFound` when no installed font has the name.
    int CollectCharacterShapeInfo(const std::wstring& fontName, int weight, bool italic, uint32_t pointSize,
                                  uint32_t code, bool metrics, bool quadratic, bool* fontFound = nullptr);

    void CleanupData() override {}
    int GetNumberOfContours() override { return int(m_ContourPoints.size()); }
    void GetAllContours(BaseMathFns::CContour* contours, int count, bool flipY) override;
    int GetCharacterTotalWidth() override;
    int DistanceBeforeGlyph() override;
    SizeI SetupForSpecialChars(const std::wstring& fontName, int weight, bool italic, int pointSize, bool flipY,
                               uint32_t referenceCode, bool* fontFound = nullptr) override;
    bool SetupCharacter(const std::wstring& fontName, int weight, bool italic, uint32_t code, int pointSize,
                        SizeI& referenceSize, uint32_t referenceCode, bool flipY, std::wstring& displayName,
                        int& foundWeight, bool& foundItalic, bool quadratic) override;
    int GetObjectRescaleAndBaselinePosition(double& rescale) override;
    double GetCharacterFilledArea(std::wstring fontName, bool italic, int weight, uint32_t code) override;
    bool GetCharacterPixelMapUsingCurrentFont(uint32_t code, std::vector<uint8_t>& pixelMap, SizeI& size) override;
    int PrepareSpaceCharacterJumpX(uint32_t unused, SizeI referenceSize) override;
};

namespace QorSoftware::Lettering {

// The box arithmetic of GetObjectRescaleAndBaselinePosition: the rescale factor and the
// baseline; both 0 when the metrics give no finite positive factor.
int ObjectRescaleAndBaseline(double ascender, double descender, double maxAdvance, double& rescale);

// The rounding of the glyph widths: half away from zero.
int RoundGlyphValue(double v);

namespace OSX {

// One element of a character's outline, for inspection: its control points alone.
struct PathBit {
    int m_ContourIndex = 0;
    bool m_IsCurve = false;
    std::vector<BaseMathFns::CBaseMathPoint> m_Points;
};

std::vector<PathBit> DebugShapesFromFont(const std::wstring& fontName, wchar_t character, bool quadratic);

} // namespace OSX
} // namespace QorSoftware::Lettering
