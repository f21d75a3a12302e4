// The Design menu's commands: the hoop, the splitter set-up, moving and combining
// designs, the block transform, centring, colour sort, recolouring one block, the
// stitch optimiser and automatic trims with their reports, alignment stitches,
// monochrome and basting lines; and the document's splitter record.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Databases/HoopTypes.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/IO/chunks/SplittingRecords.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "SkeinhubUI1/Pickers/ColorTone/ColorTone.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "SkeinhubUI1/SplitAssistants/MultiPositionHoops.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

// ---- the splitter record

void Document::restoreSplitterData(const std::shared_ptr<const libQh4::Splitting>& record)
{
    // The catalogue goes in as a bare pointer, and the record in m_splittingData is the one
    // mdfyActnSplitter later hands to the assistant.
    RestoreSplitterProperties(m_splittingData, record, SharedData::hoopDatabase().get());
}

std::shared_ptr<libQh4::Splitting> Document::saveSplitterData() const
{
    // The pointer may be null here, because mdfyActnSplitter creates the record only when the
    // command first needs it.
    return SplitterRecordFromProperties(m_splittingData.get());
}

bool Document::enable_mdfyActnSplitter() const
{
    // One entry that holds a design is enough; empty slots in the list are passed over.
    for (const auto& entry : m_designList.designs)
        if (entry && entry->zudizoRuzodeDesign)
            return true;
    return false;
}

bool Document::isHoopMultipart() const
{
    // A document with no hoop counts as not multi-position. mdfyActnSplitter uses the answer to
    // decide whether the document's own hoop goes to the assistant.
    return m_hoopId && ObjC::IsHoopTypeOneOf(m_hoopId.get(), std::begin(Hoops::kMultiPositionHoopTypes),
                                             std::end(Hoops::kMultiPositionHoopTypes)) != 0;
}

bool Document::documentHasEmbellishment() const
{
    for (const auto& entry : m_designList.designs) {
        // An entry with no design gets -1, which matches none of the types tested below, so
        // EntryType is asked only about entries that hold one.
        const int32_t t = entry && entry->zudizoRuzodeDesign ? EntryType(entry.get()) : -1;
        // A single entry of one of these types makes mdfyActnSplitter refuse the whole document,
        // even if the other designs could be split.
        if (t == 4 || t == 5 || t == 6)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> Document::designsToSplit() const
{
    // Collects shared pointers in list order, skipping entries without a design or sub-design, so
    // the result can be shorter than the list or empty.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
    for (const auto& entry : m_designList.designs)
        if (entry && entry->zudizoRuzodeDesign && entry->zudizoRuzodeDesign->subDesign)
            designs.push_back(entry->zudizoRuzodeDesign->subDesign);
    // With fewer than two there is nothing to merge. A lone design is returned as the document's
    // own object, not as a copy.
    if (designs.size() < 2)
        return designs;
    return Qh4::StitchAlgorithms::MergeMultipleDesigns(designs, false, false, Qh4::StitchAlgorithms::AlignmentBehaviour(0));
}

void Document::mdfyActnSplitter()
{
    // This test comes first, but an empty document still reaches the second message, since
    // documentHasEmbellishment is false when no entry holds a design.
    if (documentHasEmbellishment()) {
        ShowAlert("Embellishment design cannot be split.", "", int(AppKit::AlertStyle::Warning), false);
        return;
    }
    if (!enable_mdfyActnSplitter()) {
        ShowAlert("There are no designs to split.", "", int(AppKit::AlertStyle::Warning), false);
        return;
    }
    // The assistant shares this record; what it lays out is saved with the document.
    if (!m_splittingData)
        m_splittingData = std::make_shared<CSplitterProperties>();
    // A set m_splitterAssistant means a sheet is already up, so a second command is ignored until
    // splitterDidEnd clears it. The record made above stays even when no sheet opens.
    auto window = WindowForSheet();
    if (!window || m_splitterAssistant)
        return;
    auto assistant = Foundation::Make<QORSplitterAssistant>();
    assistant->setSplitterProperties(m_splittingData);
    const auto exportSettings = ObjC::ReadSharedExportPreferences();
    assistant->setSensitivity(exportSettings.optimizeParams.stitchLengthSensitivity,
                              exportSettings.optimizeParams.minStitchLength, int(exportSettings.splitParams.method),
                              exportSettings.splitParams.intelligentTolerance);
    auto& settings = SharedData::configureSettings();
    assistant->setMetric(settings.IsMetricAsBool());
    const auto db = SharedData::hoopDatabase();
    assistant->setHoopDb(db.get());
    const bool turnable = isHoopMultipart();
    const auto& held = m_splittingData->hoop;
    // Tells whether the hoop kept in the record from earlier use is itself a multi-position one;
    // an empty record gives false.
    const bool heldTurnable =
        held && SplitAssistants::MultiPositionSetOf(held.get()) != SplitAssistants::MultiPositionSet::None;
    // Three cases: a multi-position document hoop is handed over; otherwise null is passed if the
    // record has no hoop or has a multi-position one. If the document's hoop is plain and the
    // record holds a plain hoop too, the call is skipped and the hoop in the record is left alone.
    if (turnable || !held || heldTurnable)
        assistant->setTurnableHoop(turnable ? m_hoopId : nullptr);
    // Stays empty when the settings hold no grid colour, so the assistant can tell "not set" from
    // a real colour.
    std::optional<QorPlatform::Graphics::Color> gridColour;
    if (const auto colour = settings.GridColour())
        gridColour = *colour;
    assistant->setGridSize(settings.value_gridSize(), gridColour);
    assistant->setDocumentObject(shared_from_this());
    const auto designs = designsToSplit();
    assistant->setDesign(&designs);
    m_splitterAssistant = assistant;
    // The completion holds the document weakly, so an open sheet does not keep it alive; if the
    // document has gone, the result is dropped.
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The catalogue stays alive while the sheet shows.
    window->BeginSheet(assistant->GetWindow(), [weak, db](long code) {
        if (auto d = weak.lock())
            d->splitterDidEnd(code);
    });
}

void Document::splitterDidEnd(long)
{
    // Whatever the code, the record may have changed.
    m_splitterAssistant.reset();
    // Marks the document as changed even after a cancel, because saveSplitterData writes out the
    // same record the assistant was working on.
    UpdateChangeCount(AppKit::DocumentChange::Done);
    RedrawMainView();
}

// ---- alerts

void Document::ShowAlert(const std::string& message, const std::string& informative, int style, bool asSheet)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle(style));
    alert->SetMessageText(message);
    alert->SetInformativeText(informative);
    // The member keeps the alert alive after this method returns, which matters for the sheet
    // form; the next alert takes its place.
    m_lastAlert = alert;
    // The sheet form is given no completion, so the user's dismissal is not reported to anyone.
    // The other form holds the caller up until the alert is closed.
    if (asSheet)
        alert->BeginSheetModal(WindowForSheet(), nullptr);
    else
        alert->RunModal();
}

