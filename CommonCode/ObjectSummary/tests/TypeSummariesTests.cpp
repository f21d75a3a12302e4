// What the summary of each object type says, in English, for the settings that change
// its items; the RTF form of each read back by an independent reader.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/FillPatternCatalogue.h"
#include "CanFileManager/LineObjects.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/SummaryTextOSX.h"
#include "ObjectSummary/tests/SummaryTestSupport.h"
#include "CanFileManager/UserFills.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Localization/ILocalization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace ShapeListObjects;
using QorSoftware::CanFileManager::SummaryText::GetObjectSummary;
using SummaryTest::FakeText;

namespace {

using Make = std::function<std::unique_ptr<MyObject>()>;

// Wraps a setter in a factory that default-constructs a T, applies the setter and returns the
// object through its base pointer. The setter is captured by value, so the static case table holds
// recipes rather than live objects, and every call yields a fresh object. Fields the setter leaves
// alone keep their constructor defaults, and several expected texts depend on those: the Richelieu
// row of type 5 sets nothing else, yet expects Width=2.0mm and Density=4.
template <class T, class Set>
Make With(Set set)
{
    return [set] {
        auto o = std::make_unique<T>();
        set(*o);
        return std::unique_ptr<MyObject>(std::move(o));
    };
}

// One row of the table: a recipe, the settings passed to the summary and the exact English text
// wanted. The two flags come last and have defaults, so a row names them only when it departs from
// metric units or leaves out sub-objects.
struct Case {
    // Also becomes the test's name once everything but letters and digits is removed, so two rows
    // must still differ after that.
    const char* name;
    Make make;
    const wchar_t* plain;
    // Stored lengths are tenths of a millimetre. A width of 35 reads 3.5mm when this is true and
    // 0.138" when it is false, since 3.5 / 25.4 rounds to 0.138.
    bool metric = true;
    // When false, an area is described by its own line alone, without its fill and line, and a
    // satin-like wrapper gives an empty text.
    bool subObjects = true;
};

// Builds density data with a given number of default markers. The expected texts depend on the
// mode: mode 0 with base 6 and two markers reads Standard Density=6, while mode 2 with base 4 and
// three markers reads Multicolor Gradient: Density Markers=3 and leaves the base out.
Properties::FillDensityData2 Markers(int32_t mode, int32_t base, size_t count)
{
    Properties::FillDensityData2 d;
    d.mode = mode;
    d.baseDensity = base;
    d.markers.resize(count);
    return d;
}

// Sets the items a pattern fill always shows. The angle is expected as its opposite turn, 360
// minus the stored value: 45 reads 315, 270 reads 90, and 0 stays 0 instead of becoming 360. A row
// that wants a gradient must assign densityData after this call, so that its markers are set last.
void SetFill(SFillStitch& f, uint32_t pattern, int32_t angle, uint32_t underlay)
{
    f.pattern = pattern;
    f.angle = angle;
    f.underlay = underlay;
    f.compensation = 2;
    f.SetSingleDensity(4);
}

// Height and width get different values, as do reverse and mirror, so a summary that swapped
// either pair would fail. The singleRun argument decides between Stitch Type=Running and Stitch
// Type=Triple.
void SetMotifLine(SMotifLine& m, int32_t motif, bool singleRun)
{
    m.motifId = motif;
    m.motifHeight = 80;
    m.motifWidth = 50;
    m.reverse = true;
    m.mirror = false;
    m.minimumGap = 5;
    m.fitToLine = true;
    m.isSingleRun = singleRun;
    m.stitchLength = 60;
    m.kerning = true;
}

// Builds an area that always owns both a fill and a line; the two flags only tell it which of them
// are in use. That lets a row check that a fill which exists but is switched off stays out of the
// text.
std::unique_ptr<MyObject> AreaOf(bool hasFill, bool hasLine, uint8_t applique, bool ownColour)
{
    auto fill = std::make_unique<SFillStitch>();
    SetFill(*fill, 3, 45, 1);
    auto line = std::make_unique<SSatinLine>();
    line->density = 4;
    line->width = 35;
    line->underlay = true;
    // Ownership of both parts passes to the area here and the local pointers become null, so the
    // fill and the line must be fully set up before this line.
    auto area = std::make_unique<SArea>(std::move(fill), hasFill, std::move(line), hasLine);
    // The rows use 1 for Standard Appliqué and 4 for Cut-out. The value 7 has no name and is
    // expected to leave the label with nothing after it.
    area->appliqueMethod = applique;
    area->hasColourForLine = ownColour;
    // The colour is filled in only together with its flag. The summary then adds a Line item that
    // joins manufacturer and code with a semicolon.
    if (ownColour) {
        QorSoftware::ColourData colour;
        std::strcpy(colour.manufacturer, "Madeira");
        std::strcpy(colour.code, "1000");
        area->SetColourForLine(colour);
    }
    return area;
}

// The two angles decide the style as well as the numbers shown. In the rows 0 and 90 give Square
// with no angle, 45 and 135 or 0 and 180 give Diamond, equal angles give Parallel, and other pairs
// give Enter Angles with both values.
void SetCrosshatch(SCrosshatchFill& c, int32_t a1, int32_t a2, uint32_t stitchType)
{
    c.gap = 50;
    c.angles[0] = a1;
    c.angles[1] = a2;
    c.stitchType = stitchType;
    c.stitchLengthInner = 20;
    // Set for every row but expected only with stitch type 2, Double Zigzag, where 6 reads 0.6mm.
    // The other rows thereby check that it is left out.
    c.zigzagWidth = 6;
}

// The four radii do not appear in their own order. Line1 Curve In comes from r2, Line1 Curve Out
// from r4, Line2 Curve In from r1 and Line2 Curve Out from r3, as the parallel row shows with its
// unequal values.
void SetCurved(SCurvedCrosshatchFill& c, float r1, float r2, float r3, float r4, int32_t a2,
               ECurvedCrosshatchFillType type)
{
    c.SetSpacing(50);
    c.SetCurveRadius1(r1);
    c.SetCurveRadius2(r2);
    c.SetCurveRadius3(r3);
    c.SetCurveRadius4(r4);
    c.SetAngle1(45);
    c.SetAngle2(a2);
    c.SetInnerStitchLength(20);
    c.SetStitchType(type);
    // The motif settings are filled in for all stitch types, but the rows expect them in the text
    // only for the Motif type.
    c.motifId = 575;
    c.motifHeight = 80;
    c.motifWidth = 80;
    c.minimumGap = 0;
    c.reverse = false;
    c.mirror = true;
    c.fitToLine = false;
    c.isSingleRun = true;
    c.kerning = false;
}

// Fills in the settings of all sub-types at once, so each row also proves that items belonging to
// the other sub-types stay out of its text. Sub-type 5 matches none of them and must give an empty
// summary.
void SetSpeciality(SSpecialityFill& s, int32_t subType, bool useMotif)
{
    s.subType = subType;
    s.curveLine = true;
    s.spacing = 50;
    s.singleRun = true;
    s.stitchLength = 15;
    // Read in two ways: the radial and shape fills show it as Density=25, while the contour fill
    // shows it as a length, Gap=2.5mm, and ignores spacing.
    s.singleDensity = 25;
    // Shapes are stored from 0 and shown from 1, so this reads Shape=1.
    s.shapeNumber = 0;
    s.useMotif = useMotif;
    s.patternNumber = 575;
    s.height = 80;
    s.width = 60;
    s.reverse = false;
    s.mirror = false;
    s.minimumGap = 10;
    s.fitToLine = true;
    s.kerning = false;
    s.stitchType = 1;
    // The spiral takes its density from here and not from singleDensity; the differing values 6
    // and 25 tell the two apart.
    s.spiralDensity = Markers(0, 6, 2);
}

// Prepares both motifs whether or not the second is in use, so the one-motif row checks that Motif
// 2 and the centring item are left out when usingMotif2 is false.
void SetMotifFill(SMotifFill& m, bool second)
{
    // The order is motif number, height, width, reverse, mirror: 50 is expected as Height=5.0mm
    // and 80 as Width=8.0mm.
    m.motifs[0] = {575, 50, 80, false, false};
    m.motifs[1] = {9, 40, 30, true, true};
    m.usingMotif2 = second;
    m.centreOnMotif = true;
    // Gaps and offsets are percentages, so they appear as plain numbers and are not converted to
    // millimetres or inches.
    m.gapHeight = 10;
    m.gapWidth = 20;
    m.offsetHeight = 30;
    m.offsetWidth = 40;
    m.angle = 45;
    m.isTripleRun = false;
    m.stitchLength = 20;
}

// The echo count is expected only where the direction selects lines: direction 3 shows Echo
// Lines=5, direction 0 omits it. The style is stored from 0 and shown from 1, so 1 reads Style=2.
// Stitch type 2 means Triple Stitch here, although the crosshatch rows use 2 for Double Zigzag.
void SetEcho(SEchoFill& e, uint32_t direction)
{
    e.gap = 50;
    e.echoCount = 5;
    e.echoStyle = 1;
    e.echoDirection = direction;
    e.stitchType = 2;
    e.stitchLength = 15;
}

// Each row gives name, recipe, expected text, then optionally the metric and sub-object flags. For
// a value outside the known range the rows mostly expect the label to remain with nothing after
// the equals sign. A label or item order changed in the summaries must be changed here too, as the
// comparison is exact.
const Case kCases[] = {
    // Lines and columns
    {"satin line", With<SSatinLine>([](SSatinLine& s) { s.density = 4, s.width = 35, s.underlay = true; }),
     L"Satin Line: Density=4, Width=3.5mm, Underlay=yes"},
    {"satin line in inches", With<SSatinLine>([](SSatinLine& s) { s.density = 9, s.width = 35, s.underlay = false; }),
     L"Satin Line: Density=9, Width=0.138\", Underlay=no", false},
    {"single stitch", With<SNormalStitch>([](SNormalStitch& s) { s.stitchLength = 25; }),
     L"Stitch: Stitch Length=2.5mm"},
    {"single stitch in inches", With<SNormalStitch>([](SNormalStitch& s) { s.stitchLength = 25; }),
     L"Stitch: Stitch Length=0.098\"", false},
    {"running stitch",
     With<SRunningStitch>([](SRunningStitch& r) { r.stitchLength = 25, r.isCutworkNeedle = false, r.cutworkType = 1; }),
     L"Running Stitch: Stitch Length=2.5mm"},
    {"cutwork with tabs", With<SRunningStitch>([](SRunningStitch& r) {
         // The tab distance of 300 reads 30.0mm and appears because tabs are left. The plain
         // running stitch row also has a cutwork type, but with isCutworkNeedle false none of the
         // cutwork items may show.
         r.stitchLength = 25, r.isCutworkNeedle = true, r.cutworkType = 1, r.cutworkLeaveTabs = true;
         r.cutworkTabDistance = 300;
     }),
     L"Running Stitch: Stitch Length=2.5mm, Cutwork Type=Precise Cutting Using 4 Needles, Leave Tabs Attached=yes, "
     L"Distance Between Tabs=30.0mm"},
    {"cutwork without tabs", With<SRunningStitch>([](SRunningStitch& r) {
         // With no tabs left the distance item is dropped altogether, not shown as zero.
         r.stitchLength = 25, r.isCutworkNeedle = true, r.cutworkType = 0, r.cutworkLeaveTabs = false;
     }),
     L"Running Stitch: Stitch Length=2.5mm, Cutwork Type=Cross-Cutting Using 2 Needles, Leave Tabs Attached=no"},
    {"cutwork of a damaged type", With<SRunningStitch>([](SRunningStitch& r) {
         // A negative type must not be used as an index into the type names; the label is kept and
         // its value is empty.
         r.stitchLength = 25, r.isCutworkNeedle = true, r.cutworkType = -1, r.cutworkLeaveTabs = false;
     }),
     L"Running Stitch: Stitch Length=2.5mm, Cutwork Type=, Leave Tabs Attached=no"},
    {"double stitch", With<SDoubleStitch>([](SDoubleStitch& d) { d.stitchLength = 20; }),
     L"Double Stitch: Stitch Length=2.0mm"},
    {"double zig-zag return", With<SDoubleStitchZZR>([](SDoubleStitchZZR& d) { d.stitchLength = 30, d.zigzagWidth = 50; }),
     L"Double Stitch with Zig-zag Return: Stitch Length=3.0mm"},
    {"triple stitch", With<STripleStitch>([](STripleStitch& t) { t.stitchLength = 40; }),
     L"Triple Stitch: Stitch Length=4.0mm"},
    {"motif line", With<SMotifLine>([](SMotifLine& m) { SetMotifLine(m, 575, false); }),
     L"Motif Line: Group=Molne, Category=Leaves, Pattern=3, Height=8.0mm, Width=5.0mm, Reverse=yes, Mirror=no, "
     L"Minimum Gap=0.5mm, Fit To Line=yes, Stitch Type=Triple, Stitch Length=6.0mm, Kerning=yes"},
    {"motif line of an unknown motif", With<SMotifLine>([](SMotifLine& m) { SetMotifLine(m, 9, true); }),
     L"Motif Line: Height=8.0mm, Width=5.0mm, Reverse=yes, Mirror=no, Minimum Gap=0.5mm, Fit To Line=yes, "
     L"Stitch Type=Running, Stitch Length=6.0mm, Kerning=yes"},
    // Fills, areas and columns
    {"pattern fill", With<SFillStitch>([](SFillStitch& f) { SetFill(f, 3, 45, 2); }),
     L"Pattern Fill: Pattern=3, Angle=315, Underlay=Medium, Compensation=2, Standard Density=4"},
    {"pattern fill at angle 0", With<SFillStitch>([](SFillStitch& f) { SetFill(f, 7, 0, 0); }),
     L"Pattern Fill: Pattern=7, Angle=0, Underlay=None, Compensation=2, Standard Density=4"},
    {"pattern fill of a damaged underlay", With<SFillStitch>([](SFillStitch& f) {
         SetFill(f, 7, 270, 11);
         // Replaces the single density that SetFill has just set, so this has to follow that call.
         f.densityData = Markers(2, 4, 3);
     }),
     L"Pattern Fill: Pattern=7, Angle=90, Underlay=, Compensation=2, Multicolor Gradient: Density Markers=3"},
    {"area with its parts", [] { return AreaOf(true, true, 1, false); },
     L"Area: Appliqu\u00e9=Standard Appliqu\u00e9, Line Is Different Color=no\r\n"
     L"Pattern Fill: Pattern=3, Angle=315, Underlay=Low, Compensation=2, Standard Density=4\r\n"
     L"Satin Line: Density=4, Width=3.5mm, Underlay=yes"},
    {"area without its parts", [] { return AreaOf(true, true, 4, false); },
     L"Area: Appliqu\u00e9=Cut-out, Line Is Different Color=no", true, false},
    {"area with its own line colour and an unused fill", [] { return AreaOf(false, true, 7, true); },
     L"Area: Appliqu\u00e9=, Line Is Different Color=yes, Line=Madeira; 1000\r\n"
     L"Satin Line: Density=4, Width=3.5mm, Underlay=yes"},
    {"satin column", With<SContinuousSatin>([](SContinuousSatin& c) {
         // Flag value 2 is the edge walk underlay and 1 the zigzag underlay. The satin-like
         // wrapper row uses 1 and expects the opposite pair of answers.
         c.patternNumber = 2, c.densityData.baseDensity = 5, c.compensation = 10, c.flags = 2;
     }),
     L"Satin Column: Pattern Number=2, Density=5, Compensation=10, Zigzag Underlay=no, Edge Walk Underlay=yes"},
    {"feathered satin", With<SFeatheredSatin>([](SFeatheredSatin& f) {
         f.stitchLength = 300, f.density = 15, f.featherSide = 1;
     }),
     L"Feathered Satin: Stitch Length=30.0mm, Density=15, Feather Type=Side 1"},
    {"Richelieu bars by gap", With<SRichelieuBars>([](SRichelieuBars& r) {
         // Type 0 shows the minimum gap and leaves out the bar count; type 1 does the reverse. The
         // middle underlay flag differs from its neighbours, so a summary that mixed it up with
         // either of them would fail.
         r.satinWidth = 20, r.satinDensity = 4, r.includeFirstLastBar = true, r.type = 0, r.minGapSize = 60;
         r.edgeWalkUnderlay = true, r.withLinkStitchUnderlay = false, r.additionalDZRUnderlay = true;
     }),
     L"Richelieu Bars: Width=2.0mm, Density=4, Include Additional First and Last Bar=yes, Method=Minimum Gap Size, "
     L"Minimum Gap Size=6.0mm, Underlay, Edge walk=yes, Center link with zigzag return=no, "
     L"Web double with zigzag return=yes"},
    {"Richelieu bars by count", With<SRichelieuBars>([](SRichelieuBars& r) {
         // The underlay flags are not set here, so the three yes answers come from the object's
         // defaults.
         r.satinWidth = 20, r.satinDensity = 4, r.includeFirstLastBar = false, r.type = 1, r.barCount = 6;
     }),
     L"Richelieu Bars: Width=2.0mm, Density=4, Include Additional First and Last Bar=no, Method=Number of Bars, "
     L"Number of Bars=6, Underlay, Edge walk=yes, Center link with zigzag return=yes, "
     L"Web double with zigzag return=yes"},
    {"Richelieu bars of no method", With<SRichelieuBars>([](SRichelieuBars& r) { r.type = 5; }),
     L"Richelieu Bars: Width=2.0mm, Density=4, Include Additional First and Last Bar=yes, Method=, Underlay, "
     L"Edge walk=yes, Center link with zigzag return=yes, Web double with zigzag return=yes"},
    {"tapered motifs", With<STaperedMotifs>([](STaperedMotifs& t) {
         t.motifId = 575, t.motifReverse = false, t.motifMirror = true, t.createType = 1, t.motifCount = 12;
         // The fixed width is shown because proportional is false: 150 reads 15.0mm. The next row
         // has proportional true and expects no Width item.
         t.proportional = false, t.fixedWidth = 150, t.fitToLine = false, t.tripleStitch = true, t.stitchLength = 60;
     }),
     L"Tapered Motifs: Group=Molne, Category=Leaves, Pattern=3, Reverse=no, Mirror=yes, Method=Number of Motifs, "
     L"Number of Motifs=12, Proportional=no, Width=15.0mm, Fit To Line=no, Stitches Type=Triple, "
     L"Stitch Length=6.0mm"},
    {"tapered motifs by gap", With<STaperedMotifs>([](STaperedMotifs& t) {
         // Motif 9 is not registered with the fake text source, so Group, Category and Pattern are
         // expected to vanish instead of appearing empty.
         t.motifId = 9, t.createType = 0, t.minGapSize = 25, t.proportional = true, t.tripleStitch = false;
         t.stitchLength = 60;
     }),
     L"Tapered Motifs: Reverse=no, Mirror=no, Method=Minimum Gap Size, Minimum Gap Size=2.5mm, Proportional=yes, "
     L"Fit To Line=no, Stitches Type=Running, Stitch Length=6.0mm"},
    {"motif fill", With<SMotifFill>([](SMotifFill& m) { SetMotifFill(m, false); }),
     L"Motif Fill: Motif 1, Group=Molne, Category=Leaves, Pattern=3, Height=5.0mm, Width=8.0mm, Reverse=no, "
     L"Mirror=no\r\n"
     L"Gap Vertical %=10, Gap Horizontal %=20, Offset Vertical %=30, Offset Horizontal %=40, Angle=315, "
     L"Stitch Type=Running, Stitch Length=2.0mm"},
    {"motif fill of two motifs", With<SMotifFill>([](SMotifFill& m) {
         // Must come first, because it sets a single run and an angle of 45 that the next two
         // lines override.
         SetMotifFill(m, true);
         m.isTripleRun = true;
         m.angle = 0;
     }),
     L"Motif Fill: Motif 1, Group=Molne, Category=Leaves, Pattern=3, Height=5.0mm, Width=8.0mm, Reverse=no, "
     L"Mirror=no\r\n"
     L"Motif 2, Height=4.0mm, Width=3.0mm, Reverse=yes, Mirror=yes\r\n"
     L"Center Motifs 1 and 2=yes, Gap Vertical %=10, Gap Horizontal %=20, Offset Vertical %=30, "
     L"Offset Horizontal %=40, Angle=0, Stitch Type=Triple, Stitch Length=2.0mm"},
    // Speciality, crosshatch and echo fills
    {"stipple", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 0, false); }),
     L"VudidUzovuzi Fill: Style=Curved, Gap=5.0mm, Stitch Type=Running, Stitch Length=1.5mm"},
    {"radial", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 1, false); }),
     L"Radial Fill: Density=25"},
    {"spiral", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 2, false); }),
     L"Spiral Fill: Standard Density=6"},
    {"shape fill", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 3, false); }),
     L"Shape Fill: Density=25, Shape=1, Motif=no"},
    {"shape fill with motifs", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 3, true); }),
     L"Shape Fill: Density=25, Shape=1, Motif=yes, Group=Molne, Category=Leaves, Pattern=3, Height=8.0mm, "
     L"Width=6.0mm, Reverse=no, Mirror=no, Minimum Gap=1.0mm, Fit To Line=yes, Stitch Type=Running, "
     L"Stitch Length=1.5mm, Kerning=no"},
    {"contour", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 4, false); }),
     L"Contour Fill: Gap=2.5mm, Stitch Type=Double, Stitch Length=1.5mm"},
    {"contour in inches", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 4, false); }),
     L"Contour Fill: Gap=0.098\", Stitch Type=Double, Stitch Length=0.059\"", false},
    {"speciality of no sub-type", With<SSpecialityFill>([](SSpecialityFill& s) { SetSpeciality(s, 5, false); }),
     L""},
    {"crosshatch square", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 0, 90, 0); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Square, Stitch Type=Running Stitch, Stitch Length=2.0mm"},
    {"crosshatch diamond", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 45, 135, 1); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Diamond, Angle=135, Stitch Type=Double Stitch, Stitch Length=2.0mm"},
    {"crosshatch diamond at 0", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 0, 180, 3); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Diamond, Angle=0, Stitch Type=Triple Stitch, Stitch Length=2.0mm"},
    {"crosshatch parallel", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 30, 30, 0); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Parallel, Angle=330, Stitch Type=Running Stitch, Stitch Length=2.0mm"},
    {"crosshatch entered angles", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 30, 100, 2); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Enter Angles, Angle1=150, Angle2=80, Stitch Type=Double Zigzag, "
     L"Stitch Length=2.0mm, Zigzag Width=0.6mm"},
    {"crosshatch past a half turn", With<SCrosshatchFill>([](SCrosshatchFill& c) { SetCrosshatch(c, 190, 100, 4); }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Enter Angles, Angle1=-10, Angle2=80, Stitch Type=, Stitch Length=2.0mm"},
    {"crosshatch of extreme angles", With<SCrosshatchFill>([](SCrosshatchFill& c) {
         // The expected angles equal (180 - a) % 180, with the sign kept: 30 gives 150, 190 gives
         // -10, INT32_MIN gives 128 and INT32_MAX gives -127. For INT32_MIN the subtraction
         // reaches 2147483828, which does not fit in 32 bits, so this row catches arithmetic done
         // in too narrow a type.
         SetCrosshatch(c, INT32_MIN, INT32_MAX, 0);
     }),
     L"Crosshatch Fill: Gap=5.0mm, Style=Enter Angles, Angle1=128, Angle2=-127, Stitch Type=Running Stitch, "
     L"Stitch Length=2.0mm"},
    {"curved crosshatch", With<SCurvedCrosshatchFill>([](SCurvedCrosshatchFill& c) {
         SetCurved(c, 0.5f, 0.5f, 0.5f, 0.5f, 135, ECurvedCrosshatchFillType::Running);
     }),
     L"Curved Crosshatch Fill: Gap=5.0mm, Line1 Curve In=50, Line1 Curve Out=50, Line2 Curve In=50, "
     L"Line2 Curve Out=50, Style=Diamond, Angle=135, Stitch Type=Running Stitch, Stitch Length=2.0mm"},
    {"curved crosshatch parallel", With<SCurvedCrosshatchFill>([](SCurvedCrosshatchFill& c) {
         // Checks rounding as well as order: 0.125 is 12.5 percent and reads 13, and -0.125 reads
         // -13, so halves go away from zero. A second angle of -1 means parallel lines, and the
         // remaining angle of 45 then reads 315.
         SetCurved(c, 0.125f, -0.125f, 0.0f, 0.5f, -1, ECurvedCrosshatchFillType::DoubleZigzag);
     }),
     L"Curved Crosshatch Fill: Gap=5.0mm, Line1 Curve In=-13, Line1 Curve Out=50, Line2 Curve In=13, "
     L"Line2 Curve Out=0, Style=Parallel, Angle=315, Stitch Type=Double Zigzag, Stitch Length=2.0mm"},
    {"curved crosshatch of motifs", With<SCurvedCrosshatchFill>([](SCurvedCrosshatchFill& c) {
         // The motif's own stitch type follows the motif items, but the stitch length is not
         // repeated there, since it has already been given before the group.
         SetCurved(c, 0.5f, 0.5f, 0.5f, 0.5f, 135, ECurvedCrosshatchFillType::Motif);
     }),
     L"Curved Crosshatch Fill: Gap=5.0mm, Line1 Curve In=50, Line1 Curve Out=50, Line2 Curve In=50, "
     L"Line2 Curve Out=50, Style=Diamond, Angle=135, Stitch Type=Motif, Stitch Length=2.0mm, Group=Molne, "
     L"Category=Leaves, Pattern=3, Height=8.0mm, Width=8.0mm, Reverse=no, Mirror=yes, Minimum Gap=0.0mm, "
     L"Fit To Line=no, Stitch Type=Running, Kerning=no"},
    {"satin area", With<SSatinArea>([](SSatinArea& s) {
         s.density = 4, s.compensation = 0, s.patternNumber = 1, s.zigZagUnderlay = true, s.edgeWalkUnderlay = false;
     }),
     L"Satin Area: Density=4, Compensation=0, Pattern=1, Zigzag Underlay=yes, Edge Walk Underlay=no"},
    {"multi-wave", With<SVadadAderFill>([](SVadadAderFill& v) { v.density = 20, v.flags = 0; }),
     L"VadadAder Fill: Density=20, Motif=no"},
    {"multi-wave of motifs", With<SVadadAderFill>([](SVadadAderFill& v) {
         v.density = 20, v.flags = SVadadAderFill::UseMotif, v.motifPatternNumber = 575, v.motifHeight = 80;
         v.motifWidth = 80, v.motifReverse = false, v.motifMirror = false, v.motifMinimumGap = 0;
         // The two stitch lengths differ on purpose of the check: the text must show 2.0mm from
         // stitchLength, not 9.9mm from motifStitchLength.
         v.motifFitToLine = false, v.motifIsSingleRun = false, v.stitchLength = 20, v.motifStitchLength = 99;
         v.motifKerning = true;
     }),
     L"VadadAder Fill: Density=20, Motif=yes, Group=Molne, Category=Leaves, Pattern=3, Height=8.0mm, Width=8.0mm, "
     L"Reverse=no, Mirror=no, Minimum Gap=0.0mm, Fit To Line=no, Stitch Type=Triple, Stitch Length=2.0mm, "
     L"Kerning=yes"},
    {"echo fill", With<SEchoFill>([](SEchoFill& e) { SetEcho(e, 0); }),
     L"Echo Fill: Gap=5.0mm, Style=2, Echo Area=Internal Fill, Stitch Type=Triple Stitch, Stitch Length=1.5mm"},
    {"echo fill of lines", With<SEchoFill>([](SEchoFill& e) { SetEcho(e, 3); }),
     L"Echo Fill: Gap=5.0mm, Echo Lines=5, Style=2, Echo Area=External and Internal Lines, "
     L"Stitch Type=Triple Stitch, Stitch Length=1.5mm"},
    {"satin-like wrapper",
     [] {
         auto column = std::make_unique<SContinuousSatin>();
         column->patternNumber = 2, column->densityData.baseDensity = 5, column->compensation = 10, column->flags = 1;
         // The wrapper takes over the column. Its summary is exactly that of the object inside,
         // with no line for the wrapper itself, which is why an empty wrapper is expected to give
         // no text.
         return std::unique_ptr<MyObject>(std::make_unique<SContinuousSatinLike>(std::move(column)));
     },
     L"Satin Column: Pattern Number=2, Density=5, Compensation=10, Zigzag Underlay=yes, Edge Walk Underlay=no"},
    {"satin-like wrapper without sub-objects",
     [] { return std::unique_ptr<MyObject>(std::make_unique<SContinuousSatinLike>(std::make_unique<SSatinLine>())); },
     L"", true, false},
    {"empty satin-like wrapper", [] { return std::unique_ptr<MyObject>(std::make_unique<SContinuousSatinLike>()); },
     L""},
    // Points
    {"tie stitch", [] { return std::unique_ptr<MyObject>(std::make_unique<STieStitch>(0u)); },
     L"Tie Stitch: Type=Figure Four"},
    {"automatic tie", [] { return std::unique_ptr<MyObject>(std::make_unique<STieStitch>(9u)); },
     L"Tie Stitch: Type=Auto"},
    {"default tie", [] { return std::unique_ptr<MyObject>(std::make_unique<STieStitch>(0xBADCF00Du)); },
     L"Tie Stitch: Type=Figure Four"},
    {"tie at a point", [] { return std::unique_ptr<MyObject>(std::make_unique<STieStitch>(10u)); },
     L"Tie Stitch: Type="},
    {"alignment point", [] { return std::unique_ptr<MyObject>(std::make_unique<SAlignment>(5u)); },
     L"Alignment Stitch: Type=Point"},
    {"alignment of a damaged type", [] { return std::unique_ptr<MyObject>(std::make_unique<SAlignment>(7u)); },
     L"Alignment Stitch: Type="},
};

// Supplies each case with its own text source, so the identifiers recorded in one test cannot
// affect the check in another.
class TypeSummaries : public ::testing::TestWithParam<Case> {
protected:
    static FakeText MakeText(bool metric)
    {
        FakeText text(metric);
        // The one motif the fake knows. Rows that use 575 get its group, category and pattern, and
        // rows that use 9 exercise the unknown motif.
        text.motifs[575] = {L"Molne", L"Leaves", 3};
        return text;
    }
};

} // namespace

