#include "Apps/Embroidery/Utility/SegmentedCellWithMenuOverride.h"

#include "Platform/AppKit/PopUpButton.h"

namespace QorSoftware::Studio {

std::shared_ptr<QorPlatform::AppKit::Cell> SegmentedCellWithMenuOverride::Copy() const
{
    auto c = QorPlatform::Foundation::Make<SegmentedCellWithMenuOverride>();
    CopySettingsTo(*c);
    return c;
}

bool SegmentedCellWithMenuOverride::IsSelectedForSegment(const QorPlatform::AppKit::SegmentedControl& control,
                                                         std::size_t segment) const
{
    return segment != 0 && QORColorSegmentedCell::IsSelectedForSegment(control, segment);
}

} // namespace QorSoftware::Studio
