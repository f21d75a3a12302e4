/*
 * Turns one layer's settings into stitches, with coordinates in tenths of a millimetre.
 * GenerateSpirographDesign checks the input, sizes the curve, takes the needle points of the first
 * line and builds the layer from them, then adds the further lines with a shifted pen distance and
 * rotation. Each further line depends on the layer so far: it starts near the layer's last stitch,
 * and the trim or links go in before the merge. A step that fails gives null or an empty list,
 * which the generator tests before it reads a first or last point.
 */
#include "StitchCreation/SpiroGraph/SpirographDesign.h"

#include "Fundamentals/MeasurementText.h"
#include "Fundamentals/TextConversions.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "StitchCreation/SpiroGraph/RunningStitchFromPixelLine.h"
#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>

namespace QorSoftware::StitchCreation {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// A value outside the enumeration yields an empty string, not null, because Text builds a
// std::wstring from the result.
const wchar_t* DefaultText(ESpiroLocalizationTag tag)
{
    switch (tag) {
    case ESpiroLocalizationTag::Spiro: return L"Spiro";
    case ESpiroLocalizationTag::Color: return L"Color";
    case ESpiroLocalizationTag::DesignDiameter: return L"Design Diameter";
    case ESpiroLocalizationTag::PercentOfDiameter: return L"Percent Of Diameter";
    case ESpiroLocalizationTag::NumberOfPetals: return L"Number of Petals";
    case ESpiroLocalizationTag::PetalType: return L"Petal Type";
    case ESpiroLocalizationTag::Curvature: return L"Curvature";
    case ESpiroLocalizationTag::Rotation: return L"Rotation";
    case ESpiroLocalizationTag::NumberOfLines: return L"Number of Lines";
    case ESpiroLocalizationTag::CurvatureSpacing: return L"Curvature Spacing";
    case ESpiroLocalizationTag::RotationOffset: return L"Rotation Offset";
    case ESpiroLocalizationTag::StitchTypeRunning: return L"Stitch Type Running";
    case ESpiroLocalizationTag::StitchTypeDouble: return L"Stitch Type Double";
    case ESpiroLocalizationTag::StitchTypeTriple: return L"Stitch Type Triple";
    case ESpiroLocalizationTag::VariableStitchLengthYes: return L"Variable Stitch Length Yes";
    case ESpiroLocalizationTag::VariableStitchLengthNo: return L"Variable Stitch Length No";
    case ESpiroLocalizationTag::StitchLengthMinimum: return L"Stitch Length Minimum";
    case ESpiroLocalizationTag::StitchLengthMaximum: return L"Stitch Length Maximum";
    case ESpiroLocalizationTag::MaximumGapToTrim: return L"Maximum Gap to Trim";
    }
    return L"";
}

std::wstring Text(const SpiroTexts& texts, ESpiroLocalizationTag tag)
{
    const auto it = texts.find(tag);
    return it != texts.end() ? it->second : std::wstring(DefaultText(tag));
}

// Millimetres with one decimal, the same in every locale: the text is stored in designs.
std::wstring Millimetres(float mm)
{
    return Localization::MeasurementGetValueString(mm, true, true, false, std::locale::classic());
}

CEmbStitch PlainStitch(const PointI& p)
{
    return CEmbStitch(p, EmbStitchType::Stitch, true, true);
}

// Only neighbours are compared, so the closing point of a closed line, equal to its first,
// survives as long as another point lies between them.
void RemoveConsecutiveDuplicates(std::vector<PointI>& points)
{
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

std::vector<PointI> ToPointI(const std::vector<CPoint>& points)
{
    std::vector<PointI> out;
    out.reserve(points.size());
    for (const CPoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

} // namespace

// For 12 petals this gives 1, 5, 7, 11, so petal type 1 selects 5. Any n of 2 or more has at least
// the entry 1.
std::vector<int> FindSpriographVariationNumbers(int n)
{
    std::vector<int> out;
    for (int v = 1; v < n; ++v)
        if (GetGreatestCommonDivisor(v, n) == 1)
            out.push_back(v);
    return out;
}

// The sign is ignored, and widening to long long lets even the smallest int be negated. For 12 and
// 18 the pairs run (18, 12), (12, 6), (6, 0), giving 6. With one argument zero the result is the
// other's magnitude.
int GetGreatestCommonDivisor(int a, int b)
{
    // Remainders reach what repeated subtraction reaches, in fewer steps.
    unsigned x = static_cast<unsigned>(a < 0 ? -static_cast<long long>(a) : a);
    unsigned y = static_cast<unsigned>(b < 0 ? -static_cast<long long>(b) : b);
    while (y != 0) {
        const unsigned t = x % y;
        x = y;
        y = t;
    }
    return static_cast<int>(x);
}

// Works from the last stitch of the design, so it must run before the next line is merged. A
// design without stitches has nothing to join and stays as it is.
void AddTrimOrLinkStitches(Qh4::IEmbSubDesign& design, const PointI& next, unsigned maximumGapToTrim,
                           unsigned minimumLength, unsigned maximumLength)
{
    const size_t count = design.GetStitchCount();
    if (count == 0)
        return;
    const CEmbStitch last = design.GetStitchAt(static_cast<unsigned>(count - 1));
    const double length = Maths::DistanceBetween2Points(last.pt, next);
    // A gap exactly as long as the limit is not trimmed. The trim copies the last stitch, so it
    // sits at the old line's end and the next line begins with its own first stitch.
    if (length > maximumGapToTrim) {
        CEmbStitch trim = last;
        trim.stitchType = EmbStitchType::Trim;
        design.AddStitch(std::move(trim));
        return;
    }
    // A short gap needs no stitch in between, as the next line's first stitch bridges it. Links
    // therefore occur only when the trim limit is above the minimum length; with all three values
    // at 20 there are none.
    if (!(length > minimumLength) || maximumLength == 0)
        return;
    const double steps = std::ceil(length / maximumLength);
    if (!(steps >= 1))
        return;
    // Rounding up keeps each link within the maximum, apart from whole-unit rounding: a gap of 45
    // with a maximum of 20 gives 3 links, at 15, 30 and 45. The last one lands on next.
    const int64_t c = Maths::TruncateToInt(steps);
    // 64 bits keep the difference of two distant coordinates, and its product with i below, from
    // overflowing.
    const int64_t dx = int64_t(next.x) - last.pt.x, dy = int64_t(next.y) - last.pt.y;
    for (int64_t i = 1; i <= c; ++i) {
        CEmbStitch link = last;
        // A plain stitch even after the colour change that opened a one-point line.
        link.stitchType = EmbStitchType::Stitch;
        link.pt = {static_cast<int32_t>(last.pt.x + dx * i / c), static_cast<int32_t>(last.pt.y + dy * i / c)};
        design.AddStitch(std::move(link));
    }
}

// The text is written in parts so that the layers' texts complete each other: the first layer
// carries the design diameter, the last one the stitch options, and a single layer carries both.
void SetSpirographDesignSettings(Qh4::IEmbSubDesign& design, const SpriographParam& p, const SpriographMultiple& lines,
                                 const SpriographStitchOptions& options, const SpiroTexts& texts)
{
    using T = ESpiroLocalizationTag;
    auto t = [&texts](T tag) { return Text(texts, tag); };
    auto n = [](long long v) { return std::to_wstring(v); };

    std::wstring s;
    if (p.ColourIndex == 1)
        s += t(T::Spiro) + L": " + t(T::DesignDiameter) + L" " + Millimetres(static_cast<float>(p.DesignDiameter)) + L"\n";
    s += t(T::Color) + L" " + n(p.ColourIndex) + L":\n ";
    s += t(T::PercentOfDiameter) + L" " + n(p.PercentOfDiameter) + L"\n ";
    s += t(T::NumberOfPetals) + L" " + n(p.NumberOfPetals) + L"\n ";
    // PetalType is a zero-based index here, while the text shows it counted from 1.
    s += t(T::PetalType) + L" " + n(static_cast<long long>(p.PetalType) + 1) + L"\n ";
    s += t(T::Curvature) + L" " + n(p.Curvature) + L"\n ";
    s += t(T::Rotation) + L" " + n(p.Rotation) + L"\n ";
    s += t(T::NumberOfLines) + L" " + n(lines.NumberOfLines) + L"\n ";
    s += t(T::CurvatureSpacing) + L" " + n(lines.CurvatureSpacing) + L"\n ";
    s += t(T::RotationOffset) + L" " + n(lines.RotationOffset) + L"\n";
    if (p.ColourIndex == p.ColourCount) {
        const T type = options.StitchType == StitchTypes::Double   ? T::StitchTypeDouble
                       : options.StitchType == StitchTypes::Triple ? T::StitchTypeTriple
                                                                   : T::StitchTypeRunning;
        s += t(type) + L"\n";
        // Equal limits mean stitches of one fixed length, the same test that picks the stitch
        // method in GenerateSpirographStitchPoints.
        s += t(options.MinimumStitchLength == options.MaximumStitchLength ? T::VariableStitchLengthNo
                                                                          : T::VariableStitchLengthYes) +
             L"\n";
        // Lengths are held in tenths of a millimetre, so 20 is written as 2.0 mm.
        s += t(T::StitchLengthMinimum) + L" " + Millimetres(static_cast<float>(options.MinimumStitchLength) / 10) + L"\n";
        s += t(T::StitchLengthMaximum) + L" " + Millimetres(static_cast<float>(options.MaximumStitchLength) / 10) + L"\n";
        s += t(T::MaximumGapToTrim) + L" " + Millimetres(static_cast<float>(options.MaximumGapToTrim) / 10) + L"\n";
    }
    design.SetDesignText(Qh4::EmbTextType::Settings, Utf16ToUtf8(s));
}

// Diameter is fixed at 100; the other four values are drawn. The petal count must come first,
// since the range of the petal type and the rotation depend on it. The fields kept for display are
// left to the caller.
void SpriographParam::Random()
{
    Diameter = 100;
    const int a = SpirographRand() % 49;
    // For non-negative draws a + 2 runs from 2 to 50, and odd counts above 26 move up by one: a =
    // 25 gives 27, then 28. That leaves 2 to 26 and the even counts 28 to 50, 37 in all, the even
    // ones above 26 twice as likely.
    NumberOfPetals = ((a + 2) % 2 == 1 && a + 2 > 26) ? a + 3 : a + 2;
    // The count is at least 2 here, so the list is never empty and the remainder never divides by
    // zero.
    PetalType = SpirographRand() % static_cast<int>(FindSpriographVariationNumbers(NumberOfPetals).size());
    CurvatureFactor = static_cast<float>((SpirographRand() % 201) * 0.01);
    // Runs from -1 to 1, which turns the curve by up to half a petal either way: 15 degrees for 12
    // petals.
    const double swing = (SpirographRand() % 201) * 0.01 - 1;
    RotationDegrees = static_cast<float>(360.0f / static_cast<float>(NumberOfPetals) * swing * 0.5);
}

namespace Spirograph {

// The range check also rejects petal counts below 2, whose list is empty, before anything is
// divided by them.
std::unique_ptr<ClosedSpirographParam> CalculateSpirographParametres(const SpriographParam& p)
{
    const std::vector<int> variations = FindSpriographVariationNumbers(p.NumberOfPetals);
    if (p.PetalType < 0 || static_cast<size_t>(p.PetalType) >= variations.size())
        return nullptr;
    const int m = variations[static_cast<size_t>(p.PetalType)];
    const float n = static_cast<float>(p.NumberOfPetals), mf = static_cast<float>(m), b = p.CurvatureFactor;
    const float q = n / mf;
    // Solves for the fixed circle so that the outermost reach, R - R / q + b * R / q, is 5 *
    // Diameter, the radius in tenths of a millimetre. For diameter 100, 12 petals, m = 5 and b =
    // 0.5, q is 2.4 and R about 631.6; the reach is 631.6 - 263.2 + 131.6 = 500. As m < n, q
    // exceeds 1 and the divisor is positive for b >= 0.
    const float R = static_cast<float>(p.Diameter) * q * 5 / (q - 1 + b);
    auto curve = std::make_unique<ClosedSpirographParam>();
    curve->Radius = R;
    curve->NumberOfPetals = static_cast<uint32_t>(p.NumberOfPetals);
    curve->VariationNumber = static_cast<uint32_t>(m);
    curve->PenDistance = R * b * mf / n;
    return curve;
}

std::vector<PointI> GenerateSpirographPixelLine(const ClosedSpirographParam& curve, const float& rotation)
{
    return ToPointI(GenerateClosedHypotrochoidPixelLine(curve, rotation));
}

std::vector<PointI> GenerateSpirographStitchPoints(const ClosedSpirographParam& curve, const float& rotation,
                                                   unsigned minimumLength, unsigned maximumLength)
{
    return ToPointI(GenerateClosedHypotrochoidPolyline(curve, rotation, minimumLength, maximumLength));
}

std::vector<PointI> GenerateSpirographStitchPoints(const ClosedSpirographParam& curve, const float& rotation,
                                                   const SpriographStitchOptions& options, const PointI& start)
{
    std::vector<PointI> points;
    // A fixed length is stepped off along the pixel line; a variable one lets the curve's own
    // polyline choose between the two limits. Without a stitcher the list stays empty and so does
    // the result.
    if (options.MinimumStitchLength == options.MaximumStitchLength) {
        const std::vector<PointI> pixels = GenerateSpirographPixelLine(curve, rotation);
        if (pixels.empty())
            return {};
        if (const auto stitcher = GetRunningStitchFromPixelLine())
            stitcher->RunningStitchFromPixelLine(pixels.data(), static_cast<int>(pixels.size()),
                                                 static_cast<int>(options.MaximumStitchLength), points, true);
    } else {
        points = GenerateSpirographStitchPoints(curve, rotation, options.MinimumStitchLength,
                                                options.MaximumStitchLength);
    }
    if (points.empty())
        return {};
    // The start must move before the stitch type is applied, because the turn expects a single
    // closed pass. Doubling or tripling afterwards then begins at the new start.
    if (points.size() >= 3)
        MoveStartEndPositionCloserToAPoint(points, start);
    if (options.StitchType != StitchTypes::Running)
        FormNeedlePointsForDoubleOrTripleStitchType(points, options.StitchType);
    // Comes last so that it also drops repeats made by the steps above, which would be stitches of
    // no length.
    RemoveConsecutiveDuplicates(points);
    return points;
}

// For a, b, c, a with c nearest, the closing a is dropped, the rest turned to c, a, b, and c
// appended to close it again.
void MoveStartEndPositionCloserToAPoint(std::vector<PointI>& points, const PointI& p)
{
    // The lookup is given the list's own buffer, so its scope ends before the list is changed.
    int nearest = 0;
    {
        Maths::CFastPixelLookup lookup;
        lookup.SetPoints(points.data(), static_cast<int>(points.size()));
        nearest = lookup.GetNearestPoint(p);
    }
    // Index 0 is already the start, and a negative index names no point; either way the list stays
    // untouched.
    if (nearest <= 0)
        return;
    const auto i = static_cast<size_t>(nearest);
    if (points.front() == points.back())
        points.pop_back();
    // If the nearest point was the closing copy just removed, the index equals the size and no
    // turn is needed.
    if (i < points.size())
        std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
    points.push_back(points.front());
}

// Double runs the line and then back over itself: a, b, c becomes a, b, c, b, a. Triple adds a, b,
// a for a segment from a to b, and the next group, starting at b, makes the third pass.
void FormNeedlePointsForDoubleOrTripleStitchType(std::vector<PointI>& points, const StitchTypes& type)
{
    if (type == StitchTypes::Double) {
        if (points.size() < 2)
            return;
        // A separate copy, since inserting a vector's own range into itself is not allowed. It
        // skips the last point, where the needle already is.
        const std::vector<PointI> back(points.rbegin() + 1, points.rend());
        points.insert(points.end(), back.begin(), back.end());
    } else if (type == StitchTypes::Triple) {
        std::vector<PointI> out;
        out.reserve(points.size() * 3);
        for (size_t i = 1; i < points.size(); ++i) {
            out.push_back(points[i - 1]);
            out.push_back(points[i]);
            out.push_back(points[i - 1]);
        }
        points = std::move(out);
    }
}

// An empty list gives an empty design, not null. A single point gives one stitch without tie-offs,
// which need a second point for their direction.
std::unique_ptr<Qh4::IEmbSubDesign> MakeEmbSubDesign(const Qh4::CEmbThread& thread, const std::vector<PointI>& points,
                                                     bool furtherLine)
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    if (points.empty())
        return design;
    if (furtherLine)
        design->AddStitch(PlainStitch(points.front()));
    else
        design->AddColourStitch(thread, points.front(), true, true);
    if (points.size() >= 2)
        InsertTieOff(*design, points[0], points[1]);
    for (size_t i = 1; i < points.size(); ++i)
        design->AddStitch(PlainStitch(points[i]));
    if (points.size() >= 2)
        InsertTieOff(*design, points.back(), points[points.size() - 2]);
    return design;
}

// Sews 8, 2 and 6 units along the segment and then back to where, so the line can go on from the
// same point. The return value tells whether anything was added.
bool InsertTieOff(Qh4::IEmbSubDesign& design, PointI where, PointI towards)
{
    double length = Maths::DistanceBetween2Points(where, towards);
    if (length <= 10)
        return false;
    // At 15 units the steps become 6, 1.5 and 4.5 before rounding instead of 8, 2 and 6.
    if (length < 20)
        length = 20; // keeps the lock within 40 % of a short segment
    const double vx = (double(towards.x) - where.x) * 8, vy = (double(towards.y) - where.y) * 8;
    for (const double f : {1.0, 0.25, 0.75}) {
        design.AddStitch(PlainStitch({where.x + Maths::RoundHalfAwayFromZero(f * vx / length),
                                      where.y + Maths::RoundHalfAwayFromZero(f * vy / length)}));
    }
    design.AddStitch(PlainStitch(where));
    return true;
}

bool VerifySpriographParameter(const SpriographParam& param)
{
    return param.Diameter != 0;
}

bool VerifySpriographRepeatParam(const SpriographMultiple& lines)
{
    return lines.NumberOfLines != 0;
}

bool VerifySpriographStitchParam(const SpriographStitchOptions&)
{
    return true;
}

} // namespace Spirograph

std::unique_ptr<Qh4::IEmbSubDesign> GenerateSpirographDesign(const SpriographParam& p, const SpriographMultiple& lines,
                                                             const Qh4::CEmbThread& thread,
                                                             const SpriographStitchOptions& options,
                                                             const SpiroTexts& texts)
{
    using namespace Spirograph;
    if (!VerifySpriographParameter(p) || !VerifySpriographRepeatParam(lines))
        return nullptr;

    std::unique_ptr<ClosedSpirographParam> curve;
    // Sizing at the first line's curvature would let later lines grow past the diameter. With
    // factor 0.5, spacing 10 and 3 lines, the curve is sized for 0.7, then the pen distance goes
    // back by 0.2 rolling radii, so the lines use 0.5, 0.6 and 0.7.
    if (lines.NumberOfLines != 1 && lines.CurvatureSpacing > 0) {
        // The outermost line fills the diameter; the first starts at p's curvature.
        SpriographParam raised = p;
        raised.CurvatureFactor += lines.CurvatureSpacing * ((lines.NumberOfLines - 1) * 0.01);
        curve = CalculateSpirographParametres(raised);
        if (curve)
            curve->PenDistance -= lines.CurvatureSpacing * (lines.NumberOfLines - 1) * 0.01 * RollingRadius(*curve);
    } else {
        curve = CalculateSpirographParametres(p);
    }
    if (!curve)
        return nullptr;

    // No earlier line exists to start near, so the origin serves as the reference point.
    const std::vector<PointI> first = GenerateSpirographStitchPoints(*curve, p.RotationDegrees, options, PointI{0, 0});
    if (first.empty())
        return nullptr;
    std::unique_ptr<Qh4::IEmbSubDesign> layer = MakeEmbSubDesign(thread, first, false);
    SetSpirographDesignSettings(*layer, p, lines, options, texts);

    // With neither spacing nor offset, further lines would fall exactly on the first, so only one
    // is sewn.
    if (lines.NumberOfLines >= 2 && (lines.CurvatureSpacing != 0 || lines.RotationOffset != 0)) {
        const float step = RollingRadius(*curve);
        const float petalAngle = 360.0f / static_cast<float>(p.NumberOfPetals);
        curve->PenDistance += lines.CurvatureSpacing * 0.01 * step;
        float rotation = p.RotationDegrees;
        // A negative spacing can end the lines early: from factor 0.5 with spacing -8 the seventh
        // line has 0.02 and the next would be below zero, so at most seven are sewn.
        for (int i = 1; curve->PenDistance >= 0;) {
            rotation += lines.RotationOffset * 0.015625 * petalAngle;
            const PointI start = layer->GetStitchAt(static_cast<unsigned>(layer->GetStitchCount() - 1)).pt;
            const std::vector<PointI> points = GenerateSpirographStitchPoints(*curve, rotation, options, start);
            if (!points.empty()) {
                const std::unique_ptr<Qh4::IEmbSubDesign> line = MakeEmbSubDesign(thread, points, true);
                // The gap is measured to the line's real first point, known only after its start
                // was moved. A line without points is skipped but still counts, and its rotation
                // and spacing still add up.
                AddTrimOrLinkStitches(*layer, points.front(), options.MaximumGapToTrim, options.MinimumStitchLength,
                                      options.MaximumStitchLength);
                Qh4::StitchAlgorithms::MergeDesign(*layer, *line, true);
            }
            if (++i >= lines.NumberOfLines)
                break;
            curve->PenDistance += lines.CurvatureSpacing * 0.01 * step;
        }
    }
    return layer;
}

} // namespace QorSoftware::StitchCreation
