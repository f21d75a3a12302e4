#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"

#include "SkeinhubUI1/Core/HoopOrientation.h"

namespace QorSoftware::SplitAssistants {

const std::vector<std::wstring>& SideBySideMultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types{L"DuoSideBySide", L"DuoSideBySideLarge"};
    return types;
}

const std::vector<std::wstring>& StackedMultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types{L"DuoStacked", L"DuoStackedLarge", L"DuoStackedMaxi",
                                                 L"DuoStackedJumbo"};
    return types;
}

const std::vector<std::wstring>& MultiPositionHoopTypes()
{
    static const std::vector<std::wstring> types = [] {
        auto all = SideBySideMultiPositionHoopTypes();
        const auto& stacked = StackedMultiPositionHoopTypes();
        all.insert(all.end(), stacked.begin(), stacked.end());
        return all;
    }();
    return types;
}

MultiPositionSet MultiPositionSetOf(const QORHoopIdentifier* hoop)
{
    if (ObjC::IsHoopTypeOneOf(hoop, SideBySideMultiPositionHoopTypes()))
        return MultiPositionSet::SideBySide;
    if (ObjC::IsHoopTypeOneOf(hoop, StackedMultiPositionHoopTypes()))
        return MultiPositionSet::Stacked;
    return MultiPositionSet::None;
}

} // namespace QorSoftware::SplitAssistants
