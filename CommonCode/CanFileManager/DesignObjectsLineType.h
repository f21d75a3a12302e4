#pragma once
// The shared pieces of object descriptions: value texts, the scope guard and the
// writer of an object's own point groups.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

namespace ShapeListObjects {

std::string ToString(uint32_t value);
std::string ToString(int32_t value);
std::string ToString(bool value);
std::string ToString(uint64_t value);
std::string ToString(uint16_t value);
// Six significant digits, fixed or with an exponent as printf's %g gives them, in
// any locale.
std::string ToString(float value);

// An enumeration's value as a decimal number.
template <class E>
    requires std::is_enum_v<E>
std::string ToStringE(E value)
{
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Opens a scope now and closes it when the guard goes away, also during unwinding.
class AutoKVTScope {
public:
    AutoKVTScope(IKeyValueTreeWriter& writer, std::string name) : m_writer(writer), m_name(std::move(name))
    {
        m_writer.OpenScope(m_name);
    }
    ~AutoKVTScope()
    {
        try {
            m_writer.CloseScope(m_name);
        } catch (...) {
            std::terminate();
        }
    }
    AutoKVTScope(const AutoKVTScope&) = delete;
    AutoKVTScope& operator=(const AutoKVTScope&) = delete;

private:
    IKeyValueTreeWriter& m_writer;
    std::string m_name;
};

using PointGroupFilter = std::function<bool(const std::string& group)>;

// False for derived groups: names beginning "startEndIndex" or "directionLine.".
bool StandardSelfPointFilter(const std::string& group);

// "x,y,type;" per point.
std::string PointCornerArrayToString(const PointI* first, const PointI* end, PointTypeView types);
// "x,y;" per point.
std::string PointArrayToString(const PointI* first, const PointI* end);

// Writes the object's own point groups that the filter accepts, one key each.
class WritePointEnumData : public MyObject::IEnumData {
public:
    WritePointEnumData(PointGroupFilter filter, IKeyValueTreeWriter& writer, const MyObject* object)
        : m_filter(std::move(filter)), m_writer(writer), m_object(object)
    {
    }
    bool Enum(const std::string& group, EnumData& data, const MyObject* owner) override;

private:
    PointGroupFilter m_filter;
    IKeyValueTreeWriter& m_writer;
    const MyObject* m_object;
};

void WriteSelfPointData(IKeyValueTreeWriter& writer, const std::string& scope, const MyObject& object,
                        PointGroupFilter filter);

// One thread as a scope of that name: texts, material, weight, blend, colours and
// the colour effect.
void WriteEmbThread(IKeyValueTreeWriter& writer, const std::string& scope, const QorSoftware::Qh4::CEmbThread& thread);

// "startIndex" then "endIndex" of a closed shape, in the current scope.
void WriteStartEndIndex(IKeyValueTreeWriter& writer, const MyObjectWithHoles& object);

// The markers of density data as a scope of that name; mode and base density are the
// owner's own keys.
void WriteDensityData2(IKeyValueTreeWriter& writer, const std::string& scope,
                       const Properties::FillDensityData2& density);

} // namespace ShapeListObjects
