/*
 * Translates the object list's change bits into document change flags through a fixed table.
 */
#include "Apps/Create/Doc/DocumentChangeFlags.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

uint32_t DocumentFlagsForListFlags(uint32_t listFlags)
{
    static constexpr struct {
        uint32_t list, document;
    } kTranslation[] = {
        {VodApp::SelectionChanged, DCF_Selection}, {VodApp::ListChanged, DCF_Objects},
        {VodApp::ObjectsChanged, DCF_Shapes},      {VodApp::PointsChanged, DCF_Shapes},
        {VodApp::VisibilityChanged, DCF_Visibility}, {VodApp::GroupsChanged, DCF_Groups},
    };
    // Matching rows are combined: SelectionChanged with ListChanged gives 0x04 | 0x10 = 0x14, and
    // no match gives 0.
    uint32_t flags = 0;
    for (const auto& row : kTranslation)
        if (listFlags & row.list)
            flags |= row.document;
    return flags;
}

} // namespace QorSoftware::Create