// ---- the hoop

void Document::mdfyActnHoop()
{
    // m_hoopPicker doubles as the "sheet is open" flag: while it is set, choosing the command
    // again does nothing.
    auto window = WindowForSheet();
    if (!window || m_hoopPicker)
        return;
    m_hoopPicker = Foundation::Make<HoopPicker>();
    m_hoopPicker->setIsMetric(SharedData::configureSettings().IsMetricAsBool());
    const auto db = SharedData::hoopDatabase();
    m_hoopPicker->setHoopDb(db.get());
    m_hoopPicker->setHoopId(m_hoopId, true);
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The catalogue stays alive while the sheet shows.
    window->BeginSheet(m_hoopPicker->GetWindow(), [weak, db](long code) {
        if (auto d = weak.lock())
            d->hoopPickerDidEnd(code);
    });
}

void Document::hoopPickerDidEnd(long returnCode)
{
    // Moving the picker out clears the member on every path, so the command works again after a
    // cancel, while the local keeps the picker alive long enough to read its hoop.
    auto picker = std::move(m_hoopPicker);
    // Only code 1 counts as acceptance. Any other code, or a picker with no hoop chosen, leaves
    // this null and the document untouched.
    const auto hoop = returnCode == 1 && picker ? picker->currentHoop() : nullptr;
    if (!hoop)
        return;
    // The checkpoint must come before setHoopIdEx, so that undo has the old hoop to go back to.
    checkpointWithActionName(kUndoSetHoopSize);
    setHoopIdEx(hoop, true);
}

// ---- the block transform

