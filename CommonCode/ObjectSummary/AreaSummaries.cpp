// Summaries of the pattern fill, the area with its parts, the satin column, feathered
// satin, Richelieu bars, tapered motifs and the motif fill.
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "ObjectSummary/ObjectSummary.h"
#include "ObjectSummary/ObjectSummaryVisitor.h"
#include "Fundamentals/TextConversions.h"
#include "StitchList/ColourData.h"

namespace QorSoftware::CanFileManager::SummaryText {

namespace {

// User fills are numbered from here in what users see.
constexpr int32_t kFirstFriendlyUserPattern = 501;
constexpr int32_t kFullTurn = 360;

// Fill angles are stored turning the other way: 360 minus the angle, 0 kept.
int32_t ShownFillAngle(int32_t angle)
{
    // A stored 90 is shown as 270. Zero needs its own case because it would otherwise be shown as
    // 360. The subtraction is done in 64 bits since a very low negative angle would overflow
    // int32_t. Nothing is wrapped, so only angles from 0 to 360 give a result in that range.
    return angle == 0 ? 0 : int32_t(kFullTurn - int64_t(angle));
}

// The placement method and the one setting it uses: the gap (method 0) or the count (1).
void AddPlacement(CValuesScope& scope, int32_t method, const StringId& countLabel, int32_t gap, int32_t count)
{
    // The method serves as the index into the two labels, so their order must stay gap first,
    // count second. With any other method neither of the setting lines below is added.
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_METHOD(), unsigned(method), {sid_IDS_SUMMARY_GENERIC_MIN_GAP_SIZE(), countLabel});
    if (method == 0)
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_MIN_GAP_SIZE(), gap);
    else if (method == 1)
        scope.AddValue(countLabel, count);
}

} // namespace

// Lists the settings of a pattern fill. An area that shows its parts reaches this through its fill
// object, so the text must also read well below the area's own summary.
void ObjectSummaryVisitor::Body(const SL::SFillStitch& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_FILL_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_PATTERN(), o.GetFriendlyPatternIndex(kFirstFriendlyUserPattern));
    scope.AddValue(sid_IDS_SUMMARY_FILL_ANGLE(), ShownFillAngle(o.angle));
    // The stored underlay is the index into these labels, so they must stay in the order none,
    // low, medium, high.
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_UNDERLAY(), o.underlay,
                 {sid_IDS_SUMMARY_FILL_UNDERLAY_NONE(), sid_IDS_SUMMARY_FILL_UNDERLAY_LO(),
                  sid_IDS_SUMMARY_FILL_UNDERLAY_MED(), sid_IDS_SUMMARY_FILL_UNDERLAY_HI()});
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_COMPENSATION(), int32_t(o.compensation));
    const SL::Properties::FillDensityData2 density = o.GetDensityData();
    SummaryShowDensity(scope, density);
}

