#pragma once
// The work area's tool numbers the window's commands set, and the tag of a sender.
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace QorSoftware::Studio {

enum WindowTool : int32_t {
    kZoomRectangleTool = 8,
    kBoxSelectTool = 11,
    kFreehandSelectTool = 12,
    kPolygonSelectTool = 13,
    kBackgroundMoveTool = 14,
    kMeasureLengthTool = 17,
    kInsertColourChangeTool = 18,
    kInsertStopTool = 19,
    kInsertTrimTool = 20,
    kInsertTieOnTool = 21,
    kInsertTieOffTool = 22,
    kDeleteCommandsTool = 23,
    kInsertStitchesTool = 24,
    kStitchSelectTool = 25,
};

// A fixed background level's tag: this plus the opacity in percent.
inline constexpr int64_t kBackgroundLevelTagBase = 1000;

// The tag of a menu item, toolbar item or view; none for anything else.
std::optional<int64_t> SenderTag(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
// The selected segment's tag and position of a segmented control; none for anything else.
std::optional<int64_t> SelectedSegmentTag(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
std::optional<long> SelectedSegment(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

} // namespace QorSoftware::Studio