bool Document::modifyBlockWithRotateDegrees(float degrees, float scaleX, float scaleY, float skewX, float skewY,
                                            bool use00AsOrigin, const std::string& undoName)
{
    // The pivot stays at 0,0 when the caller asks for it, when there is no eligible entry, or when
    // the rectangle found below is empty.
    double ox = 0, oy = 0;
    if (!use00AsOrigin) {
        if (auto entry = EligibleActiveEntry()) {
            const auto& design = *entry->zudizoRuzodeDesign;
            CommonTypes::RectI r;
            // The pivot follows what will be transformed: the selection if there is one, otherwise
            // the visible stitches.
            if (hasSelection())
                r = StitchEditing::GetSelectionRectangle(design);
            else
                StEdAlgorithms::GetVisibleStitchRectangle(design, r);
            // A rectangle whose right is below its left, or bottom below its top, counts as empty.
            // A single point, where they are equal, still gives a pivot.
            if (r.right >= r.left && r.bottom >= r.top) {
                // Converting to double before adding avoids integer overflow and keeps halves:
                // left -100 and right 301 give 100.5.
                ox = (double(r.left) + r.right) * 0.5;
                oy = (double(r.top) + r.bottom) * 0.5;
            }
        }
    }
    // Each step acts after the ones before it.
    struct M {
        // A point maps as x' = a*x + c*y + tx and y' = b*x + d*y + ty; the defaults are the
        // identity.
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        M then(const M& n) const
        {
            // The matrix product with n applied second, so a chain of then() calls reads in the
            // order the steps act on a point.
            return {n.a * a + n.c * b, n.b * a + n.d * b, n.a * c + n.c * d, n.b * c + n.d * d,
                    n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
        }
    };
    const double rad = double(degrees) * M_PI / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // Moves the pivot to the origin, scales, rotates, skews x, skews y, then moves back. With
    // pivot 100,0, a 45 degree turn takes 110,0 to 10,0, then to about 7.07,7.07, and finally to
    // 107.07,7.07. The skews are plain factors, not angles, and the y skew uses the x already
    // skewed. Reordering the steps changes the result.
    const M t = M{1, 0, 0, 1, -ox, -oy}
                    .then({double(scaleX), 0, 0, double(scaleY), 0, 0})
                    .then({cs, sn, -sn, cs, 0, 0})
                    .then({1, 0, double(skewX), 1, 0, 0})
                    .then({1, double(skewY), 0, 1, 0, 0})
                    .then({1, 0, 0, 1, ox, oy});
    // An exact identity, such as 0 degrees at scale 1, returns before any undo step is made. The
    // test has no tolerance: 360 degrees leaves a tiny sine and is treated as a real change.
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0)
        return false;
    // The steps are combined in double and narrowed to float once, which keeps rounding from
    // building up along the chain.
    const Maths::AffineTransform m{float(t.a), float(t.b), float(t.c), float(t.d), float(t.tx), float(t.ty)};
    applyTransformToVisibleOrSelected(&m, undoName);
    return true;
}

// ---- one thread colour

void Document::editNthColour(int32_t n)
{
    auto entry = ActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    // An entry without a sub-design counts as having no colours, so every index is refused below.
    // The signed 64-bit type keeps the comparison with n free of unsigned conversion.
    const int64_t count = entry->HasSubDesign() ? int64_t(entry->zudizoRuzodeDesign->subDesign->GetColourCount()) : 0;
    auto parent = WindowForSheet();
    // With three colours only 0, 1 and 2 pass, so the cast to an unsigned index further down never
    // sees a negative number.
    if (n < 0 || n >= count || !parent)
        return;
    auto picker = ThreadSelectorViewController::initWithEffects(true, SharedData::configureSettings().IsMetricAsBool());
    picker->setInitialThread(entry->GetThread(uint64_t(n)));
    m_colourPicker = picker;
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The completion owns the picker, because the chosen thread is read from it only after the
    // sheet ends; n is copied for the same reason.
    parent->BeginSheet(picker->makeSheetWindow(), [weak, picker, n](long code) {
        auto doc = weak.lock();
        const auto thread = picker->selectedThread();
        if (!doc || code != 1 || !thread)
            return;
        doc->adjustColourAtColourIndex(n, *thread, kUndoChangeColour);
        QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&*thread);
    });
}

// ---- colour tone

