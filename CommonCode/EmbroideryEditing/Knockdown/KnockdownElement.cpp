/*
 * Builds the knockdown as a single element whose recreation record holds a saved shape list, and
 * puts it into the design list. CreateAndInsertKnockdown counts the designs and asks
 * CreateKnockdownVodElement for the element, touching the list only once there is one. That
 * function either computes the outlines once or, for a shape with no designs, repeats outlines,
 * element and measurement against a target hoop that shrinks after each misfit.
 * CreateVodObjectForKnockDown turns each set of outlines into the saved record, and
 * KnockdownSizeCorrection carries the reductions from pass to pass.
 */
#include "EmbroideryEditing/Knockdown/KnockdownElement.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "CanFileManager/ShapeListIO.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Fundamentals/ArchiverStream.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"

#include <algorithm>
#include <exception>

namespace QorSoftware::EmbroideryEditing::Knockdown {

using CommonTypes::PointI;
using CommonTypes::RectI;
using ShapeListObjects::MyObject;
using ShapeListObjects::MyObjectWithHoles;

namespace {

// The hoop a VOD record names when the knockdown has none.
constexpr uint32_t kNoHoopSize = 2000;

ShapeListObjects::HoopInfo HoopRecord(const optional<Hoops::HoopRef>& hoop)
{
    // Without a hoop the record still needs a size, so the enter-size id goes out with kNoHoopSize
    // both ways.
    if (!hoop)
        return ShapeListObjects::HoopInfo{ShapeListObjects::kEnterSizeHoop, 0, kNoHoopSize, kNoHoopSize, ""};
    const bool natural = hoop->orientation == Hoops::HoopOrientation::Natural;
    ShapeListObjects::HoopInfo info{hoop->id, uint8_t(natural ? 1 : 0), hoop->width, hoop->height, ""};
    // A natural orientation is stored as flag 1 with the sides exchanged: a hoop of width 1000 and
    // height 1500 is recorded as 1500 by 1000.
    if (natural)
        std::swap(info.width, info.height);
    return info;
}

// Gives a clone of the first template entry that can carry holes, so the template's own object is
// not the one filled with points. Entries that are null or of another kind, such as the colour
// change, are passed over.
std::shared_ptr<MyObject> FillPrototype(const ShapeListObjects::CShapeList& templateList)
{
    for (const auto& entry : templateList.entries()) {
        if (!entry || !dynamic_cast<const MyObjectWithHoles*>(entry->object.get()))
            continue;
        std::shared_ptr<MyObject> clone(entry->object->Clone());
        if (dynamic_cast<MyObjectWithHoles*>(clone.get()))
            return clone;
        // Only the first suitable entry is tried; if its clone cannot carry holes, the crosshatch
        // fill is used.
        break;
    }
    return std::make_shared<ShapeListObjects::SCrosshatchFill>();
}

} // namespace

// The correction applies only to a shape with no designs. In the other cases hoopSize stays empty,
// so GetHoopForPass gives nothing and Fits is false. Sizes are capped at INT32_MAX because they
// are unsigned in the hoop and would turn negative in the signed pair.
KnockdownSizeCorrection::KnockdownSizeCorrection(uint64_t selectedDesigns, bool shapeWay,
                                                 const optional<Hoops::HoopRef>& hoop)
    : enabled(selectedDesigns == 0 && shapeWay)
{
    if (hoop) {
        hoopDatabase = hoop->database;
        if (enabled)
            hoopSize = std::make_pair(int32_t(std::min<uint32_t>(hoop->width, INT32_MAX)),
                                      int32_t(std::min<uint32_t>(hoop->height, INT32_MAX)));
    }
}

optional<Hoops::HoopRef> KnockdownSizeCorrection::GetHoopForPass(int pass) const
{
    // Pass 1 asks for the hoop as it is. Later passes add the extras, which are zero or negative:
    // 1000 with extraWidth -14 gives 986. The sum is made in 64 bits, so it cannot wrap before the
    // test for a hoop that has shrunk to nothing.
    if (!hoopSize)
        return {};
    int64_t w = hoopSize->first, h = hoopSize->second;
    if (pass > 1) {
        w += extraWidth;
        h += extraHeight;
    }
    if (w <= 0 || h <= 0)
        return {};
    return Hoops::HoopRef::MakeEnterSizeHoop(uint32_t(w), uint32_t(h), "", hoopDatabase);
}

// Compares with the full hoop, not the reduced one of the pass, taking the hoop as centred on the
// origin. Halves are rounded up and touching the edge counts as inside: a width of 1001 allows
// -501 to 501.
bool KnockdownSizeCorrection::Fits(const RectI& r) const
{
    if (!hoopSize)
        return false;
    const int32_t hw = (hoopSize->first + 1) / 2, hh = (hoopSize->second + 1) / 2;
    return -hw <= r.left && r.right <= hw && -hh <= r.top && r.bottom <= hh;
}

// Reductions add up over the passes. With a hoop 1000 wide and an element from -507 to 503, the
// overhangs are 7 and 3, so 14 is taken off the width. A side that already fits still loses
// kMinSizeCorrectionStep, so the next pass gets a different hoop.
void KnockdownSizeCorrection::ReduceFor(const RectI& r)
{
    if (!hoopSize)
        return;
    const int64_t hw = (hoopSize->first + 1) / 2, hh = (hoopSize->second + 1) / 2;
    const int64_t overX = std::max<int64_t>({0, -hw - int64_t(r.left), int64_t(r.right) - hw});
    const int64_t overY = std::max<int64_t>({0, -hh - int64_t(r.top), int64_t(r.bottom) - hh});
    // The upper clamp and the floor at INT32_MIN / 2 below keep the running totals within 32 bits
    // however far the element overhangs.
    const auto step = [](int64_t over) { return int32_t(std::clamp<int64_t>(2 * over, kMinSizeCorrectionStep, INT32_MAX / 2)); };
    extraWidth = int32_t(std::max<int64_t>(int64_t(extraWidth) - step(overX), INT32_MIN / 2));
    extraHeight = int32_t(std::max<int64_t>(int64_t(extraHeight) - step(overY), INT32_MIN / 2));
}

std::unique_ptr<IBaseElement> CreateVodObjectForKnockDown(const std::vector<ShapeInfo>& outlines,
                                                          const ShapeListObjects::CShapeList& templateList,
                                                          const optional<Hoops::HoopRef>& hoop,
                                                          const ElementFactory& factory)
{
    // The colour record below reads the first point of the first outline, so that point must
    // exist. An empty factory could not be called at the end.
    if (outlines.empty() || outlines.front().points.empty() || !factory)
        return nullptr;
    Qh4::CEmbThread thread;
    if (!templateList.GetLastColour(thread))
        thread = KnockdownProperties::Gold();
    const std::shared_ptr<MyObject> prototype = FillPrototype(templateList);

    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<MyObject>(
        std::make_shared<ShapeListObjects::SColourStitch>(outlines.front().points.front(), thread)));
    for (const ShapeInfo& outline : outlines) {
        if (outline.points.empty() || outline.contourSizes.empty())
            continue;
        // Each outline gets its own clone, as the points and holes are set on the object itself.
        std::shared_ptr<MyObject> object(prototype->Clone());
        auto* fill = dynamic_cast<MyObjectWithHoles*>(object.get());
        if (!fill)
            continue;
        size_t start = 0;
        bool first = true;
        for (int32_t size : outline.contourSizes) {
            // Contours lie one after another in the arrays, so a bad size makes every later start
            // unknown and ends the outline; contours taken so far remain. With sizes 4 and 3 but
            // only 6 points, the first contour is kept and the second dropped. The sign is tested
            // before the cast, which would make a negative size huge.
            if (size <= 0 || start + size_t(size) > outline.points.size() ||
                start + size_t(size) > outline.pointTypes.size())
                break;
            const PointI* points = outline.points.data() + start;
            const ShapeListObjects::PointTypeView types(outline.pointTypes.data() + start);
            // The first contour becomes the fill's boundary and the others its holes, so the outer
            // contour must come first in the outline.
            if (first)
                fill->SetFillPoints(points, types, size);
            else
                fill->AddHole(points, types, size, MyObjectWithHoles::VerifyLevel::BoundingRectangle);
            first = false;
            start += size_t(size);
        }
        // If no contour was accepted, the clone still has whatever points the prototype had and is
        // left out.
        if (!first)
            list.push_back(std::move(object));
    }

