#include "Apps/Create/Tools/ActionToolTable.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/ConvertBezierTools.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Apps/Create/Tools/OutlineDeleteTools.h"
#include "Apps/Create/Tools/ReusableTools/ContinuousColumnTool.h"
#include "Apps/Create/Tools/ReusableTools/ManualTools.h"
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"
#include "Apps/Create/Tools/SinglePointEditTool.h"

namespace QorSoftware::Create {

namespace {
template <class T> std::shared_ptr<BaseTool> MakeActionTool(DezudizovDocument& doc) { return doc.createTool<T>(); }

// The tool classes join their rows as their issues land.
const ActionToolRow kActionToolRows[] = {
    {ToolPointArea, PointMode, "Point Area or Line", &MakeActionTool<ManualCreateAreaTool>},
    {ToolPointArea, BezierMode, "Freehand Bezier Area or Line", nullptr},
    {ToolPointHole, PointMode, "Point Hole", &MakeActionTool<ManualCreateAreaHoleTool>},
    {ToolPointHole, BezierMode, "Freehand Bezier Hole", nullptr},
    {ToolPointSatinArea, AnyMode, "Point Satin Area", &MakeActionTool<ManualCreateSatinAreaTool>},
    {ToolPointVadadader, AnyMode, "Point VadadAder Line", &MakeActionTool<ManualAddVadadaderLineTool>},
    {ToolPointEmboss, AnyMode, "Point Emboss Line", &MakeActionTool<ManualAddEmbossLineTool>},
    {ToolRurorIdarud, AnyMode, "RurorIdarud", nullptr},
    {ToolRurorIdarudHole, AnyMode, "RurorIdarud Hole", nullptr},
    {ToolRurorIdarudAutoHole, AnyMode, "RurorIdarud + AutoHole", nullptr},
    {ToolQuickSatin, AnyMode, "RurorIdarud Satin Area", nullptr},
    {ToolQuickSatinMulti, AnyMode, "RurorIdarud Multiple Satin Areas", nullptr},
    {ToolMoveBackground, AnyMode, "Move Background", nullptr},
    {ToolZoomDrag, AnyMode, "Zoom To Rectangle", nullptr},
    {ToolPointSatinColumn, PointMode, "Satin Column", &MakeActionTool<ContinuousColumnTool>},
    {ToolPointSatinColumn, BezierMode, "Satin Column", nullptr},
    {ToolPointFeather, PointMode, "Feathered Satin", &MakeActionTool<FeatheredSatinTool>},
    {ToolPointFeather, BezierMode, "Feathered Satin", nullptr},
    {ToolPointRichelieu, PointMode, "Richelieu Bars", &MakeActionTool<RichelieuBarsTool>},
    {ToolPointRichelieu, BezierMode, "Richelieu Bars", nullptr},
    {ToolPointTaperedMotifs, PointMode, "Tapered Motifs", &MakeActionTool<TaperedMotifsTool>},
    {ToolPointTaperedMotifs, BezierMode, "Tapered Motifs", nullptr},
    {ToolConvertVBCCorner, AnyMode, "Convert Points to Corner", &MakeActionTool<ConvertBezierTool_Corner>},
    {ToolConvertVBCSmooth, AnyMode, "Convert Points to Smooth", &MakeActionTool<ConvertBezierTool_Smooth>},
    {ToolConvertVBCSymmetric, AnyMode, "Convert Points to Symmetric", &MakeActionTool<ConvertBezierTool_Symmetric>},
    {ToolSelectionSinglePoint, AnyMode, "Edit Points", &MakeActionTool<SinglePointEditTool>},
    {ToolInsertPoints, AnyMode, "Insert Points", &MakeActionTool<InsertPointsTool>},
    {ToolDeletePoints, AnyMode, "Delete Points", &MakeActionTool<DeletePointsTool>},
    {ToolSelectBlock, AnyMode, "Box Select", &MakeActionTool<SelectionToolRect>},
    {ToolSelectFreehand, AnyMode, "Freehand Select", &MakeActionTool<SelectionToolFreehand>},
    {ToolSelectPoint, AnyMode, "Point Select", &MakeActionTool<SelectionToolPolygon>},
    {ToolFreehandEmboss, AnyMode, "Freehand Emboss Line", &MakeActionTool<FreehandAddEmbossLineTool>},
    {ToolFreehandHole, AnyMode, "Freehand Hole", &MakeActionTool<FreehandAddHoleLineTool>},
    {ToolFreehandVadadader, AnyMode, "Freehand VadadAder Line", &MakeActionTool<FreehandAddVadadaderLineTool>},
    {ToolFreehandArea, AnyMode, "Freehand Area or Line", &MakeActionTool<FreehandCreateAreaTool>},
    {ToolFreehandSatinArea, AnyMode, "Freehand Satin Area", &MakeActionTool<FreehandCreateSatinAreaTool>},
    {ToolAlignment, AnyMode, "Alignment Stitches", nullptr},
    {ToolSingleStitch, AnyMode, "Single Stitch", nullptr},
    {ToolPickColor, AnyMode, "Pick Color", nullptr},
    {ToolDoubleTrace, AnyMode, "Double Trace", nullptr},
    {ToolQuadTrace, AnyMode, "Quadruple Trace", nullptr},
    {ToolSatinTrace, AnyMode, "Satin Line Trace", nullptr},
    {ToolMotifTrace, AnyMode, "Motif Line Trace", nullptr},
    {ToolDeleteHole, AnyMode, "Delete Hole", &MakeActionTool<DeleteHoleTool>},
    {ToolDeleteEmbossLine, AnyMode, "Delete Emboss Line", &MakeActionTool<DeleteEmbossTool>},
    {ToolDeleteVadadaderLine, AnyMode, "Delete VadadAder Line", &MakeActionTool<DeleteVadadAderLineTool>},
    {ToolLengthOfArea, AnyMode, "Get Length", nullptr},
    {ToolZadurUvoduzRect, AnyMode, "RurevirErozuv into Rectangle", nullptr},
};
} // namespace

std::span<const ActionToolRow> ActionToolRows() { return kActionToolRows; }

const ActionToolRow* ActionToolRowOfTag(uint32_t tag)
{
    for (const auto& row : kActionToolRows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

} // namespace QorSoftware::Create