void Document::mdfyActnColorTone()
{
    // The code below reaches through the entry to its sub-design without testing either pointer,
    // so it relies on EligibleActiveEntry returning only entries that have both.
    auto entry = EligibleActiveEntry();
    auto parent = WindowForSheet();
    if (!entry || !parent)
        return;
    auto designs = std::make_shared<ColorTone::Designs>();
    // The controller works on a clone, so cancelling the sheet leaves the document's design as it
    // was.
    designs->push_back(std::shared_ptr<Qh4::IEmbSubDesign>(entry->zudizoRuzodeDesign->subDesign->Clone()));
    auto tone = Foundation::Make<ColorTone>(designs.get());
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The completion holds the controller and its designs until the sheet ends.
    parent->BeginSheet(tone->GetWindow(), [weak, tone, designs](long code) {
        auto doc = weak.lock();
        if (!doc || code != 1)
            return;
        const auto toned = tone->colorToneDesigns();
        // One design went in, so exactly one non-null design must come back; anything else is
        // treated like a cancel.
        if (toned.size() != 1 || !toned[0])
            return;
        // Taken only once the result has been checked, so a cancel leaves no empty undo step, and
        // before the design is replaced, so undo can bring the old one back.
        doc->checkpointWithActionName(kUndoColorTone);
        // Cloned again so that the document's design is separate from the one the controller still
        // holds.
        doc->designList().setDesign(toned[0]->Clone());
        ObjC::BumpForDocumentChange(kChangedDesignList, doc, doc.get());
        if (auto view = doc->mainView())
            view->SetNeedsDisplay(true);
    });
}

// ---- commands with a report

int32_t Document::mdfyActnStitchOptimizer()
{
    const int32_t removed = stitchOptimizerDefaultWithUndoString(std::string(kUndoRemoveShortStitches), 0);
    // Large enough for any count: 29 characters of text, at most 11 for a 32-bit number and the
    // closing zero make 41.
    char text[64];
    std::snprintf(text, sizeof text, "Number of stitches removed = %d", removed);
    // Shown even when the count is 0, so the user always gets an answer.
    ShowAlert("Stitch Optimizer", text, int(AppKit::AlertStyle::Informational), true);
    return removed;
}

int32_t Document::mdfyActnAddTrimsAutomatically()
{
    const int32_t added = autoAddTrimWithUndoString(std::string(kUndoAddTrimsAutomatically));
    char text[96];
    std::snprintf(text, sizeof text, "%d Trim Commands have been automatically added to your embroidery.", added);
    ShowAlert("Add Trims Automatically", text, int(AppKit::AlertStyle::Critical), false);
    return added;
}

// ---- alignment stitches and basting

void Document::mdfyActnAlignmentStitches()
{
    auto entry = ActiveEntry();
    if (!entry || !entry->zudizoRuzodeDesign || !entry->zudizoRuzodeDesign->subDesign)
        return;
    auto& sub = *entry->zudizoRuzodeDesign->subDesign;
    // The command is a toggle: the current state picks both the undo name and the new type, and
    // each branch takes its checkpoint before changing the type.
    if (isAlignmentDesign()) {
        checkpointWithActionName(kUndoAlignmentOff);
        sub.SetType(Qh4::EmbSubDesignType::Embroidery);
    } else {
        checkpointWithActionName(kUndoAlignmentOn);
        // The type depends on the position at the moment of switching on: index 0 becomes the
        // first alignment design and every other index, even one in the middle of the list,
        // becomes the last.
        sub.SetType(m_designList.activeDesign == 0 ? Qh4::EmbSubDesignType::AlignmentFirst
                                                   : Qh4::EmbSubDesignType::AlignmentLast);
    }
    // The draw state is advanced after the type is set and before observers are told and the view
    // redraws.
    entry->IncrementDesignDrawState();
    ObjC::BumpForDocumentChange(kChangedStitches, shared_from_this(), this);
    RedrawMainView();
}

namespace {
// Millimetres to 0.1 mm, half away from zero; what is no number or leaves 32 bits
// gives the stored default's value instead.
int32_t BastingUnits(double mm, double fallbackMm)
{
    // For example, 4.0 mm gives 40, while 0.25 mm gives 2.5 and rounds to 3, and -0.25 mm rounds
    // to -3.
    const double units = mm * 10.0;
    // isfinite is needed because a NaN would pass the size comparison, and converting a value
    // outside 32 bits to an integer is undefined in C++.
    if (!std::isfinite(units) || std::fabs(units) > 2147483647.0)
        return int32_t(std::lround(fallbackMm * 10.0));
    // Zero takes the second branch and still gives 0. Negative settings stay negative; they do not
    // trigger the fallback.
    return int32_t(units > 0 ? std::floor(units + 0.5) : -std::floor(0.5 - units));
}
} // namespace

