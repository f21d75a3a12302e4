/*
 * Numbers the action tools and names the modes they can be registered for. AllTools uses a tag and
 * a mode together as its lookup key, so both sets of values shape its sort order and its
 * registration check.
 */
#pragma once
// The action tools' tags (the numbers menu items and tool-bar buttons carry) and the
// Bezier mode a registration serves.
#include <cstdint>

namespace QorSoftware::Create {

// The values are written out and have gaps, such as 8009, so a new tool can take a free number
// without shifting the others.
enum ButtonDefs : uint32_t {
    ToolRurorIdarud = 8000,
    ToolRurorIdarudAutoHole = 8001,
    ToolRurorIdarudHole = 8002,
    ToolFreehandArea = 8003,
    ToolFreehandHole = 8004,
    ToolPointArea = 8005,
    ToolPointHole = 8006,
    ToolFreehandVadadader = 8007,
    ToolPointVadadader = 8008,
    ToolQuickSatin = 8010,
    ToolQuickSatinMulti = 8011,
    ToolFreehandSatinArea = 8012,
    ToolPointSatinArea = 8013,
    ToolPointSatinColumn = 8020,
    ToolPointFeather = 8021,
    ToolPointRichelieu = 8022,
    ToolPointTaperedMotifs = 8023,
    ToolFreehandEmboss = 8040,
    ToolPointEmboss = 8041,
    ToolDoubleTrace = 8050,
    ToolQuadTrace = 8051,
    ToolSatinTrace = 8052,
    ToolMotifTrace = 8053,
    ToolPickColor = 8060,
    ToolSingleStitch = 8061,
    ToolAlignment = 8062,
    ToolSelectionSinglePoint = 8070,
    ToolDeleteHole = 8071,
    ToolDeleteEmbossLine = 8072,
    ToolDeleteVadadaderLine = 8073,
    ToolInsertPoints = 8074,
    ToolDeletePoints = 8075,
    ToolMoveBackground = 8080,
    ToolZoomDrag = 8081,
    ToolSelectBlock = 8090,
    ToolSelectFreehand = 8091,
    ToolSelectPoint = 8092,
    ToolLengthOfArea = 8100,
    ToolZadurUvoduzRect = 8101,
    ToolConvertVBCSmooth = 8102,
    ToolConvertVBCSymmetric = 8103,
    ToolConvertVBCCorner = 8104,
};

// Menu items tagged within this range are tool items.
inline constexpr uint32_t kFirstToolTag = 8000;
// One above the highest tag, ToolConvertVBCCorner at 8104. A tool numbered beyond 8105 would fall
// outside the range unless this is raised.
inline constexpr uint32_t kLastToolTag = 8105;
inline constexpr uint32_t kDefaultActionToolTag = ToolSelectionSinglePoint;

// BezierMode has to stay the largest value, because registerActionToolWithObj refuses whatever is
// greater.
enum EToolType : uint32_t { AnyMode = 0, PointMode = 1, BezierMode = 2 };

} // namespace QorSoftware::Create
