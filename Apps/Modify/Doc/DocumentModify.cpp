// Whole-design stitch modifications: compensation, break-up, density reduction, the
// stitch optimiser, one colour for the visible stitches, basting lines and cutting a
// design in two.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Window.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"

#include <algorithm>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

// Mid grey in the chart imported designs take their threads from.
Qh4::CEmbThread BastingThread()
{
    return GetNearestOldColour(0x808080, OldManufacturers(QORConfigureSettingsBase::ThreadManufacturerForImport()));
}

} // namespace

namespace {
// The common frame: checkpoint, draw state, the operation, the refresh.
template <class F> bool ModifyActiveDesign(Document& doc, const std::string& undoName, F&& operation)
{
    // The callers rely on this check: the operation gets a dereferenced design and makes no test
    // of its own. False means nothing was touched and no undo step was made.
    auto entry = doc.EligibleActiveEntry();
    if (!entry)
        return false;
    // The checkpoint must come before the operation, which changes the design in place; taken
    // later, it would record the state undo is meant to leave.
    doc.checkpointWithActionName(undoName);
    entry->IncrementDesignDrawState();
    operation(*entry->zudizoRuzodeDesign);
    doc.PostOp(entry);
    if (auto view = doc.mainView())
        view->SetNeedsDisplay(true);
    return true;
}
} // namespace

void Document::compensateStitches(int32_t amount)
{
    ModifyActiveDesign(*this, kUndoCompensateStitches,
                       [amount](auto& d) { StitchEditing::CompensateStitches(d, amount); });
}

void Document::breakUpStitches(int32_t length)
{
    ModifyActiveDesign(*this, kUndoBreakUpStitches, [length](auto& d) { StitchEditing::BreakUpStitches(d, length, true); });
}

void Document::reduceDensityTo(int32_t level, bool light, bool dense, bool veryDense, bool superDense)
{
    // Level 1 gives a limit of 15 and level 2 gives 20; any other level falls back to 8.
    const int32_t limit = level == 1 ? 15 : level == 2 ? 20 : 8;
    // The four flags select neighbouring density bands that start at 0, 8, 15 and 20. A boundary
    // is written only where the selection switches on or off, so the list is ascending and its
    // entries alternate between start and end. Dense and very dense alone give {8, 20}; all four
    // give {0}, with no end; none gives an empty list.
    std::vector<int32_t> boundaries;
    if (light)
        boundaries.push_back(0);
    if (light != dense)
        boundaries.push_back(8);
    if (dense != veryDense)
        boundaries.push_back(15);
    if (veryDense != superDense)
        boundaries.push_back(20);
    ModifyActiveDesign(*this, kUndoReduceDensity,
                       [&](auto& d) { StitchEditing::ReduceDensity(d, limit, std::move(boundaries)); });
}

int32_t Document::stitchOptimizerWithSensitivity(int32_t sensitivity, int32_t minSignificantLength,
                                                 const std::optional<std::string>& undoName, int32_t scope)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return 0;
    // Without a name no undo step is made here, which lets a caller fold the optimising into a
    // checkpoint of its own.
    if (undoName)
        checkpointWithActionName(*undoName);
    entry->IncrementDesignDrawState();
    auto& design = *entry->zudizoRuzodeDesign;
    const int64_t before = design.subDesign->GetStitchCount();
    StEdAlgorithms::StitchOptimizer(design, StitchAlgorithms::ProcessingScope(scope), sensitivity, minSignificantLength);
    const int64_t after = design.subDesign->GetStitchCount();
    PostOp(entry);
    RedrawMainView();
    // The number of stitches removed: 12000 before and 11250 after returns 750. It is negative if
    // the count grew, and 0 also when there was no eligible design.
    return int32_t(std::clamp<int64_t>(before - after, INT32_MIN, INT32_MAX));
}

int32_t Document::stitchOptimizerDefaultWithUndoString(const std::optional<std::string>& undoName, int32_t scope)
{
    const auto& settings = SharedData::configureSettings();
    // Settings are 64-bit. Clamping turns 3000000000 into 2147483647, where a plain cast would
    // give a negative number.
    const auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return stitchOptimizerWithSensitivity(narrow(settings.IntegerValue("stitchOptSensitivity")),
                                          narrow(settings.IntegerValue("stitchOptMinSignificantLength")), undoName, scope);
}

