/*
 * Gives stitch objects their base behaviour and adds functions that look at an object through its
 * wrappers. The edits here do nothing, and point lookup rests on enumeration: GetPoint runs
 * EnumPointDataRO, which drives EnumPointData, and matches the reported groups against the path.
 * EffectiveObject follows wrappers and areas to the part they stand for, and ObjectType builds on
 * it for the sub type. GetCategory sorts an object by its own type number and may add the
 * categories of its direct parts. ApplyFeltingNeedleProcessing rewrites an object's stitch buffer
 * so that long stitches are split.
 */
#include "CanFileManager/MyObject.h"

#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/OneObjComposite.h"
#include "Localization/VodObjNames.h"
#include "Maths/Rounding.h"

#include <atomic>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {
std::atomic<uint64_t> g_nextSerial{1};
}

// Relaxed order is enough, since the counter has only to hand out distinct numbers, also to
// objects built on different threads; no other data is published through it.
MyObject::MyObject()
    : m_stitchBuffer(IMyObjectStitchBuffer::MakeDefault()), m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

MyObject::~MyObject() = default;

bool MyObject::ModifyPointGroup(const StrPointIx&, const PointI*, PointTypeView, int32_t, EModifyPointGroupOperation)
{
    return false;
}

bool MyObject::DeletePointGroup(const StrPointIx&) { return false; }

bool MyObject::DeletePoint(const StrPointIx&) { return false; }

bool MyObject::InsertPoint(const StrPointIx&, const PointI&, const CurvePointType&, EInsertPointMode) { return false; }

void MyObject::SetPoint(const StrPointIx&, const PointI*, const CurvePointType&, const EnumPointParameters&) {}

QorSoftware::optional<std::vector<PointAtPath>> MyObject::GetPoint(const StrPointIx& path,
                                                                  const EnumPointParameters& parameters) const
{
    const std::string& wanted = path.str();
    std::vector<PointAtPath> found;
    EnumPointDataRO(
        [&](const std::string& group, const EnumData& data, const MyObject* owner) {
            // A prefix test at first; the dot test below then keeps group "line" from claiming
            // "line1.3". An empty group matches paths such as ".3".
            if (!group.empty() && wanted.compare(0, group.size(), group) != 0)
                return;
            // Only g + "." + i with i written as plain decimal matches.
            if (wanted.size() <= group.size() + 1 || wanted[group.size()] != '.')
                return;
            const std::string digits = wanted.substr(group.size() + 1);
            // Leading zeros are refused so that an index has one spelling: "0" passes, "03" does
            // not.
            if (digits.size() > 1 && digits[0] == '0')
                return;
            uint64_t i = 0;
            for (char c : digits) {
                // For the path "line.1.3" the group "line" leaves "1.3" and fails here at the dot,
                // while "line.1" leaves "3" and matches. The limit is tested before the
                // multiplication, so i cannot overflow 64 bits.
                if (c < '0' || c > '9' || i > UINT32_MAX)
                    return;
                i = i * 10 + uint64_t(c - '0');
            }
            if (i >= data.count || !data.points)
                return;
            PointAtPath match;
            match.point = data.points[i];
            // Without either type array the match keeps its default type.
            if (data.curveTypes)
                match.type = data.curveTypes[i];
            else if (data.intTypes)
                match.type = ECurvePointType(data.intTypes[i]);
            match.object = owner;
            // The search goes on after a match, so when several groups fit the path each of them
            // adds an entry.
            found.push_back(match);
        },
        nullptr, parameters);
    if (found.empty())
        return {};
    return found;
}

void MyObject::EnumPointData(const EnumCallback&, const char*, const EnumPointParameters&) {}

ObjectTypes MyObject::ObjectNameSubType() const { return ObjectType(*this, EObjectType::SubType); }

StitchBufferHandle MyObject::GetStitchBuffer() const { return StitchBufferHandle(m_bufferLock, m_stitchBuffer.get()); }

