// Summaries of the point objects: tie and alignment stitches.
#include "CanFileManager/DesignObjects1.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/ObjectSummaryVisitor.h"

namespace QorSoftware::CanFileManager::SummaryText {

// None of the ten type texts carries a number; only its place in the list ties it to a tie type.
// Inserting or reordering entries would therefore change which text a stored value shows.
void ObjectSummaryVisitor::Body(const SL::STieStitch& o)
{
    // Dereferences the formatter, so it relies on VisitT having run Enter first.
    Title(summaryText, *formatter, sid_IDS_SUMMARY_TIESTITCH_TITLE(), plainText);
    // Made after the title, so that whatever it writes to the formatter follows the title.
    CValuesScope scope(*formatter, summaryText);
    // The generator's tie type 10 (automatic at a point) has no text of its own.
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_TYPE(), o.tieType,
                 {sid_IDS_SUMMARY_TIESTITCH_TYPE_FIGFOUR(), sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_LEFT(),
                  sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_RIGHT(), sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UP(),
                  sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DOWN(), sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UL(),
                  sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UR(), sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DL(),
                  sid_IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DR(), sid_IDS_SUMMARY_TIESTITCH_TYPE_AUTO()});
}

void ObjectSummaryVisitor::Body(const SL::SAlignment& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_ALIGNSTCH_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    // The cast gives AddOpt the unsigned value it also gets for tie types; a negative value would
    // become a very large one, -1 turning into 4294967295.
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_TYPE(), unsigned(o.alignmentType),
                 {sid_IDS_SUMMARY_ALIGNSTCH_TYPE_CROSS(), sid_IDS_SUMMARY_ALIGNSTCH_TYPE_TOPLEFT(),
                  sid_IDS_SUMMARY_ALIGNSTCH_TYPE_TOPRIGHT(), sid_IDS_SUMMARY_ALIGNSTCH_TYPE_BOTTOMLEFT(),
                  sid_IDS_SUMMARY_ALIGNSTCH_TYPE_BOTTOMRIGHT(), sid_IDS_SUMMARY_ALIGNSTCH_TYPE_POINT()});
}

} // namespace QorSoftware::CanFileManager::SummaryText