bool Document::mdfyActnAutomaticBastingLine()
{
    const auto& s = SharedData::configureSettings();
    // If a setting is unusable, the stitch length falls back to 40 units and the margin to 50.
    return addBastingLineWithStitchLength(BastingUnits(s.FloatValue("bastingStitchLength"), 4.0),
                                          BastingUnits(s.FloatValue("bastingMargin"), 5.0));
}

bool Document::mdfyActnAutomaticBasteAllDesigns()
{
    const auto& s = SharedData::configureSettings();
    // Uses the same settings and fallbacks as the single-design command, so a change to one should
    // be made in both.
    return addBastingLineForAllDesignsWithStitchLength(BastingUnits(s.FloatValue("bastingStitchLength"), 4.0),
                                                       BastingUnits(s.FloatValue("bastingMargin"), 5.0));
}

} // namespace Modify

namespace Modify {

void Document::DescribeDesignMenu(QorPlatform::Foundation::ClassBuilder<Document>& c)
{
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    // Ties each menu action name to a method. The sender is ignored, and so are results such as
    // counts or success flags.
    c.Action("mdfyActnHoop:", [](Document& d, const Sender&) { d.mdfyActnHoop(); });
    c.Action("mdfyActnSplitter:", [](Document& d, const Sender&) { d.mdfyActnSplitter(); });
    c.Action("mdfyActnMoveDesignForwards:", [](Document& d, const Sender&) {
        // The active index is unsigned, so it is capped before the cast: 4294967295 becomes
        // 2147483647 instead of -1. The next two commands do the same.
        d.moveDesignDown(int32_t(std::min<uint32_t>(d.designList().activeDesign, INT32_MAX)));
    });
    c.Action("mdfyActnMoveDesignBackwards:", [](Document& d, const Sender&) {
        d.moveDesignUp(int32_t(std::min<uint32_t>(d.designList().activeDesign, INT32_MAX)));
    });
    c.Action("mdfyActnCombineDesignWithPrevious:", [](Document& d, const Sender&) {
        d.mergeDesignToAbove(int32_t(std::min<uint32_t>(d.designList().activeDesign, INT32_MAX)));
    });
    c.Action("mdfyActnRotate45:", [](Document& d, const Sender&) {
        // Passing false for use00AsOrigin turns the block about its own centre, not about 0,0;
        // scale 1 and skew 0 leave a pure rotation.
        d.modifyBlockWithRotateDegrees(45, 1, 1, 0, 0, false, kUndoRotate45);
    });
    c.Action("mdfyActnCenterInHoop:", [](Document& d, const Sender&) { d.centerVisibleInHoop(); });
    c.Action("mdfyActnColorSort:", [](Document& d, const Sender&) {
        // Has to run before the sort, so that sorting starts from the whole design on display and
        // not from a partial view.
        d.mdfyActnDisplayAll();
        d.colorSort();
    });
    c.Action("mdfyActnDisplayAll:", [](Document& d, const Sender&) { d.mdfyActnDisplayAll(); });
    c.Action("mdfyActnColorTone:", [](Document& d, const Sender&) { d.mdfyActnColorTone(); });
    c.Action("mdfyActnStitchOptimizer:", [](Document& d, const Sender&) { d.mdfyActnStitchOptimizer(); });
    c.Action("mdfyActnAddTrimsAutomatically:", [](Document& d, const Sender&) { d.mdfyActnAddTrimsAutomatically(); });
    c.Action("mdfyActnRemoveAllTrims:", [](Document& d, const Sender&) { d.removeAllTrimsInVisible(); });
    c.Action("mdfyActnAlignmentStitches:", [](Document& d, const Sender&) { d.mdfyActnAlignmentStitches(); });
    c.Action("mdfyActnReverseSelectedStitches:", [](Document& d, const Sender&) {
        d.reverseSelectedStitchesWithUndoString(std::string(kUndoReverseSelected));
    });
    c.Action("mdfyActnMonochromeDesign:", [](Document& d, const Sender&) {
        d.changeVisibleStitchesToOneColour(QORConfigureSettingsBase::ThreadManufacturerForImport());
    });
    c.Action("mdfyActnAutomaticBastingLine:", [](Document& d, const Sender&) { d.mdfyActnAutomaticBastingLine(); });
    c.Action("mdfyActnAutomaticBasteAllDesigns:", [](Document& d, const Sender&) { d.mdfyActnAutomaticBasteAllDesigns(); });
}

} // namespace Modify
