/*
 * Holds a piece of applique fabric, with its outline, holes and picture or colour data, and puts
 * it out as one applique stitch instead of a run of needle points. CreateStitches leads through
 * CreateAppliqueStitch and CreateAppliqueFromData to SetupAppliqueClippingCurves, which scales the
 * contours and has PieceShape grow them by the margin. The two Convert functions carry the data,
 * without the contours, between the drawing and an AppliqueData record. The editing methods find
 * an outline, hole or tile point by a text path and mark the object dirty when something changed.
 * Several of the plain data setters do not, so their callers decide about the dirty flag.
 */
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"

#include "CanFileManager/AppliqueTilePoint.h"
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/PointEditing.h"
#include "Maths/Rounding.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <utility>

namespace ShapeListObjects {

using QorSoftware::optional;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::CEmbStitch;

namespace {

// A list of (left, right) pairs with a default for each direction; the first match wins.
template <class L, class R>
class PairConverter {
public:
    PairConverter(std::initializer_list<std::pair<L, R>> pairs, L toLeftDefault, R toRightDefault)
        : m_pairs(pairs), m_left(toLeftDefault), m_right(toRightDefault)
    {
    }
    // Searches the list from the front; a value that is not listed gives the default instead of an
    // error.
    R ToRight(L l) const
    {
        for (const auto& [a, b] : m_pairs)
            if (a == l)
                return b;
        return m_right;
    }
    L ToLeft(R r) const
    {
        for (const auto& [a, b] : m_pairs)
            if (b == r)
                return a;
        return m_left;
    }

private:
    std::vector<std::pair<L, R>> m_pairs;
    L m_left;
    R m_right;
};

using QAT = QorSoftware::Qh4::AppliqueType;
using TT = AppliqueData::TextureType;
using IT = AppliqueData::ImageType;

// Values 0 to 3 keep their number in both directions, and another value becomes 3.
const PairConverter<AppliqueType, QAT> EnumConverter_AT(
    {{AppliqueType(0), QAT(0)}, {AppliqueType(1), QAT(1)}, {AppliqueType(2), QAT(2)}, {AppliqueType(3), QAT(3)}},
    AppliqueType(3), QAT(3));
// Values 0 to 7 keep their number, and another one becomes 0: a kind of 12 gives TT(0).
const PairConverter<TT, unsigned> EnumConverter_TT({{TT(0), 0u}, {TT(1), 1u}, {TT(2), 2u}, {TT(3), 3u}, {TT(4), 4u},
                                                    {TT(5), 5u}, {TT(6), 6u}, {TT(7), 7u}},
                                                   TT(0), 0u);
const PairConverter<IT, AppliqueImageType> EnumConverter_IT({{IT(1), AppliqueImageType(1)},
                                                             {IT(2), AppliqueImageType(2)},
                                                             {IT(0), AppliqueImageType(0)}},
                                                            IT(0), AppliqueImageType(0));

PointI ScaledF(PointI p, float sx, float sy)
{
    return {RoundHalfAwayFromZero(float(p.x) * sx), RoundHalfAwayFromZero(float(p.y) * sy)};
}

// The view points into the vector, so it must not be used after the vector is resized or
// destroyed.
PointTypeView Types(std::vector<ECurvePointType>& types) { return PointTypeView(types.data()); }

// The fabric piece the area subsystem cuts from the contours (grown by the margin);
// without that subsystem the contours themselves.
MyObjShapeWithHoles PieceShape(std::vector<MyObjPtsWithCorners>& contours, int margin,
                               ReduceControlPointsPrecision precision, bool& found)
{
    // Starts as true because the early returns below hand back the contours themselves as a valid
    // piece. It turns false only when BreakApart ran and delivered no applique drawing.
    found = true;
    MyObjShapeWithHoles own;
    // The first contour is the outline and the others are holes, so the caller must pass at least
    // one.
    own.SetOutline(contours.front());
    for (size_t i = 1; i < contours.size(); ++i)
        own.holes.push_back(contours[i]);
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!factory)
        return own;
    std::unique_ptr<MyObject> fill = factory->MakeFillStitch();
    if (!fill)
        return own;
    MyObjPtsWithCorners& outline = contours.front();
    fill->ModifyPointGroup("outline", outline.points.data(), Types(outline.types), int32_t(outline.points.size()),
                           EModifyPointGroupOperation::Add);
    // A fill that cannot take holes goes on with the outline alone.
    if (auto* withHoles = dynamic_cast<MyObjectWithHoles*>(fill.get()))
        for (size_t i = 1; i < contours.size(); ++i)
            withHoles->AddHole(contours[i].points.data(), Types(contours[i].types), int32_t(contours[i].points.size()),
                               MyObjectWithHoles::VerifyLevel::BoundingRectangle);
    // The area takes over the fill, so the fill pointer is empty from here on.
    std::unique_ptr<MyObject> area = factory->MakeArea(std::move(fill), true, nullptr, false, false);
    auto* settings = dynamic_cast<IAreaAppliqueSettingsView*>(area.get());
    const auto* breakApart = dynamic_cast<const IAreaBreakApartView*>(area.get());
    if (!settings || !breakApart)
        return own;
    // Method and margin must be set before BreakApart, which works from the area's settings.
    settings->SetAppliqueMethod(1);
    settings->SetAppliquePieceMargin(int16_t(margin));
    // The first part that is an applique drawing wins. Its shape is returned as a copy, because
    // the parts and the area do not outlive this function.
    for (const auto& part : breakApart->BreakApart(QorSoftware::Qh4::MakeSoldierBlue(), false, false, int(precision)))
        if (const auto* drawing = dynamic_cast<const SAppliqueDrawing*>(part.get()))
            return *drawing->Shape();
    found = false;
    return own;
}

} // namespace

