/*
 * Turns numbers, point groups, threads and density markers into text under the keys of a key-value
 * tree. Nesting comes from AutoKVTScope guards: a scope stays open until its guard leaves the
 * block, so the place where a guard is declared decides which keys lie inside it. Point groups
 * arrive by callback: WriteSelfPointData hands a WritePointEnumData receiver to the object, whose
 * enumeration calls Enum, and Enum formats a group and writes it through the same writer.
 */
#include "CanFileManager/DesignObjectsLineType.h"

#include "Qh4Values/ColourEffect.h"

#include <charconv>

namespace ShapeListObjects {

namespace {
void AppendInt(std::string& out, int64_t v)
{
    // The longest 64-bit value has 20 characters with its sign, so the conversion cannot run out
    // of room and its error code needs no check.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}
} // namespace

std::string ToString(uint32_t value) { return std::to_string(value); }
std::string ToString(int32_t value) { return std::to_string(value); }
std::string ToString(bool value) { return value ? "1" : "0"; }
std::string ToString(uint64_t value) { return std::to_string(value); }
std::string ToString(uint16_t value) { return std::to_string(value); }

// At six significant digits 0.5 becomes "0.5" and 1234567 becomes "1.23457e+06", so larger values
// lose their last digits in the text.
std::string ToString(float value)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, r.ptr);
}

bool StandardSelfPointFilter(const std::string& group)
{
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test: "startEndIndex2" is refused, a name with the word further in passes.
    return group.rfind("startEndIndex", 0) != 0 && group.rfind("directionLine.", 0) != 0;
}

// A point (3, 4) of type 1 gives "3,4,1;", with the semicolon after the last point too. The types
// are indexed alongside the points and must cover the whole range; nothing here checks that. An
// empty range gives an empty text.
std::string PointCornerArrayToString(const PointI* first, const PointI* end, PointTypeView types)
{
    std::string out;
    for (size_t i = 0; first + i < end; ++i) {
        AppendInt(out, first[i].x);
        out += ',';
        AppendInt(out, first[i].y);
        out += ',';
        AppendInt(out, types[i]);
        out += ';';
    }
    return out;
}

std::string PointArrayToString(const PointI* first, const PointI* end)
{
    std::string out;
    for (const PointI* p = first; p < end; ++p) {
        AppendInt(out, p->x);
        out += ',';
        AppendInt(out, p->y);
        out += ';';
    }
    return out;
}

bool WritePointEnumData::Enum(const std::string& group, EnumData& data, const MyObject* owner)
{
    // Groups reported for another owner are passed over, so only the object's own points reach the
    // tree.
    if (owner != m_object)
        return false;
    // An empty filter accepts every group name.
    if (m_filter && !m_filter(group))
        return false;
    if (data.count == 0 || !data.points)
        return false;
    const PointI* end = data.points + data.count;
    const PointTypeView types = data.Types();
    // Whether the group carries types decides the form: with them three numbers per point, without
    // them two.
    m_writer.WriteKeyValue(group, types.empty() ? PointArrayToString(data.points, end)
                                                : PointCornerArrayToString(data.points, end, types));
    return false;
}

void WriteSelfPointData(IKeyValueTreeWriter& writer, const std::string& scope, const MyObject& object,
                        PointGroupFilter filter)
{
    // The scope is opened before the enumeration, so it appears in the tree even when no group is
    // accepted.
    AutoKVTScope guard(writer, scope);
    WritePointEnumData receiver(std::move(filter), writer, &object);
    // The receiver never answers true, so the object is not changed.
    const_cast<MyObject&>(object).EnumPointData(receiver, nullptr, EnumPointParameters());
}

// Calls itself for the second thread of a dual or twin needle effect, so an effect on that thread
// is written one level deeper.
void WriteEmbThread(IKeyValueTreeWriter& writer, const std::string& scope, const QorSoftware::Qh4::CEmbThread& thread)
{
    using namespace QorSoftware::Qh4;
    AutoKVTScope outer(writer, scope);
    writer.WriteKeyValue("manufacturerName", thread.manufacturerName);
    writer.WriteKeyValue("serialNumber", thread.serialNumber);
    writer.WriteKeyValue("nickName", thread.nickName);
    writer.WriteKeyValue("materialType", ToString(int32_t(thread.materialType)));
    writer.WriteKeyValue("threadWeight", ToString(int32_t(thread.threadWeight)));
    writer.WriteKeyValue("blend", ToString(int32_t(thread.blend)));
    {
        // The inner block closes "colours" before the effect is written; without it "colourEffect"
        // would be nested inside.
        AutoKVTScope colours(writer, "colours");
        for (size_t i = 0; i < thread.colours.size(); ++i) {
            AutoKVTScope entry(writer, ToString(uint32_t(i)));
            writer.WriteKeyValue("colour", ToString(thread.colours[i].rgb));
            writer.WriteKeyValue("length", ToString(thread.colours[i].length));
        }
    }
    const IColourEffect* effect = thread.colourEffect.get();
    if (!effect)
        return;
    AutoKVTScope effectScope(writer, "colourEffect");
    // An effect that matches none of these types leaves an empty "colourEffect" scope, while a
    // thread with no effect gets no such scope.
    if (const auto* dual = dynamic_cast<const CE_DualNeedle*>(effect)) {
        AutoKVTScope s(writer, "DualNeedle");
        WriteEmbThread(writer, "colour", dual->secondThread);
    } else if (const auto* wing = dynamic_cast<const CE_WingNeedle*>(effect)) {
        AutoKVTScope s(writer, "WingNeedle");
        writer.WriteKeyValue("wingWidth", ToString(uint32_t(wing->width)));
    } else if (const auto* twin = dynamic_cast<const CE_TwinNeedle*>(effect)) {
        AutoKVTScope s(writer, "TwinNeedle");
        WriteEmbThread(writer, "colour", twin->secondThread);
        writer.WriteKeyValue("distanceBetweenNeedles", ToString(uint32_t(twin->width)));
    } else if (const auto* puffy = dynamic_cast<const CE_PuffyFoam*>(effect)) {
        AutoKVTScope s(writer, "PuffyFoam");
        writer.WriteKeyValue("height", ToString(uint32_t(puffy->height)));
    }
}

void WriteStartEndIndex(IKeyValueTreeWriter& writer, const MyObjectWithHoles& object)
{
    writer.WriteKeyValue("startIndex", ToString(object.GetStartIndex()));
    writer.WriteKeyValue("endIndex", ToString(object.GetEndIndex()));
}

// The thread of each marker is written whatever the mode, so "multiColThread" also appears for
// densities that do not use colours.
void WriteDensityData2(IKeyValueTreeWriter& writer, const std::string& scope, const Properties::FillDensityData2& density)
{
    AutoKVTScope outer(writer, scope);
    writer.WriteKeyValue("count", ToString(uint64_t(density.markers.size())));
    AutoKVTScope markers(writer, "markers");
    for (size_t i = 0; i < density.markers.size(); ++i) {
        const auto& m = density.markers.at(i);
        AutoKVTScope one(writer, ToString(uint64_t(i)));
        writer.WriteKeyValue("position", ToString(m.position));
        writer.WriteKeyValue("halfWayPosition", ToString(m.halfway));
        writer.WriteKeyValue("singleColDensity", ToString(m.density));
        WriteEmbThread(writer, "multiColThread", m.thread);
    }
}

} // namespace ShapeListObjects
