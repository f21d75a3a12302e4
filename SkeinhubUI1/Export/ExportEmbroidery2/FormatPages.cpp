/*
 * Drives two kinds of format pages in the export dialog and turns the hoop choice of the Qh4 and
 * VP3 page into engine settings. On loading, on activation and on control changes the pages
 * recompute hoop state, preview and which options are available, and write the outcome into the
 * shared options model. The settings preparer later reads only that model and not the page, so the
 * page must keep the use-hoop flag current. The registration at the end has to run before the
 * dialog's tables can offer these pages or this preparer.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"

#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::ExportEmbroideryOSX;

namespace {

// Mode 0 takes the automatic answer, 1 forces off and 2 forces on. For another mode the result is
// false and `out` stays untouched, so a caller must use `out` only after true.
bool AllowedByMode(int32_t mode, bool automatic, bool& out)
{
    switch (mode) {
    case 0: out = automatic; return true;
    case 1: out = false; return true;
    case 2: out = true; return true;
    default: return false;
    }
}

// A page without settings counts as having no designs, so callers need no null test of their own.
size_t DesignCount(const ExportEmbViewsBase& page) { return page.ee2stgs() ? page.ee2stgs()->designs().size() : 0; }

} // namespace

void QorExpEmb2_OtherExt::Describe(Foundation::ClassBuilder<QorExpEmb2_OtherExt>& c)
{
    c.Action("rotateToFitNaturalHoopPosition:", &QorExpEmb2_OtherExt::rotateToFitNaturalHoopPosition);
}

void QorExpEmb2_OtherExt::ViewDidLoad()
{
    ExportEmbViewsBase::ViewDidLoad();
    viewDidLoad_OtherHoopLogic();
}

void QorExpEmb2_OtherExt::activateView()
{
    ExportEmbViewsBase::activateView();
    setupImageAndHoopStates();
    bumpRemoveOverlapAvailability();
    setupImagePreview();
}

void QorExpEmb2_OtherExt::bumpRemoveOverlapAvailability() { bumpRemoveOverlapAvailabilityWithoutCombine(); }

// Rotation can change how the hoop and design fit, so the whole image and hoop state is set up
// again; flipping below only renews the preview.
void QorExpEmb2_OtherExt::rotateToFitNaturalHoopPosition(const std::shared_ptr<Foundation::Object>&) { setupImageAndHoopStates(); }
void QorExpEmb2_OtherExt::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }

void QorExpEmb2_VP3_4::Describe(Foundation::ClassBuilder<QorExpEmb2_VP3_4>& c)
{
    c.Action("rotateToFitNaturalHoopPosition:", &QorExpEmb2_VP3_4::rotateToFitNaturalHoopPosition)
        .Action("combineStateChanged:", &QorExpEmb2_VP3_4::combineStateChanged);
}

void QorExpEmb2_VP3_4::ViewDidLoad()
{
    ExportEmbViewsBase::ViewDidLoad();
    viewDidLoad_OtherHoopLogic();
    // Must follow the hoop logic's own loading above, which comes before isNoHoop is asked.
    // PrepareSettingsForFormat_VP3_4 reads this flag to decide whether a hoop is recorded.
    if (ee2stgs())
        ee2stgs()->qh4UseHoop = !isNoHoop();
}

void QorExpEmb2_VP3_4::activateView()
{
    ExportEmbViewsBase::activateView();
    setupImageAndHoopStates();
    // Written again at each activation and after each rotation, because the setup just above may
    // change the answer of isNoHoop.
    if (ee2stgs())
        ee2stgs()->qh4UseHoop = !isNoHoop();
    updateSplittingAvailability();
    bumpRemoveOverlapAvailability();
}

void QorExpEmb2_VP3_4::bumpRemoveOverlapAvailability()
{
    if (!ee2stgs())
        return;
    // A combine option that was never set counts as off.
    const bool combine = ee2stgs()->optimizeCombine_vpx.value_or(false);
    bool on = false;
    const int32_t mode = ee2stgs()->removeOverlapAvailability;
    // Removing overlap needs at least two designs, none with appliqué, and combining switched on.
    // Two plain designs with combine on give true; a single design gives false.
    const bool automatic = DesignCount(*this) >= 2 && designsHaveApplique() == 0 && combine;
    // Mode 2 is not a plain "on" here: it still follows the combine option, so with combine off
    // the option is unavailable. An unknown mode leaves the earlier availability as it is.
    if (AllowedByMode(mode, automatic, on))
        setRemoveOverlapIsAvailable(mode == 2 ? combine : on);
}

void QorExpEmb2_VP3_4::updateSplittingAvailability()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    // Mode 1 forces the options off, 2 forces them on and 0 asks the catalogue; another value
    // leaves the control unchanged.
    if (s->splittingOptionsAvailability == 1) {
        setSplittingOptionsIsEnabled(false);
    } else if (s->splittingOptionsAvailability == 2) {
        setSplittingOptionsIsEnabled(true);
    } else if (s->splittingOptionsAvailability == 0) {
        bool on = false;
        // Without a hoop the id stays empty, the lookup is skipped and splitting is disabled.
        const std::string id = s->hoopId() ? s->hoopId()->hoopId() : std::string();
        const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
        if (!id.empty() && catalogue) {
            const auto records = catalogue->GetHoops({id});
            // The size test comes first, as front() on an empty result would be undefined. The id
            // has to give exactly one record, of type "Multipart" or "Turnable".
            on = records.size() == 1 && std::any_of(std::begin(kQorSplittingHoopTypes), std::end(kQorSplittingHoopTypes),
                                                    [&](const char* t) { return records.front().type == t; });
        }
        setSplittingOptionsIsEnabled(on);
    }
}

void QorExpEmb2_VP3_4::rotateToFitNaturalHoopPosition(const std::shared_ptr<Foundation::Object>&)
{
    setupImageAndHoopStates();
    if (ee2stgs())
        ee2stgs()->qh4UseHoop = !isNoHoop();
}
void QorExpEmb2_VP3_4::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }
// Remove overlap depends on combine, so it is worked out again at once.
void QorExpEmb2_VP3_4::combineStateChanged(const std::shared_ptr<Foundation::Object>&) { bumpRemoveOverlapAvailability(); }

namespace QorSoftware::ExportEmbroideryOSX {

void PrepareSettingsForFormat_VP3_4(const ExportEmbroidery2Settings& o, Export::Settings& s)
{
    auto& hoop = s.hoop;
    hoop.brand = Export::Settings::Hoop::brandNone;
    std::optional<Hoops::HoopRef> used;
    // With the flag off no hoop is looked up, and only the brand and the design rotation are
    // written. With it on, the chosen hoop wins over the catalogue's default.
    if (o.qh4UseHoop) {
        if (o.hoopId()) {
            used = o.hoopId()->getHoopRef();
        } else if (const auto catalogue = Hoops::UserInterfaceHoopCatalogue()) {
            used = catalogue->GetDefaultHoop(catalogue);
        }
    }
    if (used) {
        // Works on a copy, swapped if it is not natural, so that id, hint and size below all come
        // from the same orientation.
        Hoops::HoopRef ref = *used;
        if (ref.orientation != Hoops::HoopOrientation::Natural)
            ref.SwapOrientation();
        hoop.qh4ID = ref.id;
        hoop.qh4UIHint = ref.uiHint;
        hoop.width = uint16_t(ref.width & 0xFFFF);
        hoop.height = uint16_t(ref.height & 0xFFFF);
        hoop.hoopIsRotated = ref.orientation != Hoops::HoopOrientation::Natural;
    }
    // Set with or without a hoop, since the stitches can be turned either way.
    hoop.rotateDesign90 = o.stitchesRotate90Clockwise;
    // Comes last because it needs qh4ID from above. The orientation is taken from the user's
    // identifier, as the copied ref may have been swapped; the default hoop, having no identifier,
    // counts as natural.
    if (used)
        SetupMultipartHoopInfo(hoop, hoop.qh4ID, !(o.hoopId() && o.hoopId()->isRotated90()));
}

void RegisterOtherHoopFormatPages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Both formats share one page class, but each factory call makes a new page object.
        RegisterExportEmbPage(eQh4, [] { return std::make_shared<QorExpEmb2_VP3_4>(); });
        RegisterExportEmbPage(eVp3, [] { return std::make_shared<QorExpEmb2_VP3_4>(); });
        for (int32_t f = 0; f < kEE2FormatCount; ++f)
            if (EE2FormatHasSimplePage(EFormats(f)))
                RegisterExportEmbPage(EFormats(f), [] { return std::make_shared<QorExpEmb2_OtherExt>(); });
        RegisterHoopSettingsPreparer(eQh4, PrepareSettingsForFormat_VP3_4);
        RegisterHoopSettingsPreparer(eVp3, PrepareSettingsForFormat_VP3_4);
    });
}

} // namespace QorSoftware::ExportEmbroideryOSX