// Builds the record's clipping curves in three steps: closed and scaled contours, the fabric piece
// made from them, and the piece as program curves with corner flags. A record without shapes comes
// back when there are no contours, no piece was found, or the piece is too large to draw.
AppliqueData SetupAppliqueClippingCurves(const MyObjShapeWithHoles& shape, float sx, float sy,
                                         optional<int> pieceMargin, ReduceControlPointsPrecision precision)
{
    std::vector<MyObjPtsWithCorners> contours;
    for (const MyObjPtsWithCorners* c : shape.OutlineAndHoles()) {
        MyObjPtsWithCorners copy = *c;
        // Makes the two lists equally long: missing types become corners and surplus ones are
        // dropped.
        copy.types.resize(copy.points.size(), ECurvePointType::CornerPoint);
        // An open contour is closed by repeating its first point, so A, B, C becomes A, B, C, A.
        // The size test comes first because front() and back() need a point to look at.
        if (copy.points.size() >= 2 && copy.points.front() != copy.points.back() && int32_t(copy.types.front()) < 2) {
            copy.points.push_back(copy.points.front());
            copy.types.push_back(ECurvePointType::CornerPoint);
        }
        // Scaling happens before PieceShape, so the margin is applied to the scaled contours and
        // is not itself multiplied by sx and sy.
        for (auto& p : copy.points)
            p = ScaledF(p, sx, sy);
        contours.push_back(std::move(copy));
    }
    AppliqueData record;
    if (contours.empty())
        return record;
    bool found = false;
    const MyObjShapeWithHoles piece = PieceShape(contours, pieceMargin ? *pieceMargin : 0, precision, found);
    if (!found)
        return record;
    // The curves are collected first and converted in a second loop, so that the size check can
    // cover the whole piece before the first AsQorCurve call.
    std::vector<std::unique_ptr<CCurveRep>> reps;
    uint64_t pixels = 0;
    for (const MyObjPtsWithCorners* c : piece.OutlineAndHoles()) {
        if (c->points.empty())
            continue;
        std::vector<ECurvePointType> types = c->types;
        types.resize(c->points.size(), ECurvePointType::CornerPoint);
        reps.push_back(std::make_unique<CCurveRep>(c->points.data(), PointTypeView(types.data()), c->points.size(),
                                                   true));
        // A Bezier contour is drawn to become a program curve.
        pixels += reps.back()->PixelLineBound();
        // The bound is added up over the contours, not tested for each alone, so many medium-sized
        // holes can also reach the limit. The record then has no shapes.
        if (pixels > kMaxFabricPiecePixels)
            return record;
    }
    for (const auto& rep : reps) {
        const auto& [points, flags] = rep->AsQorCurve();
        std::vector<AppliqueData::Point_Corner> out;
        out.reserve(points.size());
        // A point without a flag counts as no corner.
        for (size_t i = 0; i < points.size(); ++i)
            out.push_back({{float(points[i].x), float(points[i].y)}, i < flags.size() && flags[i] != 0});
        record.shapes.push_back(std::move(out));
    }
    // Runs once every contour is in the record, because the directions are corrected for the
    // record as a whole.
    QorSoftware::Qh4::CorrectAppliqueCurveDirections(record, {});
    return record;
}

