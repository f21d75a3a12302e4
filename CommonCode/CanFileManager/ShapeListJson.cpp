/*
 * Builds shape objects from the JSON form of a shape list. The stream overload of
 * CShapeList::ReadFromJson checks a short text header and hands the remaining text to the string
 * overload, which takes the first member name of an element as its type and passes the node below
 * it to JsonForm::Parse. Parse looks the name up in kTable and calls the reader of that row; a
 * reader constructs its object, often with placeholder points and settings, and then overwrites
 * them from the node. Readers whose object contains other objects call Parse again for the inner
 * ones. A null result skips one element, while an out_of_range or runtime_error ends the load and
 * leaves the objects appended so far in the list.
 */
#include "CanFileManager/ShapeListJson.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListJsonValues.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Json/JsonPath.h"
#include "Fundamentals/Tokenize.h"
#include "Qh4/Emb/ColourDataConversion.h"

#include <array>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::Json::CShNode;

namespace JsonForm {

namespace {

namespace J = QorSoftware::Json::OldAPI;

// Path separator for the lookups: "pointData.outline" means the member "outline" inside
// "pointData".
const std::string kDot = ".";

int32_t Int(const CShNode& node, const std::string& path) { return J::GetInt(node, path, kDot); }
// Flags are stored as integers; a value other than 0, such as 2 or -1, counts as set.
bool Flag(const CShNode& node, const std::string& path) { return Int(node, path) != 0; }
double Fraction(const CShNode& node, const std::string& path) { return J::GetDouble(node, path, kDot); }

// A list is stored as one string, which GetIntArray splits into entries. Callers then take the
// points with PointsOf, the types with CornersOf, or a single number of each entry with
// VectorOfNths.
VN16 List(const CShNode& node, const std::string& path)
{
    VN16 list;
    GetIntArray(J::GetString(node, path, kDot), list);
    return list;
}

QorSoftware::ColourData Colour(const CShNode& node, const std::string& path)
{
    return GetColourData(J::GetNode(node, path, kDot));
}

// The points and types of a list, kept together for the constructors that take both.
struct PointList {
    // The two vectors run in parallel: types[i] belongs to points[i]. data() and view() point into
    // them, so a PointList has to stay alive until the call that takes these pointers has
    // returned; the readers therefore keep it in a named local.
    std::vector<PointI> points;
    std::vector<ECurvePointType> types;

