// The final design made from the object list for one output, the export design of the
// export dialogs, and the hoop check with its alert.
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

namespace QorSoftware::Create {

namespace {

using StitchFormats::OptimizeOptions;
using StitchFormats::SplitOptions;
using StitchFormats::SubDesignList;
using Decoration = Export::ProcessingSettings::Decoration;

// Created on first use and returned by reference, so that SetFinalDesignSteps can exchange the
// contents in place.
FinalDesignSteps& InstalledFinalDesignSteps()
{
    static FinalDesignSteps steps = DefaultFinalDesignSteps();
    return steps;
}

// Carries the user's export preferences over to the optimiser's options. Flipping is switched off
// whatever the preferences say.
OptimizeOptions FinalDesignOptimizeOptions(const ObjC::ExportSettings& e)
{
    OptimizeOptions o;
    o.combine = e.combine;
    o.removeOverlap = e.removeOverlap;
    o.colorSort = e.colorSort;
    o.decoration = e.decorations;
    o.flipDesign = false;
    o.optimizeStitchLength = e.optimizeStitchLength;
    o.flippable = false;
    // Only whether the sensitivity is set matters to the optimiser's removal here.
    o.sensitivity = e.optimizeParams.stitchLengthSensitivity != 0 ? e.optimizeParams.stitchLengthSensitivity : 0;
    o.minLength = e.optimizeParams.minStitchLength;
    return o;
}

} // namespace

void WriteDocumentTexts(Qh4::IEmbSubDesign& design, const DezudizovDocument& doc)
{
    // Always present, empty when the document has none.
    design.SetDesignText(Qh4::EmbTextType::Notes, doc.txNotes());
    design.SetDesignText(Qh4::EmbTextType::Settings, doc.txSettings());
}

// Wraps the two library calls as replaceable functions. The null arguments are fixed here, so a
// replacement only sees the designs, the options and, for the second step, the overlap positions.
FinalDesignSteps DefaultFinalDesignSteps()
{
    FinalDesignSteps steps;
    steps.optimize = [](const std::vector<const Qh4::IEmbSubDesign*>& designs, SubDesignList& out,
                        const OptimizeOptions& options) {
        return StitchFormats::OptimizeDesignsQH4(designs, out, options, nullptr, nullptr);
    };
    steps.exportProcessing = [](const SubDesignList& designs, SubDesignList& out, const OptimizeOptions& options,
                                const SplitOptions& split, const std::vector<CommonTypes::RectI>& overlap) {
        return StitchFormats::ExportProcessing(designs, out, options, split, &overlap, nullptr, nullptr);
    };
    return steps;
}

// After the swap the parameter holds the previous steps, and returning them lets the caller put
// them back later.
FinalDesignSteps SetFinalDesignSteps(FinalDesignSteps steps)
{
    std::swap(InstalledFinalDesignSteps(), steps);
    return steps;
}

// Each edge is tested separately against half the hoop, measured from the origin. In a hoop 1000
// wide, a design from -480 to 510 fails: 960 fits but 1020 does not, although the design is only
// 990 wide. An edge exactly on the limit fits.
bool BoundsFitHoop(const CommonTypes::RectI& b, double width, double height)
{
    return -2.0 * b.left <= width && -2.0 * b.top <= height && 2.0 * b.right <= width && 2.0 * b.bottom <= height;
}

// Builds a new design from the object list on every call, so the caller owns it and may change it
// freely.
std::unique_ptr<Qh4::IEmbSubDesign> DezudizovDocument::getExportDesign() const
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    m_vodList.CreateStitchesFinal(MakeCreateStitchesParams_Final(), *design);
    return design;
}