std::unique_ptr<CEmbStitch> CreateAppliqueFromData(const AppliqueVodData& source, const MyObjShapeWithHoles& shape,
                                                   float sx, float sy, optional<int> pieceMargin,
                                                   ReduceControlPointsPrecision precision)
{
    // The work is done on a copy, since the source is constant and belongs to the caller.
    AppliqueVodData data = source;
    const PointI tile = ScaledF(data.tilePoint, sx, sy);
    AppliqueData record = SetupAppliqueClippingCurves(shape, sx, sy, pieceMargin, precision);
    // These are the values for a type that sets nothing else. The cut-out case keeps NoImage from
    // here, and the quick case replaces the rendering size.
    record.imageType = IT::NoImage;
    record.thickness = 0;
    record.renderingSize = data.tileRenderSize;
    record.position = {float(tile.x), float(tile.y)};
    // Only the image types 1 and 2 are passed on; another value counts as no image.
    const auto pictureType = [&] {
        return data.imageType == AppliqueImageType(1) || data.imageType == AppliqueImageType(2) ? IT(data.imageType)
                                                                                               : IT::NoImage;
    };
    switch (data.appliqueType) {
    case AppliqueType::FabricApplique:
        record.type = QAT::FabricApplique;
        record.imageType = pictureType();
        // The record holds tenths: 45 becomes 450, and -90 becomes 64636, which is 65536 minus
        // 900.
        record.rotation = uint16_t(uint32_t(data.fabricRotation) * 10u); // wraps to 16 bits
        record.imageData = data.pictureBytes;
        record.fabricUUID = data.fabricUUID;
        break;
    case AppliqueType::PictureApplique:
        record.type = QAT::PictureApplique;
        record.imageType = pictureType();
        record.rotation = 0;
        record.imageData = data.pictureBytes;
        record.fabricUUID = data.fabricUUID;
        break;
    case AppliqueType::CutOutApplique:
        record.type = QAT::CutOutApplique;
        record.rotation = 0;
        record.imageData = nullptr;
        record.fabricUUID.clear();
        break;
    case AppliqueType::QuickApplique: {
        record.type = QAT::QuickApplique;
        record.imageType = IT::Png;
        record.rotation = 0;
        record.imageData = data.colourTile.GetImageBytes();
        record.fabricUUID.clear();
        // Red sits in the lowest byte: 0x102030 gives red 0x30, green 0x20 and blue 0x10. The
        // second Convert function packs the bytes back in the same order.
        const uint32_t c = data.colourTile.colour;
        record.quickAppliqueColor = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
        record.quickAppliqueTexture = data.colourTile.fabricKind <= 7 ? TT(data.colourTile.fabricKind) : TT::Woven;
        record.renderingSize = {512.0f, 512.0f};
        break;
    }
    // An unknown type gives no stitch, so CreateAppliqueStitch returns an empty optional and
    // CreateStitches adds nothing.
    default:
        return nullptr;
    }
    // The stitch itself sits at the origin; the scaled tile point is in the record's position.
    auto stitch = std::make_unique<CEmbStitch>(PointI{0, 0}, QorSoftware::Qh4::EmbStitchType::Applique, true, true);
    stitch->stitchData = std::make_unique<AppliqueData>(std::move(record));
    return stitch;
}

