/*
 * Turns the catalogue's arrays of multi-position hoop types into vectors and sorts a given hoop
 * into one of the two sets. The vectors are function-local statics, built on first call and
 * returned by reference, so callers share one instance. MultiPositionSetOf tests a hoop against
 * the two set vectors.
 */
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"

#include "Databases/HoopTypes.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"

#include <iterator>

namespace QorSoftware::SplitAssistants {

const std::vector<std::wstring>& SideBySideMultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types(std::begin(Hoops::kSideBySideMultiPositionHoopTypes),
                                                 std::end(Hoops::kSideBySideMultiPositionHoopTypes));
    return types;
}

const std::vector<std::wstring>& StackedMultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types(std::begin(Hoops::kStackedMultiPositionHoopTypes),
                                                 std::end(Hoops::kStackedMultiPositionHoopTypes));
    return types;
}

const std::vector<std::wstring>& Fixed30mmMultiPositionHoopTypes()
{
    // Picked by position in the catalogue arrays: the first two side-by-side types, then the first
    // and fourth stacked ones. Reordering those arrays changes this list without a compile error.
    static const std::vector<std::wstring> types{Hoops::kSideBySideMultiPositionHoopTypes[0],
                                                 Hoops::kSideBySideMultiPositionHoopTypes[1],
                                                 Hoops::kStackedMultiPositionHoopTypes[0],
                                                 Hoops::kStackedMultiPositionHoopTypes[3]};
    return types;
}

const std::vector<std::wstring>& MultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types(std::begin(Hoops::kMultiPositionHoopTypes),
                                                 std::end(Hoops::kMultiPositionHoopTypes));
    return types;
}

// The side-by-side set is tested first, so it would win for a type listed in both.
MultiPositionSet MultiPositionSetOf(const QORHoopIdentifier* hoop)
{
    if (ObjC::IsHoopTypeOneOf(hoop, SideBySideMultiPositionHoopTypes()))
        return MultiPositionSet::SideBySide;
    if (ObjC::IsHoopTypeOneOf(hoop, StackedMultiPositionHoopTypes()))
        return MultiPositionSet::Stacked;
    return MultiPositionSet::None;
}

} // namespace QorSoftware::SplitAssistants
