// The Design menu's commands that ask for their values in a sheet: break up and
// compensate stitches, the density advisor, the block transform and global morphing. Each sheet is made anew, so it starts
// from its defaults, and is let go when it ends.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/DensityAdvisor.h"
#include "Apps/Modify/Sheets/GlobalMorphing.h"
#include "Apps/Modify/Sheets/ModifyBlock.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Window.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Selection/StitchSelection.h"

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

// Common start of the parameter sheets. It does nothing if there is no window, no sheet, or a
// sheet already attached to the window. The done callback runs for any return code, so each caller
// has to test for kSheetOK itself, and it is skipped if the document has gone by then.
void Document::BeginParameterSheet(const std::shared_ptr<ModifyWindowControllerBase>& sheet,
                                   std::function<void(Document&, long)> done)
{
    auto parent = WindowForSheet();
    if (!parent || !sheet || parent->AttachedSheet())
        return;
    m_sheetWC = sheet;
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The completion holds the controller until the sheet ends.
    parent->BeginSheet(sheet->GetWindow(), [weak, sheet, done = std::move(done)](long code) {
        if (auto doc = weak.lock())
            done(*doc, code);
    });
}

// Applies only after OK. The length is multiplied by 10 and rounded to whole units: 1.25 gives
// 12.5 and so 13.
void Document::mdfyActnBreakUpStitches()
{
    if (!EligibleActiveEntry())
        return;
    auto sheet = Foundation::Make<BreakUpStitchesWC>();
    BeginParameterSheet(sheet, [sheet](Document& doc, long code) {
        if (code == kSheetOK)
            doc.breakUpStitches(Maths::RoundHalfAwayFromZero(double(sheet->length()) * 10.0));
    });
}

void Document::mdfyActnCompensateStitches()
{
    if (!EligibleActiveEntry())
        return;
    auto sheet = Foundation::Make<CompensateStitchesWC>();
    BeginParameterSheet(sheet, [sheet](Document& doc, long code) {
        if (code == kSheetOK)
            doc.compensateStitches(sheet->compensation());
    });
}

// Opens the block transform for the selection or, without one, for all visible stitches. A
// controller still held in m_modifyBlockWC means the sheet is already open, so a second call does
// nothing.
void Document::mdfyActnModifyBlock()
{
    auto entry = EligibleActiveEntry();
    if (!entry || m_modifyBlockWC)
        return;
    const auto& design = *entry->zudizoRuzodeDesign;
    CommonTypes::RectI r{};
    if (hasSelection())
        r = StitchEditing::GetSelectionRectangle(design);
    else
        StEdAlgorithms::GetVisibleStitchRectangle(design, r);
    m_modifyBlockWC = Foundation::Make<ModifyBlock>();
    // Design units are tenths of a millimetre, so a block from 250 to 1250 is 100 mm wide. The
    // edges are subtracted as doubles, which keeps a very wide block from overflowing an int.
    m_modifyBlockWC->setOriginalSizeMm({(double(r.right) - r.left) * 0.1, (double(r.bottom) - r.top) * 0.1});
    m_modifyBlockWC->setScaleX(100);
    m_modifyBlockWC->setScaleY(100);
    m_modifyBlockWC->setAngleDegrees(0);
    BeginParameterSheet(m_modifyBlockWC, [](Document& doc, long code) { doc.modifyBlockDidEnd(code); });
    if (!m_sheetWC.lock())
        m_modifyBlockWC.reset();
}

void Document::modifyBlockDidEnd(long returnCode)
{
    auto sheet = std::move(m_modifyBlockWC);
    if (returnCode != kSheetOK || !sheet)
        return;
    // The sheet's slants lean the other way from the transform's shears.
    modifyBlockWithRotateDegrees(float(sheet->angleDegrees()), float(sheet->scaleX()) * 0.01f,
                                 float(sheet->scaleY()) * 0.01f, -float(sheet->skewX()) * 0.01f,
                                 -float(sheet->skewY()) * 0.01f, false, kUndoModifyBlock);
}

