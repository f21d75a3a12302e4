#pragma once
// The undo step names of the document's object commands, in one place: each command
// takes its name from here. The names are the English keys of the program's strings.
namespace QorSoftware::Create::ActionNames {

inline constexpr const char* kAddArea = "Add Area";
inline constexpr const char* kAddSatinArea = "Add Satin Area";
inline constexpr const char* kAddSatin = "Add Satin";                    // column type 29
inline constexpr const char* kAddTaperedMotifs = "Add Tapered Motifs";   // 31
inline constexpr const char* kAddRichelieuBars = "Add Richelieu Bars";   // 32
inline constexpr const char* kAddFeatheredSatin = "Add Feathered Satin"; // 35
inline constexpr const char* kAddHole = "Add Hole";
inline constexpr const char* kAddEmbossLine = "Add Emboss Line";
inline constexpr const char* kAddVadadAderLine = "Add VadadAder Line";
inline constexpr const char* kAddAlignmentStitch = "Add Alignment Stitch";
inline constexpr const char* kAddSingleStitch = "Add Single Stitch";
inline constexpr const char* kAddStopCommand = "Add Stop Command"; // looked up at the checkpoint
inline constexpr const char* kShapeAsFill = "Shape As Fill";
inline constexpr const char* kShapeAsLine = "Shape As Line";
inline constexpr const char* kInsertSingleMotif = "Insert Single Motif";
inline constexpr const char* kAddColor = "Add Color";
inline constexpr const char* kInsertColor = "Insert Color";
inline constexpr const char* kEditColor = "Edit Color";
inline constexpr const char* kDeleteSelectedObjects = "Delete Selected Object(s)"; // at the checkpoint
inline constexpr const char* kRemoveHole = "Remove hole";
inline constexpr const char* kRemoveVadadAderLine = "Remove VadadAder line";
inline constexpr const char* kRemoveEmbossLine = "Remove Emboss line";
inline constexpr const char* kRemoveOtherLine = "Remove ? Line"; // not localized
inline constexpr const char* kDeletePoint = "Delete Point";      // at the checkpoint
inline constexpr const char* kInsertPoint = "Insert Point";
inline constexpr const char* kReverseColumnsEndToEnd = "Reverse Column(s) End To End";
inline constexpr const char* kReverseColumnsSideToSide = "Reverse Column(s) Side To Side";
inline constexpr const char* kReverseLines = "Reverse Line(s)";
inline constexpr const char* kBreakApart = "Break Apart"; // at the checkpoint
inline constexpr const char* kRotate45 = "Rotate 45"; // at the checkpoint
inline constexpr const char* kGroup = "Group";            // at the checkpoint
inline constexpr const char* kUngroup = "Ungroup";        // at the checkpoint
inline constexpr const char* kConvertToSatinAreas = "Convert to Satin Area(s)"; // at the checkpoint
inline constexpr const char* kEditSatinProperties = "Edit Satin Properties";    // at the checkpoint
inline constexpr const char* kEditAreaProperties = "Edit Area Properties";      // at the checkpoint
inline constexpr const char* kChangeStitches = "Change Stitch(es)";
inline constexpr const char* kChangeStopStitches = "Change Stop Stitch(es)";
inline constexpr const char* kChangeAlignmentStitches = "Change Alignment Stitch(es)";
inline constexpr const char* kChangeAppliques = "Change Appliqué(s)";
inline constexpr const char* kChangeColors = "Change Color(s)"; // at the checkpoint
inline constexpr const char* kConvertToPointLine = "Convert To Point Line";
inline constexpr const char* kConvertToBezierLine = "Convert To Bezier Line";

} // namespace QorSoftware::Create::ActionNames
