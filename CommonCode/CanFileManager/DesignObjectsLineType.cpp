#include "CanFileManager/DesignObjectsLineType.h"

#include <charconv>

namespace ShapeListObjects {

namespace {
void AppendInt(std::string& out, int64_t v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}
} // namespace

std::string ToString(uint32_t value) { return std::to_string(value); }
std::string ToString(int32_t value) { return std::to_string(value); }
std::string ToString(bool value) { return value ? "1" : "0"; }

bool StandardSelfPointFilter(const std::string& group)
{
    return group.rfind("startEndIndex", 0) != 0 && group.rfind("directionLine.", 0) != 0;
}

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
    if (owner != m_object)
        return false;
    if (m_filter && !m_filter(group))
        return false;
    if (data.count == 0 || !data.points)
        return false;
    const PointI* end = data.points + data.count;
    const PointTypeView types = data.Types();
    m_writer.WriteKeyValue(group, types.empty() ? PointArrayToString(data.points, end)
                                                : PointCornerArrayToString(data.points, end, types));
    return false;
}

void WriteSelfPointData(IKeyValueTreeWriter& writer, const std::string& scope, const MyObject& object,
                        PointGroupFilter filter)
{
    AutoKVTScope guard(writer, scope);
    WritePointEnumData receiver(std::move(filter), writer, &object);
    // The receiver never answers true, so the object is not changed.
    const_cast<MyObject&>(object).EnumPointData(receiver, nullptr, EnumPointParameters());
}

} // namespace ShapeListObjects