void Document::mdfyActnGlobalMorphing()
{
    if (m_globalMorphingWC)
        return;
    auto sheet = Foundation::Make<GlobalMorphing>();
    sheet->setTextureImage(SharedData::configureSettings().TextureImage());
    sheet->setIs3d(drawMode() == 0);
    auto entry = ActiveEntry();
    if (!entry)
        return;
    entry->IncrementDesignDrawState();
    if (!EligibleActiveEntry())
        return;
    m_globalMorphingWC = sheet;
    sheet->setPreviewDesign(entry->zudizoRuzodeDesign);
    BeginParameterSheet(sheet, [](Document& doc, long code) { doc.globalMorphingDidEnd(code); });
    if (!m_sheetWC.lock())
        m_globalMorphingWC.reset();
}

// As in modifyBlockDidEnd, the member is emptied before the return code is tested.
void Document::globalMorphingDidEnd(long returnCode)
{
    auto sheet = std::move(m_globalMorphingWC);
    if (returnCode != kSheetOK || !sheet)
        return;
    auto p = [&sheet](const char* key) { return sheet->parameter(key); };
    // Each type reads only its own parameters, by the key names the sheet uses; a key changed on
    // one side must be changed on the other. An unknown type changes nothing.
    switch (sheet->morphingType()) {
    case 0: morphingPinchWithPercentage(p("pinchPercentage")); break;
    case 1: morphingRippleWithPercentage(p("rippleHeight"), p("rippleFrequency")); break;
    case 2: morphingSkewHorizWithPercentage(p("skewH")); break;
    case 3: morphingSkewVertWithPercentage(p("skewV")); break;
    case 4: morphingSpherizeWithPercentage(p("spherize")); break;
    case 5: morphingTwirlWithPercentage(p("twirl")); break;
    case 6: morphingWaveHorizWithPercentage(p("waveHHeight"), p("waveHFrequency")); break;
    case 7: morphingWaveVertWithPercentage(p("waveVHeight"), p("waveVFrequency")); break;
    default: break;
    }
}

// The completion is empty because ending this sheet changes nothing by itself. The sheet is given
// the document, and the reduction is done by reduceDensityFromDensityAdvisorSettings.
void Document::mdfyActnDensityAdvisor()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto sheet = Foundation::Make<DensityAdvisor>();
    sheet->setMdfyDocument(std::static_pointer_cast<Document>(shared_from_this()));
    if (const auto colour = SharedData::configureSettings().BackgroundColour())
        sheet->setBackgroundColour(*colour);
    sheet->setPreviewDesign(*entry->zudizoRuzodeDesign);
    BeginParameterSheet(sheet, [](Document&, long) {});
}

// Applies the advisor's target and its four range switches, then fetches the active entry again
// and renews the preview, so the advisor shows the reduced design.
void Document::reduceDensityFromDensityAdvisorSettings(const std::shared_ptr<DensityAdvisor>& advisor)
{
    if (!advisor)
        return;
    reduceDensityTo(advisor->reduceTo(), advisor->light(), advisor->dense(), advisor->veryDense(), advisor->superDense());
    if (auto entry = EligibleActiveEntry())
        advisor->setPreviewDesign(*entry->zudizoRuzodeDesign);
}

// Binds action names to the methods above; the sender is ignored. The names are plain strings, so
// the compiler cannot notice if one stops matching the menu's action.
void Document::DescribeSheetActions(Foundation::ClassBuilder<Document>& c)
{
    using Sender = std::shared_ptr<Foundation::Object>;
    c.Action("mdfyActnBreakUpStitches:", [](Document& d, const Sender&) { d.mdfyActnBreakUpStitches(); });
    c.Action("mdfyActnCompensateStitches:", [](Document& d, const Sender&) { d.mdfyActnCompensateStitches(); });
    c.Action("mdfyActnModifyBlock:", [](Document& d, const Sender&) { d.mdfyActnModifyBlock(); });
    c.Action("mdfyActnDensityAdvisor:", [](Document& d, const Sender&) { d.mdfyActnDensityAdvisor(); });
    c.Action("mdfyActnGlobalMorphing:", [](Document& d, const Sender&) { d.mdfyActnGlobalMorphing(); });
}

} // namespace Modify