    ShapeListObjects::CShapeList copy;
    list.CloneTo(copy, ShapeListObjects::CShapeList::ECloneToMode::WithFlagsAndGroups);
    ShapeListObjects::ConvertToCompositeTypes(copy.entries().begin(), copy.entries().end());

    auto record = std::make_shared<Qh4::RecreationParams::CEmbVodSubDesignParam>();
    try {
        Archivers::MemoryStreamRW stream;
        ShapeListObjects::Save(copy, stream, HoopRecord(hoop), {}, nullptr, {}, {},
                               ShapeListObjects::SchemaWriteVersion::Current);
        stream.Flush();
        record->StitchAttributesData = std::make_shared<const std::vector<uint8_t>>(stream.GetBytes());
    } catch (const std::exception&) {
        // A failure while saving ends as a null element, before the factory has been called.
        return nullptr;
    }

    std::unique_ptr<IBaseElement> element = factory();
    // A null from the factory passes through the cast and is returned as null.
    if (auto* design = dynamic_cast<IDesignElement*>(element.get())) {
        if (!design->SetRecreationParameters(record))
            return nullptr;
    }
    return element;
}

std::unique_ptr<IBaseElement> CreateKnockdownVodElement(const CDesignElementList& list, uint64_t selectedDesigns,
                                                        const KnockdownProperties& settings,
                                                        const optional<Hoops::HoopRef>& hoop,
                                                        const ElementFactory& factory, ECreateKnockdownStatus* status)
{
    KnockdownSizeCorrection correction(selectedDesigns,
                                       settings.knockdownType == KnockdownProperties::KnockdownType::Shape, hoop);
    // Traced outlines and shapes around designs are computed once and are not measured against the
    // hoop.
    if (!correction.enabled) {
        const auto outlines = GetKnockdownShapes(settings, list, hoop, status);
        return CreateVodObjectForKnockDown(outlines, settings.GetShapeList(), hoop, factory);
    }
    ECreateKnockdownStatus local = Success;
    ECreateKnockdownStatus& out = status ? *status : local;
    if (!correction.hoopSize) {
        out = NoHoop;
        return nullptr;
    }
    for (int pass = 1; pass <= kSizeCorrectionPasses; ++pass) {
        const auto passHoop = correction.GetHoopForPass(pass);
        if (!passHoop)
            break;
        // The outlines are made for the reduced hoop, while the record names the real one.
        const auto outlines = GetKnockdownShapes(settings, list, passHoop, &out);
        auto element = CreateVodObjectForKnockDown(outlines, settings.GetShapeList(), hoop, factory);
        // No further pass is tried here, and the status remains the one the outline computation
        // wrote.
        if (!element)
            return nullptr;
        const RectI r = element->GetDisplayRectangle();
        if (correction.Fits(r))
            return element;
        correction.ReduceFor(r);
    }
    // Reported as a failure: the last pass's outline computation itself succeeded.
    out = DoesNotFitHoop;
    return nullptr;
}

bool CreateAndInsertKnockdown(CDesignElementList& list, const KnockdownProperties& settings,
                              const optional<Hoops::HoopRef>& hoop, const ElementFactory& factory,
                              ECreateKnockdownStatus* status)
{
    // The same call in GetKnockdownShapes decides how the shape is fitted, so the count and that
    // choice agree as long as the list does not change in between.
    const uint64_t count = list.CollectDesignsForCalculatingKnockdownShape(false).size();
    std::shared_ptr<IBaseElement> element = CreateKnockdownVodElement(list, count, settings, hoop, factory, status);
    if (!element)
        return false;
    const bool traced = settings.knockdownType == KnockdownProperties::KnockdownType::Trace;
    // The lambda holds element and list by reference and is valid only until this function
    // returns.
    list.InsertKnockdownShape(settings.group && (traced || count != 0), [&](std::shared_ptr<IBaseElement> anchor) {
        element->SetSelected(true);
        list.AddBefore(element, anchor);
    });
    return true;
}

} // namespace QorSoftware::EmbroideryEditing::Knockdown
