// Conversion of a closed-shape fill into a fill of another type on the same shape,
// and the registration of the fills converted into.
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/ConvertPointsTo.h"
#include "CanFileManager/DecorativeFillsCommon.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Maths/PolygonMeasures.h"

namespace ShapeListObjects {

namespace {

// Start, end (taken wherever they lie on the outline) and holes from the shape.
void TakeShapeExtras(MyObjectWithHoles& object, const MyObjShapeWithHoles* shape)
{
    // Without a shape the object keeps the start, end and holes it was built with.
    if (!shape)
        return;
    object.SetStartIndex(shape->startIndex, ESetIndexFailure::Accept);
    object.SetEndIndex(shape->endIndex, ESetIndexFailure::Accept);
    object.CopyHoleData(shape);
}

// Hands the outline to the factory as parallel arrays of points and type numbers, then has the new
// area lay out its direction lines. The result is null when there is no factory or the factory
// makes nothing; a missing shape is passed on as zero points.
std::unique_ptr<MyObject> MakeSatinArea(const MyObjShapeWithHoles* shape, const MyObject* source)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!factory)
        return nullptr;
    // A Bézier outline becomes a program curve first, on a clone of the source.
    std::unique_ptr<MyObjShapeWithHoles> converted;
    const MyObjPtsWithCorners* outline = shape ? shape->outline.get() : nullptr;
    if (outline && !outline->points.empty() && !outline->types.empty()) {
        // Only the type of the first point decides: 2 to 5 ask for the conversion, and without a
        // source there is no object to run it on.
        const int32_t first = int32_t(outline->types.front());
        if (first >= 2 && first <= 5 && source) {
            // The shape is copied out of the clone because the clone is destroyed at the end of
            // this block.
            auto clone = source->Clone();
            auto* withHoles = dynamic_cast<MyObjectWithHoles*>(clone.get());
            if (withHoles && VBC_ConvertLinesToQorCurve(*clone) && withHoles->Shape())
                converted = std::make_unique<MyObjShapeWithHoles>(*withHoles->Shape());
        }
    }
    // If the conversion was not needed or failed, converted is still empty and the outline goes to
    // the factory as it stands.
    const MyObjShapeWithHoles* use = converted ? converted.get() : shape;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    if (use && use->outline) {
        points = use->outline->points;
        types = Private::IntTypes(use->outline->types);
    }
    auto satin = factory->MakeSatinArea(points.data(), types.data(), int32_t(points.size()), 4, 0, 0);
    if (!satin)
        return nullptr;
    // The automatic lines answer false when they could not be laid out.
    if (auto* lines = dynamic_cast<ISatinAreaDirectionLines*>(satin.get()))
        if (!lines->GenerateDirectionLines())
            lines->GenerateArbitraryDirectionLine();
    // Start and end are indexes into an outline, so they must come from the same shape as the
    // points handed over above.
    if (auto* withHoles = dynamic_cast<MyObjectWithHoles*>(satin.get()))
        TakeShapeExtras(*withHoles, use);
    return satin;
}

// Works on a clone of the whole source rather than on its outline, and gives up ownership of that
// clone to the factory. The caller's source stays unchanged.
std::unique_ptr<MyObject> MakeArea(bool allowArea, const MyObject* source)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    if (!allowArea || !source || !factory)
        return nullptr;
    auto fill = source->Clone();
    if (!fill)
        return nullptr;
    return factory->MakeArea(std::move(fill), true, std::make_unique<SRunningStitch>(), false, false);
}

} // namespace

// Null means that nothing was converted: the source already has the target type, the target is not
// in the switch, or the satin area or area could not be made. A null source skips the comparison
// and rules out only the area; the other types need just the outline.
std::unique_ptr<MyObject> ConvertBetweenFillTypes(unsigned target, const MyObjShapeWithHoles* shape, bool allowArea,
                                                  const MyObject* source)
{
    if (source && target == unsigned(source->ObjectName()))
        return nullptr;
    // A missing outline becomes null arrays with a count of zero, so the fill is still made, but
    // without points.
    const MyObjPtsWithCorners* outline = shape ? shape->outline.get() : nullptr;
    const PointI* pts = outline ? outline->points.data() : nullptr;
    const ECurvePointType* types = outline ? outline->types.data() : nullptr;
    const int32_t n = outline ? int32_t(outline->points.size()) : 0;
    std::unique_ptr<MyObjectWithHoles> made;
    switch (ObjectTypes(target)) {
    case ObjectTypes::SatinArea: return MakeSatinArea(shape, source);
    case ObjectTypes::Area: return MakeArea(allowArea, source);
    case ObjectTypes::FillStitch: {
        auto f = std::make_unique<SFillStitch>();
        f->SetFillPoints(pts, types, n);
        if (n > 0) {
            const auto r = QorSoftware::Maths::GetBoundingRectangle(pts, n);
            // The middle of the bounding box, summed in 64 bits because two large coordinates can
            // overflow 32. For left 10 and right 25 the result is 17.
            f->tileBitmapPoint = {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
        }
        made = std::move(f);
        break;
    }
    case ObjectTypes::MotifFill: made = std::make_unique<SMotifFill>(pts, types, n, 10); break;
    case ObjectTypes::SpecialityFill:
    case ObjectTypes::SpecialityFill0:
    case ObjectTypes::SpecialityFill1:
    case ObjectTypes::SpecialityFill2:
    case ObjectTypes::SpecialityFill3:
    case ObjectTypes::SpecialityFill4: {
        auto f = std::make_unique<SSpecialityFill>(pts, types, n, 20);
        // The plain type keeps the subtype set by its constructor. The others derive it from the
        // type number, so 23 would give 2; renumbering these types would change the subtypes.
        if (target != unsigned(ObjectTypes::SpecialityFill))
            f->subType = int32_t(target) - 21;
        made = std::move(f);
        break;
    }
    case ObjectTypes::CrosshatchFill: made = std::make_unique<SCrosshatchFill>(pts, types, n); break;
    case ObjectTypes::VadadAderFill: made = std::make_unique<SVadadAderFill>(pts, types, n); break;
    case ObjectTypes::EchoFill: made = std::make_unique<SEchoFill>(pts, types, n); break;
    case ObjectTypes::CurvedCrosshatchFill: made = std::make_unique<SCurvedCrosshatchFill>(pts, types, n); break;
    default: return nullptr;
    }
    // Each case that reaches this point has set made. Satin area and area returned earlier: the
    // first has taken its extras already, the second carries a clone of the source.
    TakeShapeExtras(*made, shape);
    return made;
}

} // namespace ShapeListObjects