ExposePropertiesResult MyObject::ExposeProperties(const ExposeCallback& callback, KeepAlive&)
{
    return callback(*this, ObjectName());
}

void MyObject::EnumPointData(IEnumData& receiver, const char* group, const EnumPointParameters& parameters)
{
    EnumPointData([&](const std::string& g, EnumData& d, const MyObject* o) { return receiver.Enum(g, d, o); }, group,
                  parameters);
}

void MyObject::EnumPointDataRO(const EnumCallbackRO& callback, const char* group,
                               const EnumPointParameters& parameters) const
{
    // The wrapper never answers true, so the object does not change.
    const_cast<MyObject*>(this)->EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject* o) {
            callback(g, d, o);
            return false;
        },
        group, parameters);
}

ExposePropertiesResult MyObject::SelfExpose(MyObject& object, const ExposeCallback& callback)
{
    return callback(object, object.ObjectName());
}

ExposePropertiesResult MyObject::SelfExposeAsSubType(MyObject& object, const ExposeCallback& callback)
{
    return callback(object, ObjectType(object, EObjectType::SubType));
}

std::string MyObject::GetFilmstripName(ObjectTypes type, bool stripAmpersand)
{
    const auto names = QorSoftware::Localization::MakeVodObjNames_OS();
    if (!names)
        return "???";
    return names->GetNameUtf8(int32_t(type), false, stripAmpersand);
}

namespace Helpers {
const PointI* GetOnePoint(const PointI& point, std::string* pathOut, const char* path)
{
    if (pathOut)
        *pathOut = path ? path : "";
    // This is the address of the argument, so the point must outlive the use of the pointer.
    return &point;
}
} // namespace Helpers

const MyObject* EffectiveObject(const MyObject& object)
{
    const MyObject* current = &object;
    // Wrappers and areas stand for one part; the chain ends at a plain object. The
    // bound guards against a part structure that refers back to itself.
    for (int depth = 0; depth < 64 && current; ++depth) {
        const ObjectTypes id = current->ObjectName();
        if (id == ObjectTypes::ContinuousSatinLike) {
            const auto* wrapper = dynamic_cast<const SOneObjComposite*>(current);
            // A wrapper of another class, or one that holds no object, ends the loop with null.
            current = wrapper ? wrapper->GetOneObj() : nullptr;
            continue;
        }
        if (id == ObjectTypes::Area) {
            const auto* area = dynamic_cast<const IAreaPartsView*>(current);
            if (!area)
                return nullptr;
            // The fill comes first: an area with both parts resolves to its fill, also when a
            // wrapper holds the area.
            if (area->HasFill())
                current = area->GetFillObject();
            else if (area->HasLine())
                current = area->GetLineObject();
            else
                return nullptr;
            continue;
        }
        return current;
    }
    // Reached through a null part or after 64 steps, so callers must expect null; ObjectType turns
    // it into NoObject.
    return nullptr;
}

MyObject* EffectiveObject(MyObject& object)
{
    // The parts belong to the object, so they are as writable as it is.
    return const_cast<MyObject*>(EffectiveObject(static_cast<const MyObject&>(object)));
}

ObjectTypes ObjectType(const MyObject& object, EObjectType kind)
{
    if (kind != EObjectType::SubType)
        return object.ObjectName();
    const MyObject* current = EffectiveObject(object);
    if (!current)
        return ObjectTypes::NoObject;
    const ObjectTypes id = current->ObjectName();
    if (id == ObjectTypes::SpecialityFill) {
        if (const auto* fill = dynamic_cast<const ISpecialityFillView*>(current))
            return fill->ObjectNameWithSpecialitySubType();
    }
    return id;
}