// Fills the record from the drawing but leaves its shapes, position and thickness as the caller
// had them. The image data is also kept when the drawing has no bytes to give.
void Convert(const SAppliqueDrawing& drawing, AppliqueData& record)
{
    const AppliqueVodData& d = drawing.GetAppliqueVodData();
    record.type = EnumConverter_AT.ToRight(d.appliqueType);
    record.imageType = EnumConverter_IT.ToLeft(d.imageType);
    const uint32_t c = d.colourTile.colour;
    record.quickAppliqueColor = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    record.quickAppliqueTexture = EnumConverter_TT.ToLeft(d.colourTile.fabricKind);
    record.rotation = uint16_t(uint16_t(d.fabricRotation) * 10);
    record.fabricUUID = d.fabricUUID;
    record.renderingSize = d.tileRenderSize;
    if (SharedBytes bytes = drawing.GetAplqSharedImageBytes())
        record.imageData = std::move(bytes);
}

// Starts from the drawing's present data, so fields the record does not carry, or that are not
// taken over here, such as the tile point, keep their values.
void Convert(const AppliqueData& record, SAppliqueDrawing& drawing)
{
    AppliqueVodData d = drawing.GetAppliqueVodData();
    d.appliqueType = EnumConverter_AT.ToLeft(record.type);
    d.imageType = EnumConverter_IT.ToRight(record.imageType);
    d.colourTile.colour = uint32_t(record.quickAppliqueColor.red) | uint32_t(record.quickAppliqueColor.green) << 8 |
                          uint32_t(record.quickAppliqueColor.blue) << 16;
    d.colourTile.fabricKind = EnumConverter_TT.ToRight(record.quickAppliqueTexture);
    // Set together with the colour and the fabric kind, as in the two setters for the quick type.
    d.colourTile.generate = true;
    // Turns tenths back into whole units and drops the rest: 450 and 455 both give 45.
    d.fabricRotation = int32_t(uint16_t(record.rotation) / 10);
    d.tileRenderSize = record.renderingSize;
    // Remembered here and restored at the end, so the conversion leaves the dirty flag as it found
    // it, whatever the setters do.
    const bool dirty = drawing.IsDirty();
    drawing.SetAppliqueVodDataFromStruct(d);
    // The UUID must be set before the image, because a changed UUID clears the picture bytes. In
    // the other order the record's new image would be lost.
    drawing.SetAplqFabricUUID(record.fabricUUID);
    if (record.imageData)
        drawing.SetAplqSharedImageBytes(record.imageData);
    drawing.SetDirty(dirty);
}

// The base class gets a pointer to this object's own m_shape, which is therefore the record that
// the shared point functions work on.
SAppliqueDrawing::SAppliqueDrawing() : m_aplq(std::make_unique<AppliqueVodData>()) { SetShapeRecord(&m_shape); }

SAppliqueDrawing::~SAppliqueDrawing() = default;

// Copies the contents of the applique data, not the pointer, so each drawing keeps its own record.
// The base class part is not assigned, which leaves the shape record registered in the constructor
// pointing at this object's m_shape.
SAppliqueDrawing& SAppliqueDrawing::operator=(const SAppliqueDrawing& other)
{
    if (this == &other)
        return *this;
    m_shape = other.m_shape;
    *m_aplq = *other.m_aplq;
    pieceMargin = other.pieceMargin;
    matchPlacementLine = other.matchPlacementLine;
    return *this;
}

optional<CEmbStitch> SAppliqueDrawing::CreateAppliqueStitch(float sx, float sy,
                                                            ReduceControlPointsPrecision precision) const
{
    optional<CEmbStitch> result;
    if (auto stitch = CreateAppliqueFromData(*m_aplq, m_shape, sx, sy, pieceMargin, precision))
        result = *stitch;
    return result;
}

void SAppliqueDrawing::SetTileBitmapPoint(PointI p)
{
    m_aplq->tilePoint = p;
    SetDirty(true);
}

