#pragma once
// Editing tools and tracker handles, carried as the value of an ExtendedEnum.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/ExtendedEnum.h"
#include "Fundamentals/Optional.h"

#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

enum class eEditingTools : uint32_t {
    Nothing = 0,
    TrackerBody = 1,
    TopEdgeHandle = 2,
    LeftEdgeHandle = 3,
    RotateHandle = 4,
    RotationPoint = 5,
    TopLeftHandle = 28,
    TopRightHandle = 29,
    BottomRightHandle = 30,
    BottomLeftHandle = 31,
};

// A corner handle of a rectangle: the corner it drags and the opposite corner, which
// stays put.
struct CornerHandle {
    CommonTypes::PointI corner;
    CommonTypes::PointF anchor;
};

// Nothing for a tool that is not one of the four corner handles.
inline optional<CornerHandle> CornerHandleOf(ExtendedEnum tool, const CommonTypes::RectI& r)
{
    auto handle = [](int32_t x, int32_t y, int32_t ax, int32_t ay) {
        return CornerHandle{CommonTypes::PointI{x, y}, CommonTypes::PointF{float(ax), float(ay)}};
    };
    switch (tool.As<eEditingTools>()) {
    case eEditingTools::TopLeftHandle:
        return handle(r.left, r.top, r.right, r.bottom);
    case eEditingTools::TopRightHandle:
        return handle(r.right, r.top, r.left, r.bottom);
    case eEditingTools::BottomRightHandle:
        return handle(r.right, r.bottom, r.left, r.top);
    case eEditingTools::BottomLeftHandle:
        return handle(r.left, r.bottom, r.right, r.top);
    default:
        return {};
    }
}

} // namespace QorSoftware::EmbroideryEditing