uint32_t GetCategory(const MyObject& object, bool deep)
{
    switch (uint32_t(object.ObjectName())) {
    case 1: case 2: case 10: case 38:
        return Category::Single;
    case 3: case 4: case 5: case 6: case 39:
        return Category::Running;
    case 8: case 9:
        return Category::StopOrColour;
    case 13:
        return Category::SatinArea;
    case 16:
        return Category::Satin;
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 33: case 40: case 41: case 42:
        return Category::Fill;
    case 29: case 32: case 35:
        return Category::Column | Category::Satin;
    case 31:
        return Category::Column | Category::Running;
    case 43:
        return Category::Applique;
    case 30: {
        uint32_t c = Category::Composite;
        const auto* area = dynamic_cast<const IAreaPartsView*>(&object);
        if (!area)
            return c;
        // Parts are asked with deep false, so the search goes one level down and cannot recurse
        // without end. An area without applique, with a fill of type 18 and a line of type 3,
        // gives Composite, Fill and Running; without deep it gives Composite alone.
        if (deep) {
            if (area->HasFill() && area->GetFillObject())
                c |= GetCategory(*area->GetFillObject(), false);
            if (area->HasLine() && area->GetLineObject())
                c |= GetCategory(*area->GetLineObject(), false);
        }
        if (area->GetAppliqueMethod() != 0)
            c |= Category::Applique;
        return c;
    }
    case 36: case 37: {
        const auto* wrapper = dynamic_cast<const SOneObjComposite*>(&object);
        if (!wrapper)
            return 0;
        uint32_t c = Category::Composite;
        if (deep && wrapper->GetOneObj())
            c |= GetCategory(*wrapper->GetOneObj(), false);
        return c;
    }
    default:
        return 0;
    }
}

void ApplyFeltingNeedleProcessing(const MyObject& object, int32_t feltingNeedleLength)
{
    constexpr uint32_t kAll = 1073741824;
    auto buffer = object.GetStitchBuffer();
    // The call with a null pointer gives the count that sizes the vector; the next call fills it.
    // The colours follow the same two steps.
    std::vector<CEmbStitch> stitches(buffer->GetStitches(nullptr, kAll));
    buffer->GetStitches(stitches.data(), uint32_t(stitches.size()));
    std::vector<CEmbThread> colours(buffer->GetColours(nullptr, kAll));
    buffer->GetColours(colours.data(), uint32_t(colours.size()));

    // A length of 0 or less would insert stitches without end.
    const double L = feltingNeedleLength;
    std::vector<CEmbStitch> result;
    result.reserve(stitches.size());
    bool havePrevious = false;
    PointI previous;
    for (auto& s : stitches) {
        // Lengths are measured between two neighbouring entries of type Stitch; any other entry
        // breaks the run, so the stitch right after it is not split.
        const bool normal = s.stitchType == EmbStitchType::Stitch;
        if (havePrevious && normal && feltingNeedleLength > 0) {
            const double dx = double(s.pt.x) - previous.x;
            const double dy = double(s.pt.y) - previous.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d + 1 > 2 * L) {
                // Inserts at multiples of L as long as more than L - 1 remains behind the new
                // point. With L = 10 and d = 35 points go in at 10 and 20, as 36 > 20 and 36 > 30,
                // but 36 > 40 fails, and the last piece is 15 long.
                for (int64_t k = 1; d + 1 > double(k + 1) * L; ++k) {
                    // Measured from the start of the stitch, so rounding errors do not add up. The
                    // test above leaves d greater than 1, so the division is defined.
                    const double f = double(k) * L / d;
                    CEmbStitch inserted(
                        PointI{QorSoftware::Maths::RoundHalfAwayFromZero(previous.x + f * dx),
                               QorSoftware::Maths::RoundHalfAwayFromZero(previous.y + f * dy)},
                        EmbStitchType::Stitch, true, true);
                    result.push_back(std::move(inserted));
                }
            }
        }
        havePrevious = normal;
        // The position must be copied before the next statement moves s away.
        if (normal)
            previous = s.pt;
        result.push_back(std::move(s));
    }
    // Stitches and colours were copied out above, so the buffer can be emptied and refilled,
    // colours first. With a length of 0 or less the same stitches go back in.
    buffer->Clear();
    for (const auto& c : colours)
        buffer->Add(c);
    for (const auto& s : result)
        buffer->Add(s);
}

} // namespace ShapeListObjects