// Builds the object once and summarises it twice, as plain text and as RTF. The plain text is
// compared with the table exactly; the RTF is turned back into text by an outside reader and
// compared by content. Both calls share one text source, so the identifiers checked at the end
// come from both forms.
TEST_P(TypeSummaries, EnglishPlainTextAndItsRtfReadBack)
{
    const Case& c = GetParam();
    FakeText text = MakeText(c.metric);
    const auto object = c.make();
    const std::wstring plain = GetObjectSummary(*object, text, c.subObjects, true);
    EXPECT_EQ(plain, c.plain);
    const std::wstring rtf = GetObjectSummary(*object, text, c.subObjects, false);
    // Stops the test here, since a document with unmatched braces would make the later reading
    // meaningless.
    ASSERT_TRUE(SummaryTest::RtfBalanced(rtf));
    // An object with nothing to say must still produce a well-formed RTF document, equal to that
    // of a writer to which nothing was added. There is no content to read back, so the test ends
    // inside this branch.
    if (plain.empty()) {
        QorSoftware::CanFileManager::Private::CMiniRtf empty;
        EXPECT_EQ(rtf, empty.GetText()); // an empty document
        return;
    }
    const std::string read = SummaryTest::UnrtfText(rtf);
    ASSERT_FALSE(read.empty()) << "unrtf refused the document";
    // Both sides go through the same Content step, and the wide plain text is first converted to
    // UTF-8 to match the reader's output.
    EXPECT_EQ(SummaryTest::Content(read), SummaryTest::Content(SummaryTest::Utf8(plain)));
    // Every identifier a summary asks for is in the catalogue.
    for (const std::string& key : text.asked)
        EXPECT_NE(QorSoftware::CanFileManager::SummaryText::SummaryTextBase::Catalogued(key), nullptr) << key;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypeSummaries, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may not contain spaces or punctuation, so "satin line"
                             // becomes "satinline". The cast to unsigned char is needed because
                             // std::isalnum is undefined for negative values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// User fills are shown by their place in the user list, from 501.
TEST(PatternFillSummary, UserPatternsShowTheirFriendlyNumber)
{
    class ListedUserFills : public IUserFills {
    public:
        int GetNumberFillPatterns() override { return 3; }
        void BumpForPossibleFillDbChange() override {}
        std::vector<int> GetUserFillNumbers(bool, int offset) const override
        {
            // The list is in unshifted numbers plus the caller's offset. With an offset of 500 it
            // is 502, 505 and 509, so pattern 509 is third and must read 503, not 509.
            return {2 + offset, 5 + offset, 9 + offset};
        }
        std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int, bool) override { return nullptr; }
    } user;
    FillPatternServices services;
    // The services hold the address of a local object, so they must not stay installed after this
    // test returns.
    services.userFills = &user;
    SetFillPatternServices(services);
    FakeText text;
    SFillStitch fill;
    SetFill(fill, 509, 45, 1);
    const std::wstring third = GetObjectSummary(fill, text, true, true);
    // A number below the user range must pass through unchanged even while user fills are
    // installed.
    fill.pattern = 12;
    const std::wstring builtIn = GetObjectSummary(fill, text, true, true);
    // Put back before the expectations, once both texts are taken, so later tests do not reach the
    // local list.
    SetFillPatternServices(FillPatternServices());
    EXPECT_EQ(third, L"Pattern Fill: Pattern=503, Angle=315, Underlay=Low, Compensation=2, Standard Density=4");
    EXPECT_EQ(builtIn, L"Pattern Fill: Pattern=12, Angle=315, Underlay=Low, Compensation=2, Standard Density=4");
}