// Builds the design, attaches the objects and texts, then either hands over a plain copy or
// optimises and perhaps splits it. Each path calls the block once, before returning; an empty list
// means optimising failed.
void DezudizovDocument::makeFinalDesignWithDesignSplitting(bool designSplitting, ObjC::ExportSettings* exportSettings,
                                                           int alignmentRequest, bool doExportProcessing,
                                                           const std::function<void(FinalDesignList)>& block)
{
    // A copy, so replacing the installed steps during the run does not affect this design.
    const FinalDesignSteps steps = InstalledFinalDesignSteps();
    std::shared_ptr<Qh4::IEmbSubDesign> design = getExportDesign();

    // The objects travel inside the design so the editors can reopen it as objects.
    if (design->GetType() == Qh4::EmbSubDesignType::Embroidery) {
        const auto shapes = VodApp::AsTmpShapeList(m_vodList);
        auto record = std::make_shared<Qh4::RecreationParams::CEmbVodSubDesignParam>();
        record->StitchAttributesData =
            std::make_shared<const std::vector<uint8_t>>(QuickDesignCreation::CreateVodBytesFromShapeList(*shapes));
        design->SetRecreationParams(std::move(record));
    }
    WriteDocumentTexts(*design, *this);
    StitchAlgorithms::HideIrrelevantLongStitches(*design);

    if (!doExportProcessing) {
        // If no copy can be made, control falls through to the optimising path below.
        if (std::shared_ptr<Qh4::IEmbSubDesign> clone = design->Clone()) {
            block({std::move(clone)});
            return;
        }
    }

    ObjC::ExportSettings settings = ObjC::ReadSharedExportPreferences();
    settings.flipDesign = false;
    // Output only: whatever the caller put in is overwritten. The early return above leaves it
    // untouched.
    if (exportSettings)
        *exportSettings = settings;

    OptimizeOptions options = FinalDesignOptimizeOptions(settings);
    SubDesignList optimised;
    bool done = false;
    // Each known failure switches off the option that caused it and tries again. If removing
    // overlap fails, the second attempt runs without it but still sorts colours. Options stay off
    // for later attempts, and an unknown answer repeats the same ones.
    for (int attempt = 0; attempt < kFinalDesignOptimizeTries && !done; ++attempt) {
        // Removes whatever a failed attempt may have left behind.
        optimised.clear();
        const int answer = steps.optimize({design.get()}, optimised, options);
        switch (answer) {
        case StitchFormats::OptimizeOk: done = true; break;
        case StitchFormats::OptimizeOverlapFailed: options.removeOverlap = false; break;
        case StitchFormats::OptimizeColourSortFailed: options.colorSort = false; break;
        case StitchFormats::OptimizeShortStitchesFailed: options.optimizeStitchLength = false; break;
        default: break;
        }
    }
    if (!done) {
        block({});
        return;
    }

    FinalDesignList finalDesign = std::move(optimised);
    if (designSplitting) {
        // A request of -1 uses the stored preference, 0 means no alignment stitches and any other
        // value means yes.
        const bool alignment =
            alignmentRequest == -1 ? settings.addAlignmentStitchesForTurnableHoop : alignmentRequest != 0;
        // Remains empty without a hoop, and then the splitting is skipped.
        std::vector<CommonTypes::RectI> positions;
        if (const auto hoop = m_hoopId) {
            // The identifier's own catalogue, when it has one, over the process's.
            Hoops::HoopRef ref = hoop->getHoopRef();
            // The shared pointer has an empty owner, so it never frees the catalogue. The local
            // hoop pointer keeps the identifier alive while the reference is used.
            if (hoop->database())
                ref.database = std::shared_ptr<const Hoops::IDatabase>(std::shared_ptr<const void>(), hoop->database());
            positions = ref.GetOverlapHoops(true);
        }
        if (!positions.empty()) {
            // The designs were optimised above, so these steps are turned off here to avoid
            // applying them a second time while cutting.
            OptimizeOptions off;
            off.combine = off.removeOverlap = off.colorSort = off.optimizeStitchLength = false;
            off.decoration = Decoration::removeAllDecorations;
            off.flipDesign = false;
            off.flippable = false;
            off.sensitivity = 0;
            off.minLength = 8;
            SplitOptions split;
            split.method = int(settings.splitParams.method);
            // Kept in millimetres, cut in tenths as the export dialog does.
            split.tolerance = ObjC::IntelligentToleranceFromMillimetres(settings.splitParams.intelligentTolerance);
            split.compensation = settings.splitParams.straightLineCompensation;
            split.alignmentStitches = alignment;
            SubDesignList processed;
            // If this step fails, the optimised design goes out unsplit.
            if (steps.exportProcessing(finalDesign, processed, off, split, positions))
                finalDesign = std::move(processed);
        }
    }
    block(finalDesign);
}

// The same measurement as the checks below but without an alert. A document without a hoop counts
// as not fitting.
bool DezudizovDocument::sizeCheckAndErrorNoUIWithDesign(const Qh4::IEmbSubDesign& design) const
{
    if (!m_hoopId)
        return false;
    const auto size = m_hoopId->hoopSize();
    return BoundsFitHoop(Qh4::GetBounds(design, Qh4::EGetBounds::Stitches), size.width, size.height);
}

// Measures all the designs together as one set of bounds. The alert appears both for a design that
// is too large and for a missing hoop.
bool DezudizovDocument::sizeCheckAndErrorWithDesigns(const FinalDesignList& designs) const
{
    bool fits = false;
    if (m_hoopId) {
        const auto size = m_hoopId->hoopSize();
        fits = BoundsFitHoop(Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches), size.width, size.height);
    }
    if (!fits)
        showSizeCheckAndError();
    return fits;
}

bool DezudizovDocument::sizeCheckAndErrorWithDesign(Qh4::IEmbSubDesign& design) const
{
    // Borrowed, not owned: the caller keeps the design.
    return sizeCheckAndErrorWithDesigns({std::shared_ptr<Qh4::IEmbSubDesign>(std::shared_ptr<void>(), &design)});
}

void DezudizovDocument::showSizeCheckAndError() const
{
    RunAlertPanel_Critical(kDesignTooLargeMessage);
}

} // namespace QorSoftware::Create