// Writes the area's own settings first and then, if subObjects is set, passes this same visitor to
// the fill and the line, so that their summaries follow in the same formatter.
void ObjectSummaryVisitor::Body(const SL::SArea& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_AREA_TITLE(), plainText);
    {
        // The extra braces end this scope before the parts are visited, since the summaries of the
        // parts open scopes of their own.
        CValuesScope scope(*formatter, summaryText);
        scope.AddOpt(sid_IDS_SUMMARY_AREA_APPLIQUE(), o.appliqueMethod,
                     {sid_IDS_SUMMARY_AREA_APPLIQUE_0(), sid_IDS_SUMMARY_AREA_APPLIQUE_1(),
                      sid_IDS_SUMMARY_AREA_APPLIQUE_2(), sid_IDS_SUMMARY_AREA_APPLIQUE_3(),
                      sid_IDS_SUMMARY_AREA_APPLIQUE_4()});
        AddYesNo(scope, sid_IDS_SUMMARY_AREA_LINE_IS_DIFFERENT_COLOR(), o.hasColourForLine);
        // The line colour is read only when the area has one of its own; otherwise the yes/no line
        // above is all that is shown.
        if (o.hasColourForLine) {
            ColourData colour;
            // The structure's size goes along with it, so the call must keep naming the variable
            // itself and not a pointer to it.
            o.GetColourForLine(colour, sizeof colour);
            std::wstring line = scope.LabelText(sid_IDS_SUMMARY_AREA_LINE_EQUALS());
            // The text is stored in Windows-1252 and has to be converted before it joins the wide
            // string. sizeof gives the length limit, which is right only while these fields are
            // arrays. The finished line reads label, manufacturer, semicolon, code.
            line += Win1252ToUnicode<wchar_t>(colour.manufacturer, sizeof colour.manufacturer);
            line += L"; ";
            line += Win1252ToUnicode<wchar_t>(colour.code, sizeof colour.code);
            formatter->AddText(line, true);
        }
    }
    if (!subObjects)
        return;
    // Flag and object are both tested: a part can be present but switched off, and the flag alone
    // does not prove that there is an object to visit. The fill comes before the line.
    if (o.hasFill && o.GetFillObject())
        o.GetFillObject()->AcceptConst(*this);
    if (o.hasLine && o.GetLineObject())
        o.GetLineObject()->AcceptConst(*this);
}

void ObjectSummaryVisitor::Body(const SL::SContinuousSatin& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_AREA_CONTSATIN_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddValue(sid_IDS_SUMMARY_AREA_CONTSATIN_PATTERN_NUMBER(), o.patternNumber);
    // Only the base value of the density data is shown here, while the pattern fill hands its
    // whole density data to SummaryShowDensity.
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), o.densityData.baseDensity);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_COMPENSATION(), o.compensation);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_ZIGZAG_UNDERLAY(), o.ZigzagUnderlay());
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_EDGEWALK_UNDERLAY(), o.EdgeWalkUnderlay());
}

void ObjectSummaryVisitor::Body(const SL::SFeatheredSatin& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_AREA_FEATHEREDSATIN_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    // Lengths go through AddLenHi and bare numbers such as the density through AddValue; a new
    // setting should follow the same split.
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), o.stitchLength);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), o.density);
    // featherSide is the index into the three labels, so their order is tied to its values 0, 1
    // and 2.
    scope.AddOpt(sid_IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE(), unsigned(o.featherSide),
                 {sid_IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_0(), sid_IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_1(),
                  sid_IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_2()});
}

void ObjectSummaryVisitor::Body(const SL::SRichelieuBars& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_AREA_RICHELIEU_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_WIDTH(), o.satinWidth);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_DENSITY(), o.satinDensity);
    AddYesNo(scope, sid_IDS_SUMMARY_AREA_RICHELIEU_INC_ADD_FIRST_LAST(), o.includeFirstLastBar);
    // With type 1 and a barCount of 12 the summary names the number of bars as the method and
    // shows 12, and minGapSize is left out. With type 0 it is the other way round.
    AddPlacement(scope, o.type, sid_IDS_SUMMARY_GENERIC_NUMBER_OF_BARS(), o.minGapSize, o.barCount);
    // This heading has no value of its own, so it goes straight to the formatter. The three yes/no
    // lines after it are the underlays it introduces.
    formatter->AddSpecialText(summaryText.GetString(sid_IDS_SUMMARY_GENERIC_UNDERLAY()), Private::ITextFormatter::Italic,
                              true);
    AddYesNo(scope, sid_IDS_SUMMARY_AREA_RICHELIEU_EDGEWALK(), o.edgeWalkUnderlay);
    AddYesNo(scope, sid_IDS_SUMMARY_AREA_RICHELIEU_CENTER_ZIGZAG(), o.withLinkStitchUnderlay);
    AddYesNo(scope, sid_IDS_SUMMARY_AREA_RICHELIEU_WEB_DOUBLE_ZIGZAG(), o.additionalDZRUnderlay);
}