// Returns once the sheet is up. True means only that the user is being asked; the recolouring
// happens in the sheet's callback. False means there was no eligible design or no window to hold
// the sheet.
bool Document::changeVisibleStitchesToOneColour(QORConfigureSettingsBaseImportManufacturer chart)
{
    auto entry = EligibleActiveEntry();
    auto parent = WindowForSheet();
    if (!entry || !parent)
        return false;
    auto picker = ThreadSelectorViewController::initWithEffects(false, SharedData::configureSettings().IsMetricAsBool());
    // Preselects the first manufacturer in the picker whose description is among the chart's
    // names. If none matches, the picker keeps its own selection.
    if (const auto names = ToStrings(chart)) {
        const auto manufacturers = picker->threadManufacturers();
        for (size_t i = 0; i < manufacturers.size(); ++i) {
            if (manufacturers[i] &&
                std::find(names->begin(), names->end(), manufacturers[i]->description()) != names->end()) {
                picker->setSelectedManufacturerIndex(int(i));
                break;
            }
        }
    }
    m_colourPicker = picker;
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The document is held weakly, so an open sheet doesn't keep it alive. The entry is the one
    // found when the sheet opened, so the recolouring goes to that design even if another becomes
    // active meanwhile.
    parent->BeginSheet(picker->makeSheetWindow(), [weak, picker, entry](long code) {
        auto doc = weak.lock();
        if (!doc)
            return;
        const auto thread = picker->selectedThread();
        // The checkpoint is made only on a confirmed choice, so cancelling leaves no empty undo
        // step. The refresh below runs in both cases.
        if (code == 1 && thread) {
            doc->checkpointWithActionName(kUndoMonochrome);
            entry->IncrementDesignDrawState();
            StitchEditing::ChangeVisibleStitchesToOneColour(*entry->zudizoRuzodeDesign, *thread);
            // The chosen thread's manufacturer is remembered for colours added later.
            QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&*thread);
        }
        doc->PostOp(entry);
        doc->RedrawMainView();
    });
    return true;
}

bool Document::addBastingLineWithStitchLength(int32_t length, int32_t margin)
{
    const auto thread = BastingThread();
    return ModifyActiveDesign(*this, kUndoBastingLine, [&](auto& d) {
        StitchEditing::BasteVisibleStitches(d, length, margin, thread);
    });
}

// Makes one basting design around all embroidery designs together, unlike
// addBastingLineWithStitchLength, which adds the line to the active design.
bool Document::addBastingLineForAllDesignsWithStitchLength(int32_t length, int32_t margin)
{
    std::vector<const StitchEditing::CZudizoRuzodeDesign*> designs;
    for (const auto& entry : m_designList.designs)
        if (EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery) && entry->zudizoRuzodeDesign)
            designs.push_back(entry->zudizoRuzodeDesign.get());
    if (designs.empty())
        return false;
    auto basting = StitchEditing::BasteAllDesigns(designs, length, margin, BastingThread());
    if (!basting)
        return false;
    // The basting is built before the checkpoint, so a failure leaves neither an undo step nor a
    // changed list. It then goes in at index 0, moving every other design up by one.
    checkpointWithActionName(kUndoBastingLine);
    m_designList.insertDesignAtIndex(0, std::move(basting));
    ObjC::BumpForDocumentChange(kChangedDesignList, shared_from_this(), this);
    RedrawMainView();
    return true;
}

// Cuts the active design along the given line. Each point needs its corner value at the same
// index, so lists of different length are refused.
void Document::separateDesignWithPoints(const std::vector<CommonTypes::PointI>& given,
                                        const std::vector<int32_t>& givenCorners)
{
    auto entry = EligibleActiveEntry();
    if (!entry || given.size() != givenCorners.size())
        return;
    std::vector<CommonTypes::PointI> points = given;
    std::vector<int32_t> corners = givenCorners;
    // Three or more points are taken as an outline and closed if they aren't already: (0,0),
    // (100,0), (100,50) gains a fourth point (0,0) with corner value 1. Two points stay an open
    // line.
    if (points.size() >= 3 && !(points.back() == points.front())) {
        points.push_back(points.front());
        corners.push_back(1);
    }
    auto first = std::make_unique<Qh4::CEmbSubDesign>();
    auto second = std::make_unique<Qh4::CEmbSubDesign>();
    // Both parts are built apart from the list, so a cut that fails returns with the list
    // unchanged and no undo step.
    if (!StitchEditing::SeparateDesign(*entry->zudizoRuzodeDesign, points, corners, *first, *second))
        return;
    checkpointWithActionName(kUndoDesignSeparator);
    m_designList.setDesign(std::move(first));
    // The second part goes directly after the active index: with activeDesign at 2 it lands at 3.
    // The check keeps the insert position within the list.
    if (m_designList.activeDesign < m_designList.designs.size())
        m_designList.insertDesignAtIndex(m_designList.activeDesign + 1, std::move(second));
    setActiveDesign(m_designList.activeDesign, true);
    cpPopCurrentActionTool();
}

} // namespace Modify
