// Summaries of the line and column objects: satin line, single, running, double,
// zig-zag-return double, triple and motif lines.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/ObjectSummaryVisitor.h"

namespace QorSoftware::CanFileManager::SummaryText {

void ObjectSummaryVisitor::Body(const SL::SSatinLine& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_SATINLINE_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), int32_t(o.density));
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_WIDTH(), int32_t(o.width));
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_UNDERLAY(), o.underlay);
}

void ObjectSummaryVisitor::StitchLengthBody(const StringId& title, int32_t stitchLength)
{
    Title(summaryText, *formatter, title, plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), stitchLength);
}

void ObjectSummaryVisitor::Body(const SL::SNormalStitch& o)
{
    StitchLengthBody(sid_IDS_SUMMARY_GENERIC_NORMAL_TITLE(), o.stitchLength);
}

void ObjectSummaryVisitor::Body(const SL::SDoubleStitch& o)
{
    StitchLengthBody(sid_IDS_SUMMARY_DOUBLE_TITLE(), int32_t(o.stitchLength));
}

void ObjectSummaryVisitor::Body(const SL::SDoubleStitchZZR& o)
{
    StitchLengthBody(sid_IDS_SUMMARY_DOUBLEZZR_TITLE(), int32_t(o.stitchLength));
}

void ObjectSummaryVisitor::Body(const SL::STripleStitch& o)
{
    StitchLengthBody(sid_IDS_SUMMARY_TRIPLE_TITLE(), int32_t(o.stitchLength));
}

void ObjectSummaryVisitor::Body(const SL::SRunningStitch& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_RUN_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
    if (!o.isCutworkNeedle)
        return;
    scope.AddOpt(sid_IDS_SUMMARY_RUN_CUTWORK_TYPE(), unsigned(o.cutworkType),
                 {sid_IDS_SUMMARY_RUN_CUTWORK_TYPE_0(), sid_IDS_SUMMARY_RUN_CUTWORK_TYPE_1()});
    AddYesNo(scope, sid_IDS_SUMMARY_RUN_CUTWORK_LEAVE_TABS(), o.cutworkLeaveTabs);
    if (o.cutworkLeaveTabs)
        scope.AddLenHi(sid_IDS_SUMMARY_RUN_CUTWORK_DISTANCE_BETWEEN_TABS(), o.cutworkTabDistance);
}

void ObjectSummaryVisitor::Body(const SL::SMotifLine& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_MOTIFLINE_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    AddMotifItems(summaryText, scope,
                  {unsigned(o.motifId), int32_t(o.motifHeight), int32_t(o.motifWidth), o.reverse, o.mirror,
                   o.minimumGap, o.fitToLine, o.isSingleRun, true});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
    AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_KERNING(), o.kerning);
}

} // namespace QorSoftware::CanFileManager::SummaryText
