#pragma once
// One layer of a spirograph design: a closed hypotrochoid sized to a diameter, sewn in
// one thread as running, double or triple stitch lines, each further line with another
// pen distance and rotation, joined by a trim, link stitches or directly, tied off at
// both ends, with a settings text in words.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchCreation/SpiroGraph/Hypotrochoid.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointI;

struct SpriographParam {
    // Filled by the caller; nothing here reads them.
    std::array<int32_t, 10> LeadingIntegers{};
    std::array<float, 2> LeadingFloats{};
    int32_t LeadingInteger = 0;

    int32_t ColourIndex = 0;       // 1-based layer number
    int32_t ColourCount = 0;       // layers of the design
    int32_t DesignDiameter = 0;    // mm, as shown
    int32_t PercentOfDiameter = 0; // as shown
    int32_t Curvature = 0;         // as shown
    int32_t Rotation = 0;          // as shown
    int32_t Diameter = 0;          // mm; 0 stitches nothing
    int32_t NumberOfPetals = 0;
    int32_t PetalType = 0;         // index into FindSpriographVariationNumbers(NumberOfPetals)
    float CurvatureFactor = 0;     // pen distance in rolling-circle radii
    float RotationDegrees = 0;     // of the first line

    // Diameter, petals, petal type, curvature factor and rotation from SpirographRand().
    void Random();
};

struct SpriographMultiple {
    int32_t NumberOfLines = 0;
    int32_t CurvatureSpacing = 0; // hundredths of the curvature factor per line
    int32_t RotationOffset = 0;   // 64ths of a petal's angle per line
};

enum class StitchTypes : int32_t { Running = 0, Double = 1, Triple = 2 };

struct SpriographStitchOptions {
    StitchTypes StitchType = StitchTypes::Running;
    uint32_t MinimumStitchLength = 0; // equal lengths: stitches of one fixed length
    uint32_t MaximumStitchLength = 0;
    uint32_t MaximumGapToTrim = 0;    // a longer jump between lines is trimmed
};

enum class ESpiroLocalizationTag : uint32_t {
    Spiro = 0,
    Color = 1,
    DesignDiameter = 2,
    PercentOfDiameter = 3,
    NumberOfPetals = 4,
    PetalType = 5,
    Curvature = 6,
    Rotation = 7,
    NumberOfLines = 8,
    CurvatureSpacing = 9,
    RotationOffset = 10,
    StitchTypeRunning = 11,
    StitchTypeDouble = 12,
    StitchTypeTriple = 13,
    VariableStitchLengthYes = 14,
    VariableStitchLengthNo = 15,
    StitchLengthMinimum = 16,
    StitchLengthMaximum = 17,
    MaximumGapToTrim = 18,
};

// Texts of the settings text; a missing tag takes its English default.
using SpiroTexts = std::map<ESpiroLocalizationTag, std::wstring>;

// 1 <= v < n coprime with n, ascending; nothing for n <= 1.
std::vector<int> FindSpriographVariationNumbers(int n);
int GetGreatestCommonDivisor(int a, int b);

// Ends the design's last line towards next: a trim when the gap is longer than
// maximumGapToTrim, else link stitches when it is longer than minimumLength.
void AddTrimOrLinkStitches(Qh4::IEmbSubDesign& design, const PointI& next, unsigned maximumGapToTrim,
                           unsigned minimumLength, unsigned maximumLength);

void SetSpirographDesignSettings(Qh4::IEmbSubDesign& design, const SpriographParam& param,
                                 const SpriographMultiple& lines, const SpriographStitchOptions& options,
                                 const SpiroTexts& texts);

// Null when there is nothing to stitch.
std::unique_ptr<Qh4::IEmbSubDesign> GenerateSpirographDesign(const SpriographParam& param,
                                                             const SpriographMultiple& lines,
                                                             const Qh4::CEmbThread& thread,
                                                             const SpriographStitchOptions& options,
                                                             const SpiroTexts& texts);

namespace Spirograph {

// Null when the petal type is no index into the variation numbers.
std::unique_ptr<ClosedSpirographParam> CalculateSpirographParametres(const SpriographParam& param);

std::vector<PointI> GenerateSpirographPixelLine(const ClosedSpirographParam& curve, const float& rotation);
std::vector<PointI> GenerateSpirographStitchPoints(const ClosedSpirographParam& curve, const float& rotation,
                                                   unsigned minimumLength, unsigned maximumLength);
// The needle points of one line, starting near start.
std::vector<PointI> GenerateSpirographStitchPoints(const ClosedSpirographParam& curve, const float& rotation,
                                                   const SpriographStitchOptions& options, const PointI& start);

// Turns a closed list so that it runs once round from the point nearest to p.
void MoveStartEndPositionCloserToAPoint(std::vector<PointI>& points, const PointI& p);
void FormNeedlePointsForDoubleOrTripleStitchType(std::vector<PointI>& points, const StitchTypes& type);

// The first line opens the colour block with the thread; a further line does not.
std::unique_ptr<Qh4::IEmbSubDesign> MakeEmbSubDesign(const Qh4::CEmbThread& thread, const std::vector<PointI>& points,
                                                     bool furtherLine);
// Lock stitches at where towards towards; false for a segment of 10 units or less.
bool InsertTieOff(Qh4::IEmbSubDesign& design, PointI where, PointI towards);

bool VerifySpriographParameter(const SpriographParam& param);
bool VerifySpriographRepeatParam(const SpriographMultiple& lines);
bool VerifySpriographStitchParam(const SpriographStitchOptions& options);

} // namespace Spirograph

} // namespace QorSoftware::StitchCreation