// Does not mark the drawing dirty, unlike SetTileBitmapPoint; that is left to the caller.
void SAppliqueDrawing::SetAplqRGBForQuickType(unsigned rgb)
{
    m_aplq->colourTile.colour = rgb;
    m_aplq->colourTile.generate = true;
}

void SAppliqueDrawing::SetAplqFabricForQuickType(unsigned kind)
{
    m_aplq->colourTile.fabricKind = kind;
    m_aplq->colourTile.generate = true;
}

void SAppliqueDrawing::SetAplqFabricUUID(const std::string& uuid)
{
    // The same UUID keeps the loaded picture. A new one drops it below, because those bytes
    // belonged to the former fabric.
    if (uuid == m_aplq->fabricUUID)
        return;
    m_aplq->fabricUUID = uuid;
    m_aplq->pictureBytes = nullptr;
}

SharedBytes SAppliqueDrawing::GetAplqSharedImageBytes() const { return m_aplq->SharedImageBytes(); }

void SAppliqueDrawing::SetAppliqueVodDataFromStruct(const AppliqueVodData& data) { *m_aplq = data; }

// Null points give an empty outline whatever the count, and null types make every point a corner.
void SAppliqueDrawing::SetOutlinePointsCorners(const PointI* points, const int32_t* types, uint32_t count)
{
    MyObjPtsWithCorners store;
    for (uint32_t i = 0; points && i < count; ++i) {
        store.points.push_back(points[i]);
        store.types.push_back(types ? ECurvePointType(types[i]) : ECurvePointType::CornerPoint);
    }
    m_shape.SetOutline(store);
}

void SAppliqueDrawing::SetAppliqueOriginFromOutline()
{
    // Without a suggestion both the tile point and the dirty flag stay as they are.
    if (auto p = SuggestAppliqueOriginFromObjectOutline(*this)) {
        m_aplq->tilePoint = *p;
        SetDirty(true);
    }
}