// A translating hook changes the labels, and the platform source's unit choice the lengths.
TEST(PlatformTextSummary, HookChangesLabelsAndUnitsFollowTheTextSource)
{
    using QorSoftware::CanFileManager::SummaryText::SummaryTextOSX;
    // Translates three labels and returns nullopt for the rest, which must then stay in English:
    // the expected text mixes Breite with Density and Underlay.
    QorSoftware::Localization::SetEnglishTextHook([](const std::string& english) -> QorSoftware::optional<std::string> {
        if (english == "Satin Line")
            return std::string("Satinlinie");
        if (english == "Width")
            return std::string("Breite");
        if (english == "yes")
            return std::string("ja");
        return QorSoftware::nullopt;
    });
    SSatinLine line;
    line.density = 4, line.width = 35, line.underlay = true;
    SummaryTextOSX metric(true), imperial(false);
    const std::wstring m = GetObjectSummary(line, metric, true, true);
    const std::wstring i = GetObjectSummary(line, imperial, true, true);
    // The hook is global, so it is removed as soon as both texts are taken.
    QorSoftware::Localization::SetEnglishTextHook({});
    EXPECT_EQ(m, L"Satinlinie: Density=4, Breite=3.5mm, Underlay=ja");
    EXPECT_EQ(i, L"Satinlinie: Density=4, Breite=0.138\", Underlay=ja");
    // The same text source gives English again once the hook is gone, which shows that it does not
    // hold on to translated labels.
    EXPECT_EQ(GetObjectSummary(line, metric, true, true), L"Satin Line: Density=4, Width=3.5mm, Underlay=yes");
}