    explicit PointList(const VN16& list) : points(list.PointsOf()), types(list.CornersOf()) {}
    const PointI* data() const { return points.data(); }
    // The view is made from a bare pointer, so the count must travel beside it; count() serves the
    // points and the types alike.
    PointTypeView view() const { return PointTypeView(types.data()); }
    int32_t count() const { return int32_t(points.size()); }
};

// "changed": stored and marked dirty only when the value differs.
template <class T>
void Changed(const MyObject& object, T& field, int32_t value)
{
    // The comparison is made after the conversion to T, so it sees what would really be stored:
    // with a uint8_t field holding 0, the value 256 converts to 0 and leaves the object unmarked.
    // The field must belong to the object passed, or the wrong object is marked dirty.
    if (field != T(value)) {
        field = T(value);
        object.SetDirty(true);
    }
}

// Plain counterpart of Changed: it stores without comparing and leaves the dirty mark alone. The
// conversion is a cast without a range check, so -1 written to an unsigned 32-bit field becomes
// 4294967295.
template <class T>
void Direct(T& field, int32_t value)
{
    field = T(value);
}

// "bit": the flag sets or clears the bit, leaving the others.
uint32_t WithBit(uint32_t word, uint32_t bit, bool on) { return on ? (word | bit) : (word & ~bit); }

// A fixed point group of exactly names.size() entries, else the constructor's points stay.
template <size_t N>
void FixedPoints(MyObject& object, const CShNode& node, const std::string& path, const std::array<const char*, N>& names)
{
    // The list must match the group exactly. A jump stitch has two names, so a text with one or
    // three entries changes neither end, and the object never gets a mixture of read and
    // placeholder points.
    const VN16 list = List(node, path);
    if (list.size() != N)
        return;
    // Only positions come from the list here. The types in its entries are not looked at, and the
    // override value is passed with each point instead.
    CurvePointType keep;
    keep.overrideType = ECurvePointType(kKeepPointType);
    const std::vector<PointI> points = list.PointsOf();
    for (size_t k = 0; k < N; ++k)
        object.SetPoint(names[k], &points[k], keep, EnumPointParameters());
}

std::unique_ptr<MyObject> ParseSAlignment(const CShNode& node)
{
    // The type goes in through the constructor, as it is not assigned afterwards. The point (0, 0)
    // is a placeholder that stays when "pointData.single" does not hold exactly one entry.
    auto o = std::make_unique<SAlignment>(PointI{0, 0}, uint32_t(Int(node, "type")));
    FixedPoints<1>(*o, node, "pointData.single", {"single"});
    return o;
}

std::unique_ptr<MyObject> ParseSStopStitch(const CShNode& node)
{
    auto o = std::make_unique<SStopStitch>(PointI{0, 0});
    FixedPoints<1>(*o, node, "pointData.single", {"single"});
    return o;
}

std::unique_ptr<MyObject> ParseSColourStitch(const CShNode& node)
{
    // Here the point is assigned to the member directly instead of through SetPoint, under the
    // same rule as in FixedPoints: one entry is taken, another number of entries leaves (0, 0).
    auto o = std::make_unique<SColourStitch>(PointI{0, 0});
    o->SetColourData(Colour(node, "colourData"));
    const VN16 list = List(node, "pointData.single");
    if (list.size() == 1)
        o->point = list.PointsOf()[0];
    return o;
}

std::unique_ptr<MyObject> ParseSJumpStitch(const CShNode& node)
{
    auto o = std::make_unique<SJumpStitch>(PointI{0, 0}, PointI{0, 0});
    FixedPoints<2>(*o, node, "pointData.outline", {"outline.0", "outline.1"});
    return o;
}

std::unique_ptr<MyObject> ParseSNormalStitch(const CShNode& node)
{
    // The object starts with the default length, so the later Changed call marks it dirty only
    // when the stored length differs from the one the object already has.
    auto o = std::make_unique<SNormalStitch>(PointI{0, 0}, PointI{0, 0}, SNormalStitch::kDefaultLength);
    FixedPoints<2>(*o, node, "pointData.outline", {"outline.0", "outline.1"});
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    return o;
}

std::unique_ptr<MyObject> ParseCircleStitch(const CShNode& node)
{
    // The 20 is just a starting length for the constructor; the value from the node replaces it
    // when it differs.
    auto o = std::make_unique<_Legacy_SCircleStitch>(PointI{0, 0}, PointI{0, 0}, 20);
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    FixedPoints<2>(*o, node, "pointData.circle", {"circle.0", "circle.1"});
    return o;
}

// The density, compensation and pattern number of the legacy satin columns.
template <class T>
void ReadColumnSettings(T& o, const CShNode& node)
{
    // A template, because the circle, column and curved column types are handled here through
    // equally named fields. The feather types do not use it: they read a stitch length and no
    // compensation or pattern number.
    Direct(o.density, Int(node, "density"));
    Direct(o.compensation, Int(node, "compensation"));
    Direct(o.patternNumber, Int(node, "patternNumber"));
}

std::unique_ptr<MyObject> ParseCircleColumn(const CShNode& node)
{
    // The default markers fill the constructor's settings until ReadColumnSettings writes the
    // stored density, compensation and pattern number over them.
    auto o = std::make_unique<_Legacy_SCircleColumn>(PointI{0, 0}, PointI{0, 0}, PointI{0, 0}, kUseDefaultValue,
                                                     kUseDefaultValue, kUseDefaultValue);
    FixedPoints<3>(*o, node, "pointData.circle", {"circle.0", "circle.1", "circle.2"});
    ReadColumnSettings(*o, node);
    return o;
}

std::unique_ptr<MyObject> ParseColumnStitch(const CShNode& node)
{
    const PointI zeros[4] = {};
    auto o = std::make_unique<_Legacy_SColumnStitch>(zeros, kUseDefaultValue, kUseDefaultValue, kUseDefaultValue);
    // The key in the JSON is "outline", but the object knows these four points as "column.0" to
    // "column.3". The two names must not be aligned with each other: one belongs to the file, the
    // other to the object.
    FixedPoints<4>(*o, node, "pointData.outline", {"column.0", "column.1", "column.2", "column.3"});
    ReadColumnSettings(*o, node);
    return o;
}

// Point names shared by the three legacy shapes with eight points. Position in the array decides
// the match: entry k of the stored list goes to the k-th name.
constexpr std::array<const char*, 8> kEightColumnPoints = {"column.0", "column.1", "column.2", "column.3",
                                                           "column.4", "column.5", "column.6", "column.7"};

std::unique_ptr<MyObject> ParseCurvedColumn(const CShNode& node)
{
    const PointI zeros[8] = {};
    // The object is built from eight zero points before the list is known. A list that does not
    // have exactly eight entries leaves them at zero, while the settings are still read.
    auto o = std::make_unique<_Legacy_SCurvedColumn>(zeros, 4, 0, 0, 8);
    FixedPoints(*o, node, "pointData.column", kEightColumnPoints);
    ReadColumnSettings(*o, node);
    return o;
}

std::unique_ptr<MyObject> ParseCurvedFeather(const CShNode& node)
{
    const PointI zeros[8] = {};
    auto o = std::make_unique<_Legacy_SCurvedFeather>(zeros, 4, 30, 8);
    FixedPoints(*o, node, "pointData.column", kEightColumnPoints);
    Direct(o->density, Int(node, "density"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    return o;
}

std::unique_ptr<MyObject> ParseCurvedFeatherOneSide(const CShNode& node)
{
    // Same eight-point layout as the two-sided feather, with the side read as an additional
    // setting.
    const PointI zeros[8] = {};
    auto o = std::make_unique<_Legacy_SCurvedFeatherOneSide>(zeros, 4, 30, 0, 8);
    FixedPoints(*o, node, "pointData.column", kEightColumnPoints);
    Direct(o->density, Int(node, "density"));
    Direct(o->side, Int(node, "side"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    return o;
}

std::unique_ptr<MyObject> ParseSRunningStitch(const CShNode& node)
{
    // Lines can have varying numbers of points, so the whole list, types included, goes to the
    // constructor rather than through FixedPoints with its fixed count.
    const PointList line(List(node, "pointData.outline"));
    auto o = std::make_unique<SRunningStitch>(line.data(), line.view(), line.count());
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    o->cutworkLeaveTabs = Flag(node, "cutworkLeaveTabs");
    Direct(o->cutworkTabDistance, Int(node, "cutworkTabDistance"));
    Direct(o->cutworkType, Int(node, "cutworkType"));
    o->isCutworkNeedle = Flag(node, "isCutworkNeedle");
    return o;
}

std::unique_ptr<MyObject> ParseSDoubleStitch(const CShNode& node)
{
    const PointList line(List(node, "pointData.outline"));
    auto o = std::make_unique<SDoubleStitch>(line.data(), line.view(), line.count());
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    return o;
}

std::unique_ptr<MyObject> ParseSDoubleStitchZZR(const CShNode& node)
{
    const PointList line(List(node, "pointData.outline"));
    auto o = std::make_unique<SDoubleStitchZZR>(line.data(), line.view(), line.count());
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    // isLinkingStitch is a word of bits of which only the lowest is stored in the JSON. With the
    // word at 6, a set flag gives 7 and marks the object dirty; a cleared flag gives 6 again and
    // marks nothing.
    Changed(*o, o->isLinkingStitch, int32_t(WithBit(o->isLinkingStitch, 1, Flag(node, "isLinkingStitch"))));
    Changed(*o, o->zigzagWidth, Int(node, "zigzagWidth"));
    return o;
}

std::unique_ptr<MyObject> ParseSTripleStitch(const CShNode& node)
{
    const PointList line(List(node, "pointData.outline"));
    // Unlike the running and double stitches, this object is created empty and gets its line from
    // SetLinePointsImpl.
    auto o = std::make_unique<STripleStitch>();
    SetLinePointsImpl(*o, line.data(), line.view(), line.count());
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    return o;
}

// Outline, start and end index and holes, in that order.
void ReadShape(MyObjectWithHoles& object, const CShNode& node)
{
    // The outline goes in first so that the object already has its points when the start and end
    // index are set.
    ReadOutline(object, node);
    ReadStartEnd(object, node);
    ReadHoles(object, node);
}

// The markers under node: its "count" and the members 0 to count - 1. A marker whose
// member is missing keeps its values (a default marker past the old list). The present
// markers are all read before the list changes, so a damaged one leaves it as it was. A
// count beyond the old markers and the node's members would size the list from nothing
// in the file (a negative count asked for about 4 G markers): refused as damaged.
void ReadDensityMarkers(const CShNode& node, Properties::FillDensityData2& data)
{
    const uint32_t count = uint32_t(Int(node, "count"));
    // The sum is taken in 64 bits so that it cannot wrap. With 2 old markers and a node holding
    // "count", "0" and "1", the limit is 2 + 3 = 5: a count of 5 passes and 6 throws. A count of
    // -1 becomes 4294967295 and is refused here too, before the loop and the resize use it.
    if (uint64_t(count) > uint64_t(data.markers.size()) + node.keys(false).size())
        throw std::out_of_range("More density markers than the record holds");
    // Each marker is kept with its index, because absent members leave gaps and the position in
    // this vector is then not the position in the marker list.
    std::vector<std::pair<uint32_t, Properties::FillDensityMarker>> read;
    for (uint32_t i = 0; i < count; ++i) {
        const CShNode m = J::GetNodeNoThrow(node, std::to_string(i), kDot);
        if (m.empty())
            continue;
        Properties::FillDensityMarker marker;
        marker.halfway = float(Fraction(m, "halfWayPosition"));
        marker.position = float(Fraction(m, "position"));
        marker.density = float(Fraction(m, "singleColDensity"));
        marker.thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(Colour(m, "multiColThread"));
        read.emplace_back(i, std::move(marker));
    }
    // Resizing drops old markers past the count or appends default ones. With 1 old marker, a
    // count of 3 and members "0" and "2", the result is read marker 0, default marker 1 and read
    // marker 2.
    data.markers.resize(count);
    for (auto& [i, marker] : read)
        data.markers[i] = std::move(marker);
}

// The density mode of the two flags: single without a gradient, else colours or densities.
int32_t DensityMode(const CShNode& node)
{
    // "isMultiColour" is consulted only for a gradient; without one the mode is single, whatever
    // that flag says.
    if (Int(node, "isGradient") == 0)
        return Properties::FillDensityData2::SingleDensity;
    return Int(node, "isMultiColour") != 0 ? Properties::FillDensityData2::MultiColour
                                           : Properties::FillDensityData2::MultiDensity;
}

std::unique_ptr<MyObject> ParseSFillStitch(const CShNode& node)
{
    auto o = std::make_unique<SFillStitch>();
    ReadShape(*o, node);
    Direct(o->angle, Int(node, "angle"));
    Direct(o->compensation, Int(node, "compensation"));

    // The density data is a local copy: markers, mode and base density are changed in it and then
    // handed back in one SetDensityData call. If reading the markers throws, the object's own data
    // has not been touched.
    Properties::FillDensityData2 data = o->GetDensityData();
    ReadDensityMarkers(J::GetNode(node, "densityMarkers", kDot), data);
    data.mode = DensityMode(node);
    data.baseDensity = Int(node, "overallDensity");
    o->SetDensityData(data);

    Direct(o->pattern, Int(node, "pattern"));
    Direct(o->underlay, Int(node, "underlay"));
    // Exactly one point is accepted; otherwise the fill keeps the tile point it was constructed
    // with.
    const VN16 tile = List(node, "tileBitmapPoint");
    if (tile.size() == 1)
        o->tileBitmapPoint = tile.PointsOf()[0];
    return o;
}

std::unique_ptr<MyObject> ParseSMotifFill(const CShNode& node)
{
    auto o = std::make_unique<SMotifFill>();
    ReadShape(*o, node);
    Direct(o->angle, Int(node, "angle"));
    o->centreOnMotif = Flag(node, "centreOnMotif");
    Direct(o->gapHeight, Int(node, "gapHeight"));
    Direct(o->gapWidth, Int(node, "gapWidth"));
    o->isTripleRun = Flag(node, "isTripleRun");
    Direct(o->offsetWidth, Int(node, "offsetWidth"));
    Direct(o->offsetHeight, Int(node, "offsetHeight"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    o->usingMotif2 = Flag(node, "usingMotif2");
    // Both motifs are read, whether or not usingMotif2 is set. The prefix makes paths such as
    // "motifs.0.motifId" and "motifs.1.motifId".
    for (int k = 0; k < 2; ++k) {
        const std::string prefix = "motifs." + std::to_string(k) + ".";
        MotifFillMotif& m = o->motifs[k];
        Direct(m.motifId, Int(node, prefix + "motifId"));
        Direct(m.width, Int(node, prefix + "width"));
        Direct(m.height, Int(node, prefix + "height"));
        m.bReverse = Flag(node, prefix + "bReverse");
        m.bMirror = Flag(node, prefix + "bMirror");
    }
    return o;
}

std::unique_ptr<MyObject> ParseSCrosshatchFill(const CShNode& node)
{
    auto o = std::make_unique<SCrosshatchFill>();
    ReadShape(*o, node);
    // Without "angles" the constructor's two angles stay. When it is present both are replaced: a
    // single entry of 45 gives 45 and 0, and entries after the second are ignored.
    if (!J::GetNodeNoThrow(node, "angles", kDot).empty()) {
        const std::vector<int32_t> angles = List(node, "angles").VectorOfNths(0);
        o->angles[0] = angles.size() > 0 ? angles[0] : 0;
        o->angles[1] = angles.size() > 1 ? angles[1] : 0;
    }
    Direct(o->gap, Int(node, "gap"));
    Direct(o->stitchLengthInner, Int(node, "innerStitchLength"));
    Direct(o->stitchType, Int(node, "stitchType"));
    Direct(o->zigzagWidth, Int(node, "zigzagWidth"));
    return o;
}

std::unique_ptr<MyObject> ParseSEchoFill(const CShNode& node)
{
    auto o = std::make_unique<SEchoFill>();
    ReadShape(*o, node);
    Direct(o->gap, Int(node, "gap"));
    Direct(o->echoCount, Int(node, "echoCount"));
    Direct(o->echoStyle, Int(node, "echoStyle"));
    Direct(o->echoDirection, Int(node, "echoDirection"));
    Direct(o->stitchType, Int(node, "stitchType"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    return o;
}

// A direction-line number as a text stream reads it; 0 when unreadable.
double ReadFraction(const std::string& text)
{
    // A new stream takes the global locale, under which a comma may be the decimal sign. The
    // classic locale fixes the point, so "0.25" reads the same on each machine. Reading stops
    // after the number, so "0.25 x" still gives 0.25; a number too large for a double counts as
    // unreadable and gives 0.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

std::unique_ptr<MyObject> ParseSSatinArea(const CShNode& node)
{
    const PointList outline(List(node, "pointData.outline"));
    const int32_t density = Int(node, "density");
    const int32_t patternNumber = Int(node, "patternNumber");
    const int32_t compensation = Int(node, "compensation");
    // The three settings are given to the constructor and assigned again after the direction
    // lines, so the fields end up with the stored values whatever the constructor or the steps
    // between made of them.
    auto o = std::make_unique<SSatinArea>(outline.data(), outline.view(), outline.count(), uint32_t(density),
                                          uint32_t(patternNumber), uint32_t(compensation));
    ReadStartEnd(*o, node);
    const uint32_t lines = uint32_t(Int(node, "directionLines.count"));
    for (uint32_t i = 0; i < lines; ++i) {
        const CShNode line = J::GetNodeNoThrow(node, "directionLines." + std::to_string(i), kDot);
        if (line.empty())
            break;
        // The text "0.25,0.75" splits into two pieces and becomes AddDirectionLine(0.25, 0.75).
        // Pieces after the second are ignored, and an unreadable piece enters as 0.
        const auto pieces = QorSoftware::Tokenize(line.asString(), ",", false);
        // A line needs both ends; a shorter text is skipped.
        if (pieces.size() >= 2)
            o->AddDirectionLine(ReadFraction(pieces[0]), ReadFraction(pieces[1]));
    }
    Direct(o->density, Int(node, "density"));
    Direct(o->patternNumber, Int(node, "patternNumber"));
    Direct(o->compensation, Int(node, "compensation"));
    o->edgeWalkUnderlay = Flag(node, "edgeWalkUnderlay");
    Direct(o->stitchLength, Int(node, "stitchLength"));
    o->zigZagUnderlay = Flag(node, "zigZagUnderlay");
    return o;
}

// The emboss lines under "emboss", when it is there.
void ReadEmboss(MyObject& object, const CShNode& node)
{
    const CShNode emboss = J::GetNodeNoThrow(node, "emboss", kDot);
    if (emboss.empty())
        return;
    // The count is signed here, so zero or a negative number adds no line. Each member is added as
    // a point group of its own, in the order of the numbers.
    const int32_t count = Int(emboss, "count");
    for (int32_t i = 0; i < count; ++i) {
        const PointList line(List(emboss, std::to_string(i)));
        object.ModifyPointGroup("emboss", line.data(), line.view(), line.count(), EModifyPointGroupOperation::Add);
    }
}

// The single member of "fill" or "line", read through the whole table.
std::unique_ptr<MyObject> ReadPart(const CShNode& node, const std::string& name)
{
    // The part wraps one object under its type name, as in "fill": {"SFillStitch": {...}}. No
    // member, or more than one, throws and so ends the whole load; a single member with an unknown
    // type name gives null instead.
    const CShNode part = J::GetNode(node, name, kDot);
    const std::vector<std::string> kids = J::GetKids(part);
    if (kids.size() != 1)
        throw std::runtime_error("Unexpected data format!");
    return Parse(kids[0], J::GetNode(part, kids[0], kDot));
}

std::unique_ptr<MyObject> ParseSArea(const CShNode& node)
{
    std::unique_ptr<MyObject> fill = ReadPart(node, "fill");
    std::unique_ptr<MyObject> line = ReadPart(node, "line");
    // The fill part holds the shape: any other object leaves the part empty.
    std::unique_ptr<MyObjectWithHoles> shape;
    // Ownership moves only after the cast has succeeded. The new pointer takes the cast address,
    // which can differ from the original one under multiple inheritance. If the cast fails, fill
    // still owns the object and destroys it on return.
    if (auto* closed = dynamic_cast<MyObjectWithHoles*>(fill.get())) {
        fill.release();
        shape.reset(closed);
    }
    // The two flags are passed on as stored, even when the fill or line part turned out to be
    // null.
    const bool hasFill = Flag(node, "hasFill");
    const bool hasLine = Flag(node, "hasLine");
    auto o = std::make_unique<SArea>(std::move(shape), hasFill, std::move(line), hasLine);
    o->hasColourForLine = Flag(node, "hasColourForLine");
    // The line colour is read and set even when hasColourForLine is off, so the node must carry it
    // in both cases.
    o->SetColourForLine(Colour(node, "colourForLine"));
    // Only the low byte is kept: a stored 257 becomes 1.
    o->appliqueMethod = uint8_t(Int(node, "applique") & 0xFF);
    ReadEmboss(*o, node);
    return o;
}

// Column point list: a default object takes the points through SetSatinPoints.
template <class T>
std::unique_ptr<T> ColumnOf(const CShNode& node, const std::string& path)
{
    // Returns the concrete type rather than MyObject, because the callers go on to set fields that
    // only that type has.
    const PointList column(List(node, path));
    auto o = std::make_unique<T>();
    o->SetSatinPoints(column.data(), column.view(), column.count());
    return o;
}

std::unique_ptr<MyObject> ParseSContinuousSatin(const CShNode& node)
{
    auto o = ColumnOf<SContinuousSatin>(node, "pointData.column");
    Direct(o->compensation, Int(node, "compensation"));
    // The stored form has one density for this satin, so the whole density record is replaced by a
    // single-density one instead of being edited.
    o->densityData = Properties::FillDensityData2::FromSingleDensity(Int(node, "density"));
    // The assignment above does not go through Changed, so the object is marked dirty explicitly.
    o->SetDirty(true);
    // JSON names are case-sensitive and the spelling varies by type: this satin uses
    // "edgewalkUnderlay" and "zigzagUnderlay", the satin area "edgeWalkUnderlay" and
    // "zigZagUnderlay". Unifying them would stop existing data from being read. The two flags
    // share one word here, and WithBit leaves its other bits alone.
    o->flags = WithBit(o->flags, SContinuousSatin::kEdgeWalkUnderlay, Flag(node, "edgewalkUnderlay"));
    Direct(o->patternNumber, Int(node, "patternNumber"));
    o->flags = WithBit(o->flags, SContinuousSatin::kZigzagUnderlay, Flag(node, "zigzagUnderlay"));
    return o;
}

std::unique_ptr<MyObject> ParseSFeatheredSatin(const CShNode& node)
{
    auto o = ColumnOf<SFeatheredSatin>(node, "pointData.column");
    Direct(o->density, Int(node, "density"));
    Direct(o->featherSide, Int(node, "featherSide"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    return o;
}

std::unique_ptr<MyObject> ParseSRichelieuBars(const CShNode& node)
{
    auto o = ColumnOf<SRichelieuBars>(node, "pointData.column");
    Direct(o->satinWidth, Int(node, "satinWidth"));
    Direct(o->satinDensity, Int(node, "satinDensity"));
    Direct(o->type, Int(node, "type"));
    Direct(o->minGapSize, Int(node, "minGapSize"));
    Direct(o->barCount, Int(node, "barCount"));
    o->includeFirstLastBar = Flag(node, "includeFirstLastBar");
    o->edgeWalkUnderlay = Flag(node, "edgeWalkUnderlay");
    o->additionalDZRUnderlay = Flag(node, "additionalDZRUnderlay");
    o->withLinkStitchUnderlay = Flag(node, "withLinkStitchUnderlay");
    return o;
}

std::unique_ptr<MyObject> ParseSTaperedMotifs(const CShNode& node)
{
    // This column's points stand under "outline", not "column".
    auto o = ColumnOf<STaperedMotifs>(node, "pointData.outline");
    Direct(o->motifId, Int(node, "motifId"));
    o->motifReverse = Flag(node, "motifReverse");
    o->motifMirror = Flag(node, "motifMirror");
    Direct(o->createType, Int(node, "createType"));
    Direct(o->minGapSize, Int(node, "minGapSize"));
    Direct(o->motifCount, Int(node, "motifCount"));
    o->proportional = Flag(node, "proportional");
    Direct(o->stitchLength, Int(node, "stitchLength"));
    o->tripleStitch = Flag(node, "tripleStitch");
    o->fitToLine = Flag(node, "fitToLine");
    Direct(o->fixedWidth, Int(node, "fixedWidth"));
    return o;
}

std::unique_ptr<MyObject> ParseSContinuousSatinLike(const CShNode& node)
{
    // An absent or ambiguous inner object gives null here, so just this element is skipped and the
    // load goes on. ReadPart treats the same situation as an error that ends the load.
    const CShNode satin = J::GetNodeNoThrow(node, "satin", kDot);
    const std::vector<std::string> kids = J::GetKids(satin);
    if (kids.size() != 1)
        return nullptr;
    std::unique_ptr<MyObject> inner = Parse(kids[0], J::GetNode(satin, kids[0], kDot));
    if (!inner)
        return nullptr;
    // The inner satin is handed over to the new object. The emboss lines belong to this outer
    // object and are therefore read from the outer node, not from the satin's.
    auto o = std::make_unique<SContinuousSatinLike>(std::move(inner));
    ReadEmboss(*o, node);
    return o;
}

std::unique_ptr<MyObject> ParseSMotifLine(const CShNode& node)
{
    // Serves the names "SMotifLine" and "SMotifRunningStitch"; both produce an SMotifLine. The
    // settings go through Changed, so the object is marked dirty only if at least one differs from
    // what the constructor set.
    const PointList line(List(node, "pointData.outline"));
    auto o = std::make_unique<SMotifLine>(line.data(), line.view(), line.count());
    Changed(*o, o->fitToLine, Flag(node, "fitToLine"));
    Changed(*o, o->motifHeight, Int(node, "motifHeight"));
    Changed(*o, o->isSingleRun, Flag(node, "isSingleRun"));
    Changed(*o, o->kerning, Flag(node, "kerning"));
    Changed(*o, o->minimumGap, Int(node, "minimumGap"));
    Changed(*o, o->mirror, Flag(node, "mirror"));
    Changed(*o, o->motifId, Int(node, "motifId"));
    Changed(*o, o->reverse, Flag(node, "reverse"));
    Changed(*o, o->stitchLength, Int(node, "stitchLength"));
    Changed(*o, o->motifWidth, Int(node, "motifWidth"));
    return o;
}

std::unique_ptr<MyObject> ParseSVadadAderFill(const CShNode& node)
{
    auto o = std::make_unique<SVadadAderFill>();
    ReadShape(*o, node);
    const CShNode lines = J::GetNodeNoThrow(node, "vadadAderLines", kDot);
    if (!lines.empty()) {
        const int32_t count = Int(lines, "count");
        for (int32_t i = 0; i < count; ++i) {
            const VN16 list = List(lines, std::to_string(i));
            if (list.empty())
                continue;
            const PointList points(list);
            o->ModifyPointGroup("vadadAderLines", points.data(), points.view(), points.count(),
                                EModifyPointGroupOperation::Add);
        }
    }
    Direct(o->density, Int(node, "density"));
    Direct(o->fillPattern, Int(node, "fillPattern"));
    // The switches of this fill share one flags word, so each is merged in by itself; assigning
    // the word outright would lose the bits set by the other steps.
    o->flags = WithBit(o->flags, SVadadAderFill::Flip, Flag(node, "flip"));
    o->flags = WithBit(o->flags, SVadadAderFill::Mirror, Flag(node, "mirror"));
    o->motifFitToLine = Flag(node, "motifFitToLine");
    Direct(o->motifHeight, Int(node, "motifHeight"));
    o->motifIsSingleRun = Flag(node, "motifIsSingleRun");
    o->motifKerning = Flag(node, "motifKerning");
    Direct(o->motifMinimumGap, Int(node, "motifMinimumGap"));
    o->motifMirror = Flag(node, "motifMirror");
    Direct(o->motifPatternNumber, Int(node, "motifPatternNumber"));
    o->motifReverse = Flag(node, "motifReverse");
    Direct(o->motifStitchLength, Int(node, "motifStitchLength"));
    Direct(o->motifWidth, Int(node, "motifWidth"));
    o->flags = WithBit(o->flags, SVadadAderFill::Randomize, Flag(node, "randomize"));
    o->flags = WithBit(o->flags, SVadadAderFill::RegeneratePoints, Flag(node, "regeneratePts"));
    Direct(o->smooth, Int(node, "smooth"));
    Direct(o->stitchLength, Int(node, "stitchLength"));
    o->flags = WithBit(o->flags, SVadadAderFill::UseMotif, Flag(node, "useMotif"));
    return o;
}

std::unique_ptr<MyObject> ParseSSatinLine(const CShNode& node)
{
    const PointList line(List(node, "pointData.outline"));
    // Reads "SSatinLine" as well as "SSatinBorder". The default width and density only complete
    // the constructor call and are overwritten just below.
    auto o = std::make_unique<SSatinLine>(line.data(), line.view(), line.count(), SSatinLine::kDefaultWidth,
                                          SSatinLine::kDefaultDensity);
    Direct(o->width, Int(node, "width"));
    o->underlay = Flag(node, "underlay");
    Direct(o->density, Int(node, "density"));
    return o;
}

std::unique_ptr<MyObject> ParseSSpecialityFill(const CShNode& node)
{
    // The fill is built with no points, because ReadShape inserts the outline one point at a time
    // afterwards; points given here would come in addition to the stored ones.
    auto o = std::make_unique<SSpecialityFill>(nullptr, PointTypeView(nullptr), 0);
    ReadShape(*o, node);
    // A style outside the range from Stipple to Contour is ignored and the constructor's subType
    // stays, so subType never takes an unknown number from the file.
    const int32_t style = Int(node, "fillStyle");
    if (style >= SSpecialityFill::Stipple && style <= SSpecialityFill::Contour)
        o->subType = style;
    o->singleRun = Flag(node, "isSingleRun");
    Direct(o->stitchLength, Int(node, "stitchLength"));
    Direct(o->singleDensity, Int(node, "singleDensity"));
    // Several keys differ from their fields in this reader: "stitchRunType" fills stitchType,
    // "shapeId" fills shapeNumber, and the keys beginning with "motif" fill members without that
    // prefix.
    Direct(o->stitchType, Int(node, "stitchRunType"));
    // A list without a point keeps the fill's own centre.
    const VN16 radial = List(node, "radialPoint");
    if (!radial.empty())
        o->radialPoint = radial.PointsOf()[0];
    // The current spiral data is fetched first so that parts not set here, such as the markers,
    // survive when the record is written back.
    Properties::FillDensityData2 spiral;
    o->GetSpiralDensityData(spiral);
    spiral.mode = DensityMode(node);
    spiral.baseDensity = Int(node, "overallDensity");
    o->SetSpiralDensityData(spiral);
    o->curveLine = Flag(node, "curveLine");
    Direct(o->spacing, Int(node, "spacing"));
    Direct(o->patternNumber, Int(node, "motifId"));
    o->reverse = Flag(node, "motifReverse");
    o->mirror = Flag(node, "motifMirror");
    o->kerning = Flag(node, "motifKerning");
    o->fitToLine = Flag(node, "motifFitToLine");
    Direct(o->minimumGap, Int(node, "motifMinimumGap"));
    Direct(o->width, Int(node, "motifWidth"));
    Direct(o->height, Int(node, "motifHeight"));
    Direct(o->shapeNumber, Int(node, "shapeId"));
    o->useMotif = Flag(node, "shapeUseMotif");
    // Markers are optional for this type, while ParseSFillStitch looks them up with the plain
    // GetNode. The data is fetched again before they are read, so the mode and base density set
    // earlier are carried along.
    const CShNode markers = J::GetNodeNoThrow(node, "densityMarkers", kDot);
    if (!markers.empty()) {
        o->GetSpiralDensityData(spiral);
        ReadDensityMarkers(markers, spiral);
        o->SetSpiralDensityData(spiral);
    }
    return o;
}

// Gives the same null as an unknown name: CShapeList::ReadFromJson appends nothing for the element
// and continues with the next.
std::unique_ptr<MyObject> NoObject(const CShNode&) { return nullptr; }

using Reader = std::unique_ptr<MyObject> (*)(const CShNode&);

// One readable type name and its reader. A new object type needs a reader and a row; without the
// row its elements are silently skipped. Whole names are compared, so "SContinuousSatin" and
// "SContinuousSatinLike" cannot be mistaken for each other.
struct Row {
    const char* name;
    Reader read;
};

// Compared in this order; the first equal name decides. The tie stitch is a recognised
// name that never reads an object.
constexpr Row kTable[] = {
    {"SAlignment", ParseSAlignment},
    {"SArea", ParseSArea},
    {"_Legacy_SCircleColumn", ParseCircleColumn},
    {"_Legacy_SCircleStitch", ParseCircleStitch},
    {"SColourStitch", ParseSColourStitch},
    {"_Legacy_SColumnStitch", ParseColumnStitch},
    {"SContinuousSatinLike", ParseSContinuousSatinLike},
    {"SContinuousSatin", ParseSContinuousSatin},
    {"SCrosshatchFill", ParseSCrosshatchFill},
    {"SEchoFill", ParseSEchoFill},
    {"_Legacy_SCurvedColumn", ParseCurvedColumn},
    {"_Legacy_SCurvedFeather", ParseCurvedFeather},
    {"_Legacy_SCurvedFeatherOneSide", ParseCurvedFeatherOneSide},
    {"SDoubleStitch", ParseSDoubleStitch},
    {"SDoubleStitchZZR", ParseSDoubleStitchZZR},
    {"SFeatheredSatin", ParseSFeatheredSatin},
    {"SFillStitch", ParseSFillStitch},
    {"SJumpStitch", ParseSJumpStitch},
    {"SMotifFill", ParseSMotifFill},
    {"SMotifLine", ParseSMotifLine},
    {"SMotifRunningStitch", ParseSMotifLine},
    {"SVadadAderFill", ParseSVadadAderFill},
    {"SNormalStitch", ParseSNormalStitch},
    {"SRichelieuBars", ParseSRichelieuBars},
    {"SRunningStitch", ParseSRunningStitch},
    {"SSatinArea", ParseSSatinArea},
    {"SSatinLine", ParseSSatinLine},
    {"SSatinBorder", ParseSSatinLine},
    {"SSpecialityFill", ParseSSpecialityFill},
    {"SStopStitch", ParseSStopStitch},
    {"STaperedMotifs", ParseSTaperedMotifs},
    {"STieStitch", NoObject},
    {"STripleStitch", ParseSTripleStitch},
};

} // namespace

// The node is the value below the type name, not the element that contains the name. The result is
// null for an unknown name and for readers that find no usable object, so callers must test it.
// ReadPart and ParseSContinuousSatinLike call back into this function, which lets objects nest.
std::unique_ptr<MyObject> Parse(const std::string& typeName, const CShNode& node)
{
    for (const Row& row : kTable)
        if (typeName == row.name)
            return row.read(node);
    return nullptr;
}

void ReadOutline(MyObjectWithHoles& object, const CShNode& node)
{
    // The points are inserted one by one as "outline.0", "outline.1" and so on, each at the next
    // index. Here the stored types are used, unlike in FixedPoints.
    const VN16 list = List(node, "pointData.outline");
    const std::vector<PointI> points = list.PointsOf();
    const std::vector<ECurvePointType> types = list.CornersOf();
    for (size_t i = 0; i < points.size(); ++i) {
        CurvePointType type;
        type.type = types[i];
        object.InsertPoint("outline." + std::to_string(i), points[i], type, EInsertPointMode::Plain);
    }
}

void ReadStartEnd(MyObjectWithHoles& object, const CShNode& node)
{
    // Needs the outline to be in place. ReadShape inserts it beforehand; ParseSSatinArea passes it
    // to the constructor before calling this.
    object.SetStartIndex(Int(node, "startIndex"), ESetIndexFailure::Accept);
    object.SetEndIndex(Int(node, "endIndex"), ESetIndexFailure::Accept);
}

void ReadHoles(MyObjectWithHoles& object, const CShNode& node)
{
    // There is no stored hole count: reading goes from hole 0 to the first missing number, so
    // holes 0, 1 and 3 give two holes. The limit of 1,048,576 keeps the loop finite in any case.
    constexpr uint32_t kMaxHoles = 1u << 20;
    for (uint32_t j = 0; j < kMaxHoles; ++j) {
        const CShNode hole = J::GetNodeNoThrow(node, "pointData.hole." + std::to_string(j), kDot);
        if (hole.empty())
            return;
        VN16 list;
        // The node has already been looked up, so its text is split directly. A text without
        // entries adds no hole, but the search continues with the next number.
        GetIntArray(hole.asString(), list);
        if (list.empty())
            continue;
        const PointList points(list);
        object.ModifyPointGroup("hole", points.data(), points.view(), points.count(), EModifyPointGroupOperation::Add);
    }
}

} // namespace JsonForm

// Expects "CanJsonBytes=", a decimal number and a line feed, followed by the JSON text. True means
// that this header was accepted, not that objects were read. Exceptions that the string overload
// lets out pass through.
bool CShapeList::ReadFromJson(QorSoftware::IArchiverStream& stream)
{
    constexpr size_t kBufferSize = 16384;
    constexpr char kHeader[] = "CanJsonBytes=";
    // sizeof counts the terminating zero as well; without it the header is 13 bytes, which is what
    // is read and compared.
    constexpr size_t kHeaderSize = sizeof kHeader - 1;
    // Filled with zeros, so that after a short read the comparison meets zeros instead of
    // undefined bytes and fails cleanly.
    std::vector<char> buffer(kBufferSize, 0);
    stream.Read(buffer.data(), kHeaderSize);
    if (std::memcmp(buffer.data(), kHeader, kHeaderSize) != 0)
        return false;

    // The number is read one byte at a time so that the stream stops right behind the line feed; a
    // block read would swallow the start of the JSON. length excludes the line feed, and a line of
    // 16,383 characters without one is refused, as is a stream that ends first.
    size_t length = 0;
    for (;;) {
        if (length == kBufferSize - 1)
            return false;
        if (stream.Read(&buffer[length], 1) != 1)
            return false;
        if (buffer[length] == '\n')
            break;
        ++length;
    }
    // The number is tested, never used: the text runs to the end of the stream.
    if (ReadDecimalField(std::string_view(buffer.data(), length)) <= 0)
        return false;

    std::string json;
    json.reserve(kBufferSize);
    // A short read is normal and only 0 ends the loop. With 16,384 reads of at most 16,383 bytes
    // the text is limited to 268,419,072 bytes, whatever the stream delivers.
    for (size_t reads = 0; reads < kBufferSize; ++reads) {
        const size_t got = stream.Read(buffer.data(), kBufferSize - 1);
        if (got == 0)
            break;
        json.append(buffer.data(), got);
    }
    (void)ReadFromJson(json);
    return true;
}

bool CShapeList::ReadFromJson(const std::string& json)
{
    namespace J = QorSoftware::Json::OldAPI;
    // Parsing the text and reading "count" happen outside the try block, so their exceptions reach
    // the caller. Inside it, out_of_range and runtime_error stop the loop quietly.
    const CShNode root = QorSoftware::Json::Parse(json);
    const int32_t count = J::GetInt(root, "count", ".");
    try {
        for (int32_t i = 0; i < count; ++i) {
            const CShNode element = J::GetNode(root, i, false);
            // The first member name is the type and further members of the element are ignored. An
            // element without members is skipped.
            const std::vector<std::string> names = J::GetKids(element);
            if (names.empty())
                continue;
            // The object is appended only when it is complete, so an exception halfway through a
            // reader leaves no partial object in the list. Existing entries are not cleared: the
            // read ones follow them.
            std::unique_ptr<MyObject> object = JsonForm::Parse(names[0], J::GetNode(element, names[0], "."));
            if (object)
                push_back(std::move(object));
        }
    } catch (const std::out_of_range&) {
    } catch (const std::runtime_error&) {
    }
    // True is returned even when a damaged element ended the loop early. A caller that must know
    // whether everything arrived has to compare the number of objects itself, bearing in mind that
    // skipped elements lower it too.
    return true;
}

} // namespace ShapeListObjects