bool SAppliqueDrawing::ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types,
                                        int32_t count, EModifyPointGroupOperation operation)
{
    const PointTypeView t = types.curveTypes ? PointTypeView(types.curveTypes) : types;
    EPointHelperResult r = ModifyPointGroup_NoSub(path.str(), "outline", &m_shape, points, t, count, operation,
                                                  EIsQorBezierCurveAllowed::Yes);
    // Only NotMine passes the path on to the holes. A path that the outline accepted but could not
    // carry out ends as a failure.
    if (r == EPointHelperResult::NotMine)
        r = ModifyPointGroup_Hole(path.str(), "hole", &m_shape, points, t, count, operation,
                                  EIsQorBezierCurveAllowed::Yes);
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

namespace {
// "hole." then dots, then the hole number; empty without digits.
optional<uint32_t> HoleNumber(const std::string& path, size_t* restStart)
{
    // Skips the five characters of "hole.", so the caller must have checked that prefix. For
    // "hole.12.3" the number is 12 and restStart becomes 7, the position of ".3".
    size_t i = 5;
    while (i < path.size() && path[i] == '.')
        ++i;
    const size_t digits = i;
    uint64_t n = 0;
    // Stops as soon as the number leaves the 32-bit range, so a long row of digits cannot overflow
    // n. "hole.4294967296" therefore gives an empty result.
    while (i < path.size() && path[i] >= '0' && path[i] <= '9' && n <= 0xFFFFFFFFu)
        n = n * 10 + uint64_t(path[i++] - '0');
    if (restStart)
        *restStart = i;
    if (i == digits || n > 0xFFFFFFFFu)
        return {};
    return uint32_t(n);
}
} // namespace

// Only holes can be removed this way; an outline path returns false. The number is checked against
// the list before RemoveHole gets it.
bool SAppliqueDrawing::DeletePointGroup(const StrPointIx& path)
{
    const std::string& p = path.str();
    if (p.rfind("hole.", 0) != 0)
        return false;
    const auto n = HoleNumber(p, nullptr);
    if (!n || *n >= m_shape.holes.size() || !m_shape.RemoveHole(*n))
        return false;
    SetDirty(true);
    return true;
}

bool SAppliqueDrawing::DeletePoint(const StrPointIx& path)
{
    // Holes are tried first, and the outline is tried only if the path was not a hole's. The two
    // have different minimum point counts.
    EPointHelperResult r = DeletePoint_Hole(path.str(), "hole.", &m_shape, PtsRequiredOnLine{3, 9}, true);
    if (r == EPointHelperResult::NotMine)
        r = DeletePoint_Outline(path.str(), "outline.", &m_shape, PtsRequiredOnLine{2, 6}, false);
    if (r != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

bool SAppliqueDrawing::InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                                   EInsertPointMode mode, bool closed)
{
    const std::string& p = path.str();
    if (p.rfind("hole.", 0) == 0) {
        size_t rest = 0;
        const auto n = HoleNumber(p, &rest);
        // A missing or too large hole number gives a null pointer, which InsertPoint_Impl receives
        // in place of a hole.
        MyObjPtsWithCorners* hole = n && *n < m_shape.holes.size() ? &m_shape.holes[*n] : nullptr;
        // The helper gets only the rest of the path: for "hole.2.5" it works on hole 2 with ".5".
        const EInsertPointResult r = InsertPoint_Impl(p.substr(rest), hole, point, type, mode, closed);
        if (r == EInsertPointResult::Inserted)
            SetDirty(true);
        return r == EInsertPointResult::Inserted;
    }
    if (InsertPoint_Outline(p, "outline.", &m_shape, point, type, mode, closed) != EPointHelperResult::Done)
        return false;
    SetDirty(true);
    return true;
}

// Offers the path to the shared outline and hole code first, which may also be given a null point.
// The tile point and its rotation handle need a real point and come after the null check.
void SAppliqueDrawing::SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                                const EnumPointParameters& parameters)
{
    if (SetPointAreaTypeCommon(path, point, type, false, ECornerizeLastPoints::No))
        SetDirty(true);
    if (!point)
        return;
    AppliqueVodData& d = *m_aplq;
    if (path.str() == "appliqueTilePoint.0") {
        d.tilePoint = *point;
        SetDirty(true);
    } else if (path.str() == "appliqueTilePoint.1") {
        // A copy, because ApplyPointUpdateLogic receives d.tilePoint to write to. Passing t as
        // both the old and the new tile point says that only the handle was moved.
        const PointI t = d.tilePoint;
        // The handle is not stored. Its old position is worked out from the tile point, the
        // rotation and the same handle distance that EnumPointData uses, so the two calculations
        // must stay alike.
        const PointI h = CalculateVirtualRotationPoint(t, d.fabricRotation, parameters.handleDistance[3]);
        ApplyPointUpdateLogic(t, h, t, *point, true, d.tilePoint, d.fabricRotation);
        SetDirty(true);
    }
}

void SAppliqueDrawing::EnumPointData(const EnumCallback& callback, const char* group,
                                     const EnumPointParameters& parameters)
{
    // A null or empty group means all groups. A named group other than the tile point ends after
    // the shared call below.
    const char* path = group && *group ? group : nullptr;
    EnumPointDataAreaTypeCommon(callback, path, parameters, CurveClosing::Closed, ECornerizeLastPoints::No, false);
    if (path && std::string(path).rfind("appliqueTilePoint", 0) != 0)
        return;
    AppliqueVodData& d = *m_aplq;
    const PointI t = d.tilePoint;
    const PointI h = CalculateVirtualRotationPoint(t, d.fabricRotation, parameters.handleDistance[3]);
    // The callback may change this array in place, while t and h keep the old positions. When it
    // returns true, old and new are passed on together to update the tile point and the rotation.
    PointI points[2] = {t, h};
    EnumData data;
    data.points = points;
    data.count = 2;
    data.type = EnumData::Type::SeparatePoints;
    data.flags = d.appliqueType != AppliqueType::FabricApplique ? 4u : 0u;
    if (callback("appliqueTilePoint", data, this)) {
        ApplyPointUpdateLogic(t, h, points[0], points[1], true, d.tilePoint, d.fabricRotation);
        SetDirty(true);
    }
}

std::vector<ExposedPointGroup> SAppliqueDrawing::ExposedPoints() const
{
    return {{7, "outline"}, {8, "hole"}, {0, "appliqueTilePoint"}};
}

std::unique_ptr<MyObject> SAppliqueDrawing::Create() const { return std::make_unique<SAppliqueDrawing>(); }

// Another drawing gives just its applique data, while an area also gives the piece margin and the
// placement line setting. The shape is not copied in either case, and other objects change
// nothing.
void SAppliqueDrawing::CopyProperties(const MyObject* other)
{
    if (!other)
        return;
    if (const auto* drawing = dynamic_cast<const SAppliqueDrawing*>(other)) {
        m_aplq->CopyProperties(*drawing->m_aplq);
        return;
    }
    if (other->ObjectName() != ObjectTypes::Area)
        return;
    if (const auto* area = dynamic_cast<const IAreaAppliqueSettingsView*>(other)) {
        pieceMargin = int(area->GetAppliquePieceMargin());
        matchPlacementLine = area->GetMatchPlacementLine();
        if (const AppliqueVodData* data = area->GetAppliqueVodData())
            m_aplq->CopyProperties(*data);
    }
}

// Relies on operator= for the contents, so a new member must be added there to be cloned.
std::unique_ptr<MyObject> SAppliqueDrawing::Clone() const
{
    auto c = std::make_unique<SAppliqueDrawing>();
    *c = *this;
    return c;
}

optional<unsigned> SAppliqueDrawing::AdjustedWriteSchema(SchemaTriple schema) const
{
    if (schema.version == SchemaWriteVersion::Version2)
        return 2u;
    return {};
}

// Writing puts out the full layout: applique data, margin flag, margin if set, placement line,
// shape. Reading leaves out what older schemas lack: the margin comes with schema 1 and the
// placement line with schema 2, while schema 3 has the same fields here as 2.
void SAppliqueDrawing::Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        WriteAppliqueData(ar, *m_aplq);
        // The flag tells a missing margin from a margin of 0: no margin writes just 0, and a
        // margin of 15 writes 1 and then 15 as 16 bits.
        ar.WriteT(uint8_t(pieceMargin ? 1 : 0));
        if (pieceMargin)
            ar.WriteT(int16_t(*pieceMargin));
        ar.Wbool(matchPlacementLine);
        m_shape.Serialize(ar);
        return;
    }
    const unsigned s = schema.readSchema;
    if (s > 3)
        throw QorSoftware::CBaseArchiver::BadSchema{};
    // Cleared before reading, because a schema 0 stream or a flag of 0 assigns nothing and an
    // earlier margin would otherwise stay.
    pieceMargin.reset();
    if (s < 2)
        matchPlacementLine = false;
    ReadAppliqueData(ar, *m_aplq);
    if (s >= 1) {
        uint8_t flag = 0;
        ar.ReadT(flag, true);
        if (flag != 0) {
            int16_t margin = 0;
            ar.ReadT(margin, true);
            pieceMargin = int(margin);
        }
    }
    if (s >= 2) {
        uint8_t match = 0;
        ar.ReadT(match, true);
        matchPlacementLine = match != 0;
    }
    m_shape.Serialize(ar);
    SetDirty(true);
}

void SAppliqueDrawing::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SAppliqueDrawing");
    WriteKeyValueAplq(writer, *m_aplq);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SAppliqueDrawing::CreateStitches(ICreateStitchesContext& context) const
{
    SetDirty(false);
    GetStitchBuffer()->Clear();
    // Push and pop must stay paired around the Add, so that the stitch is added while this drawing
    // is the current object. The pop also runs when no stitch was made.
    context.PushCurrentObject(this);
    if (auto stitch = CreateAppliqueStitch(float(context.GetSx()), float(context.GetSy()),
                                           ReduceControlPointsPrecision::Precision1))
        context.Add(*stitch);
    context.PopCurrentObject();
}

} // namespace ShapeListObjects