void ObjectSummaryVisitor::Body(const SL::STaperedMotifs& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_AREA_TAPEREDMOTIFS_TITLE(), plainText);
    CValuesScope scope(*formatter, summaryText);
    AddMotifInformation(summaryText, scope, unsigned(o.motifId));
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_REVERSE(), o.motifReverse);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MIRROR(), o.motifMirror);
    AddPlacement(scope, o.createType, sid_IDS_SUMMARY_GENERIC_NUMBER_OF_MOTIFS(), o.minGapSize, o.motifCount);
    AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_PROPORTIONAL(), o.proportional);
    // The fixed width is shown only when the motifs are not proportional.
    if (!o.proportional)
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_WIDTH(), o.fixedWidth);
    AddYesNo(scope, sid_IDS_SUMMARY_MOTIFLINE_FITTOLINE(), o.fitToLine);
    // The flag becomes an index here: false picks running, true picks triple.
    scope.AddOpt(sid_IDS_SUMMARY_TAPEREDMOTIFS_STITCHES_TYPE(), o.tripleStitch ? 1u : 0u,
                 {sid_IDS_SUMMARY_GENERIC_RUNNING(), sid_IDS_SUMMARY_GENERIC_TRIPLE()});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), o.stitchLength);
}

// Shows each motif in use under its own numbered heading, then the settings that both motifs
// share.
void ObjectSummaryVisitor::Body(const SL::SMotifFill& o)
{
    Title(summaryText, *formatter, sid_IDS_SUMMARY_MOTIFFILL_TITLE(), plainText);
    // The second motif is listed only while it is in use, so values left in motifs[1] do not
    // appear for a fill with one motif.
    const int motifsShown = o.usingMotif2 ? 2 : 1;
    for (int m = 0; m < motifsShown; ++m) {
        const SL::MotifFillMotif& motif = o.motifs[m];
        // A new scope for each motif ends with its pass of the loop, before the scope for the
        // shared settings is opened.
        CValuesScope scope(*formatter, summaryText);
        std::wstring heading = summaryText.GetString(sid_IDS_SUMMARY_GENERIC_MOTIF());
        heading += L' ';
        // Users count from 1, so motifs[0] gets the heading number 1.
        heading += std::to_wstring(m + 1);
        formatter->AddSpecialText(heading, Private::ITextFormatter::Italic, true);
        AddMotifInformation(summaryText, scope, motif.motifId);
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_HEIGHT(), int32_t(motif.height));
        scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_WIDTH(), int32_t(motif.width));
        AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_REVERSE(), motif.bReverse);
        AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MIRROR(), motif.bMirror);
    }
    CValuesScope scope(*formatter, summaryText);
    // Centring concerns the relation between the two motifs, so it is left out when there is only
    // one.
    if (o.usingMotif2)
        AddYesNo(scope, sid_IDS_SUMMARY_GENERIC_MOTIFFILL_CENTER_MOT12(), o.centreOnMotif);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_VERTICAL(), o.gapHeight);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_HORIZONTAL(), o.gapWidth);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_VERTICAL(), o.offsetHeight);
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_HORIZONTAL(), o.offsetWidth);
    // The angle is converted as for the pattern fill, so a stored 90 is shown as 270 here too.
    scope.AddValue(sid_IDS_SUMMARY_GENERIC_MOTIFFILL_ANGLE(), ShownFillAngle(o.angle));
    // The labels are in the opposite order to those of the tapered motifs, with triple first, so
    // the index is reversed as well: true gives 0 and picks triple. Change the two together.
    scope.AddOpt(sid_IDS_SUMMARY_GENERIC_STITCHTYPE(), o.isTripleRun ? 0u : 1u,
                 {sid_IDS_SUMMARY_GENERIC_TRIPLE(), sid_IDS_SUMMARY_GENERIC_RUNNING()});
    scope.AddLenHi(sid_IDS_SUMMARY_GENERIC_STITCH_LENGTH(), int32_t(o.stitchLength));
}

} // namespace QorSoftware::CanFileManager::SummaryText
