// What every format page shares: availability flags from the designs, the cached
// bounding box, the preview over the hoop and the hoop rule of the formats without a
// hoop choice of their own.
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/JefHoopLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"
#include "StitchFormatsExport/ExportPreparation.h"

#include <algorithm>
#include <limits>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::ExportEmbroideryOSX;
using QorSoftware::CommonTypes::RectI;

namespace QorSoftware::ExportEmbroideryOSX {

namespace {
// One row per sheet index; a value outside a column takes the column's fallback.
struct TwoWay {
    // Position in this array is the sheet's index, so changing the order changes what a chosen row
    // stores.
    int32_t rows[3];
    // Searches the three rows for the stored value; one that is not listed gives 0, so a sheet
    // still opens on a valid row.
    int32_t Index(int32_t value) const
    {
        for (int32_t i = 0; i < 3; ++i)
            if (rows[i] == value)
                return i;
        return 0;
    }
    // The range is tested before the array is read, so a negative or too large index gives the
    // first row.
    int32_t Value(int32_t index) const { return index >= 0 && index < 3 ? rows[index] : rows[0]; }
};
// A stored minimum length of 8 becomes index 1 and comes back as 8. A stored 7 is in no row, so it
// becomes index 0 and comes back as 6 once the user presses OK.
constexpr TwoWay kSensitivity{{0, 1, 2}}, kMinLength{{6, 8, 10}};
} // namespace

int32_t SensitivityToSheetIndex(int32_t s) { return kSensitivity.Index(s); }
int32_t SheetIndexToSensitivity(int32_t i) { return kSensitivity.Value(i); }
int32_t MinLengthToSheetIndex(int32_t l) { return kMinLength.Index(l); }
int32_t SheetIndexToMinLength(int32_t i) { return kMinLength.Value(i); }
// Only 0 to 2 are cast; another number takes decoration 0, so the drawing code is not handed an
// enum value outside that range.
Export::ProcessingSettings::Decoration DecorationFromOptions(int32_t option)
{
    using P = Export::ProcessingSettings;
    return option >= 0 && option <= 2 ? P::Decoration(option) : P::Decoration(0);
}

} // namespace QorSoftware::ExportEmbroideryOSX

// Turns the felting flip on when at least one design has a felting needle colour effect, provided
// the settings allow the automatic flip. It sets the flag but does not clear it, and since it
// reads the settings they must be given to the page before its view loads.
void ExportEmbViewsBase::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    if (!m_settings || !m_settings->hoopOrntAutoFlipForFelting)
        return;
    for (const auto& d : m_settings->designs())
        if (d && StitchFormats::ContainFeltingNeedleColourEffect(*d)) {
            m_settings->hoopOrntFlipForFelting = true;
            return;
        }
}

// Runs each time the dialog shows the page. The combine rule is worked out afresh, while the
// applique and decoration answers start as 2, meaning not yet known, and are looked up only while
// they still have that value.
void ExportEmbViewsBase::activateView()
{
    // Missing settings count as no designs under rule 0, which leaves combining unavailable.
    const size_t count = m_settings ? m_settings->designs().size() : 0;
    switch (m_settings ? m_settings->combineAvailability : 0) {
    case 0: setCombineIsAvailable(count >= 2); break;
    case 1: setCombineIsAvailable(false); break;
    case 2: setCombineIsAvailable(true); break;
    default: break;
    }
    // The scan walks stitches, which can be long, so its answer is kept as 0 or 1 and later visits
    // to the page skip it.
    if (m_haveApplique == 2) {
        bool found = false;
        if (m_settings)
            for (const auto& d : m_settings->designs()) {
                // Stop ends the walk of one design only; this test passes over the remaining
                // designs once an applique stitch has turned up.
                if (!d || found)
                    continue;
                d->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
                    if (s.stitchType != Qh4::EmbStitchType::Applique)
                        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
                    found = true;
                    return Qh4::IEmbSubDesign::VisitContinuation::Stop;
                });
            }
        m_haveApplique = found ? 1 : 0;
    }
    if (m_showDecorations == 2) {
        int8_t show = m_settings && StitchFormats::ContainBeadsDesign(m_settings->designs()) ? 1 : 0;
        // A setting of 1 shows the decoration options and 2 hides them, whatever the designs hold;
        // other values leave the bead test's answer.
        const int32_t forced = m_settings ? m_settings->exportDecoInUI : 0;
        if (forced == 1)
            show = 1;
        else if (forced == 2)
            show = 0;
        setShowDecorationsOptions(show);
    }
    // Comes after the flags are settled. It is a virtual call, so a page with its own hoop logic
    // draws its own preview here.
    setupImagePreview();
}

// Computes the box around the stitch points once and hands out the stored result afterwards, under
// a lock so that two callers cannot both fill it. The designs must therefore be in the settings
// before the first call, as a later change to them is not seen.
std::optional<RectI> ExportEmbViewsBase::getDesignBBox()
{
    const std::lock_guard<std::mutex> guard(m_bboxLock);
    if (m_bboxState == 0) {
        RectI box{};
        if (m_settings && !m_settings->designs().empty()) {
            // The edges start at the opposite extremes so that the first stitch replaces all four.
            // With a single stitch at (5, 7) the box becomes 5, 7, 5, 7.
            int32_t l = std::numeric_limits<int32_t>::max(), t = l, r = std::numeric_limits<int32_t>::min(), b = r;
            for (const auto& d : m_settings->designs())
                if (d)
                    d->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
                        l = std::min(l, s.pt.x);
                        t = std::min(t, s.pt.y);
                        r = std::max(r, s.pt.x);
                        b = std::max(b, s.pt.y);
                        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
                    });
            box.left = l;
            box.top = t;
            box.right = r;
            box.bottom = b;
        }
        // Designs without a stitch leave the extremes in place, right below left, and then no box
        // is stored.
        if (box.right >= box.left && box.bottom >= box.top)
            m_bbox = box;
        // Set even when no box was found, so that an empty result is not searched for again.
        m_bboxState = 1;
    }
    return m_bbox;
}

// An empty result means there are no settings or no hoop chosen; callers treat both alike.
std::optional<Hoops::HoopRef> ExportEmbViewsBase::getHoopRef() const
{
    if (!m_settings || !m_settings->hoopId())
        return std::nullopt;
    return m_settings->hoopId()->getHoopRef();
}

// Gives 0 when rotation is not on offer, 1 when the box is ticked and 2 when it is offered but
// clear. An unset choice counts as clear.
int ExportEmbViewsBase::rotateCheckboxState() const
{
    if (!m_rotateEnabled)
        return 0;
    return m_settings && m_settings->hoopOrntRotateToNatural.value_or(false) ? 1 : 2;
}

// Looks the hoop up by its id in the interface catalogue. Without a hoop, a catalogue or a
// matching record the answer is false, so the hoop is handled as an ordinary one.
bool ExportEmbViewsBase::hoopIsOfSpecialType() const
{
    const auto ref = getHoopRef();
    if (!ref)
        return false;
    const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
    if (!catalogue)
        return false;
    const auto records = catalogue->GetHoops({ref->id});
    return std::any_of(records.begin(), records.end(), [](const Hoops::Hoop& h) { return h.type == kQorSpecialHoopType; });
}

// Decides whether rotating may be offered at all, then derives the hoop and rotation states. The
// order matters, since rotateCheckboxState reads the enabled flag first.
void ExportEmbViewsBase::viewDidLoad_OtherHoopLogic()
{
    const auto ref = getHoopRef();
    const auto box = getDesignBBox();
    // Without a design box this is false, so a turned ordinary hoop still offers the rotation.
    const bool fits = box && ref && EmbroideryFitsInNatural(*box, *ref);
    setRotateToFitNaturalHoopIsEnabled(ref && !hoopIsOfSpecialType() && ref->orientation != Hoops::HoopOrientation::Natural && !fits);
    setupImageAndHoopStates();
}

// Turns the check box state into two values, whether the hoop is drawn and whether the stitches
// are turned. A clear box gives neither. Otherwise the hoop is drawn, and a special hoop turns the
// stitches when it is not in its natural position, while an ordinary one turns them when the
// design does not fit its natural position.
void ExportEmbViewsBase::setupImageAndHoopStates()
{
    const auto ref = getHoopRef();
    const int state = rotateCheckboxState();
    const bool natural = !ref || ref->orientation == Hoops::HoopOrientation::Natural;
    if (state == 2) {
        m_useHoop = 0;
        m_rotate = 0;
    } else if (hoopIsOfSpecialType()) {
        m_useHoop = 1;
        m_rotate = natural ? 0 : 1;
    } else {
        const auto box = getDesignBBox();
        // No hoop counts as fitting, so nothing is turned; a hoop without a design box counts as
        // not fitting.
        const bool fits = !ref || (box && EmbroideryFitsInNatural(*box, *ref));
        m_useHoop = 1;
        m_rotate = fits ? 0 : 1;
    }
    // The settings receive the same quarter turn that the preview below is drawn with, so the two
    // must be updated together.
    if (m_settings)
        m_settings->stitchesRotate90Clockwise = m_rotate == 1;
    setupImagePreview();
}

void ExportEmbViewsBase::setupImagePreview() { setupImagePreview_OHL(); }

void ExportEmbViewsBase::setupImagePreview_OHL()
{
    const bool flip = m_settings && m_settings->hoopOrntFlipForFelting.value_or(false);
    const auto hoop = m_settings ? m_settings->hoopId() : nullptr;
    std::shared_ptr<QORHoopIdentifier> shown;
    if (m_useHoop == 1 && hoop) {
        shown = hoop;
        // A turned hoop is drawn through a second identifier built from the same id and raw size.
        // The one in the settings is left as it was.
        if (!hoop->isNatural()) {
            const auto size = hoop->rawHoopSize();
            const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
            shown = QORHoopIdentifier::hoopWithIdentifier(hoop->hoopId().c_str(), true, Foundation::Value(double(size.width)),
                                                          Foundation::Value(double(size.height)), Foundation::Value(std::string()),
                                                          catalogue.get());
        }
    }
    setImageForPreview(imageForPreview(shown.get(), false, m_rotate == 1, flip));
}

// The two notifications must enclose the assignment so that observers of the key see both the old
// and the new picture. The image view is held weakly and may not exist yet, in which case only the
// stored picture changes.
void ExportEmbViewsBase::setImageForPreview(std::shared_ptr<QorPlatform::Graphics::Image> image)
{
    WillChangeValueForKey("imageForPreview");
    m_preview = std::move(image);
    DidChangeValueForKey("imageForPreview");
    if (auto view = m_imagePreviewView.lock())
        view->SetImage(m_preview);
}

// Rule 0 needs two designs and an applique answer of 0. While that answer is still 2 the option
// stays unavailable, so a page calls this after activateView has done its scan.
void ExportEmbViewsBase::bumpRemoveOverlapAvailabilityWithoutCombine()
{
    switch (m_settings ? m_settings->removeOverlapAvailability : 0) {
    case 0: setRemoveOverlapIsAvailable(m_settings && m_settings->designs().size() >= 2 && m_haveApplique == 0); break;
    case 1: setRemoveOverlapIsAvailable(false); break;
    case 2: setRemoveOverlapIsAvailable(true); break;
    default: break;
    }
}

// Gives callers a box 2 units wide and high around the origin when there are no stitch bounds, so
// that they do not have to deal with an empty size.
RectI ExportEmbViewsBase::designRectOrUnit()
{
    if (const auto box = getDesignBBox())
        return *box;
    RectI unit;
    unit.left = -1;
    unit.top = -1;
    unit.right = 1;
    unit.bottom = 1;
    return unit;
}

// Prepares the designs with the chosen decoration, turn and flip, renders them to a bitmap, and
// returns an image whose drawing block puts the hoop underneath and the stitches on top. The
// picture covers the design with its margin, widened to take in the hoop.
std::shared_ptr<QorPlatform::Graphics::Image> ExportEmbViewsBase::imageForPreview(const QORHoopIdentifier* hoop, bool outsideRect,
                                                                     bool rotate90, bool flip)
{
    StitchFormats::SubDesignList prepared;
    if (m_settings)
        StitchFormats::PrepareDesignForDrawingPreview(m_settings->designs(), prepared,
                                                      DecorationFromOptions(m_settings->decorationOptions), rotate90, flip);
    RectI bounds{};
    if (!prepared.empty())
        bounds = Qh4::GetBounds(prepared, Qh4::EGetBounds::StitchesOnly);
    // The unpadded bounds are kept apart because the red outline is drawn from them, while this
    // copy grows with the margin and the hoop.
    RectI rect = bounds;
    if (prepared.empty() || rect.right < rect.left || rect.bottom < rect.top)
        rect = RectI{};
    // A twentieth of the design's size round it.
    const int32_t mx = (rect.right - rect.left) / 20, my = (rect.bottom - rect.top) / 20;
    // The division is in whole units: a design 1000 wide gets 50 on each side and becomes 1100,
    // and one narrower than 20 gets no side margin.
    rect.left -= mx;
    rect.right += mx;
    rect.top -= my;
    rect.bottom += my;
    // The drawing block may run after the caller's raw pointer has gone, so it holds this copy
    // instead.
    std::shared_ptr<QORHoopIdentifier> hoopCopy = hoop ? hoop->copy() : nullptr;
    if (hoopCopy) {
        const RectI h = hoopCopy->hoopGraphicRect();
        rect.left = std::min(rect.left, h.left);
        rect.top = std::min(rect.top, h.top);
        rect.right = std::max(rect.right, h.right);
        rect.bottom = std::max(rect.bottom, h.bottom);
    }
    std::shared_ptr<QorPlatform::Graphics::Image> bitmap;
    Qh4::BitmapFromDesignTransform mapping;
    if (!prepared.empty()) {
        namespace Drawing = Qh4::Drawing;
        const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(Drawing::CutOutFillOSX()), -1.0f,
                                                                     Drawing::NoFlags, {});
        std::vector<uint32_t> pixels;
        CommonTypes::SizeI size{};
        Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(prepared), params, 1.0f, pixels, size, 0, &mapping);
        // The product is formed in size_t to avoid overflowing int, and a short pixel buffer is
        // refused before its data is read.
        if (size.width > 0 && size.height > 0 && pixels.size() >= size_t(size.width) * size_t(size.height)) {
            bitmap = std::make_shared<QorPlatform::Graphics::Image>();
            // The rendered rows run from the bottom; our contexts draw a picture's rows as
            // stored, so they are turned over here to stand upright in the flipped preview.
            if (!QorSoftware::Graphics::NSImageFromABGR(*bitmap, uint32_t(size.width), uint32_t(size.height), pixels.data(),
                                                        false, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                        QorSoftware::Graphics::eNSImageFlipped))
                bitmap.reset();
        }
    }
    // Converting to double before subtracting keeps very distant edges from overflowing an
    // integer.
    const double width = double(rect.right) - rect.left, height = double(rect.bottom) - rect.top;
    const auto m = mapping.bitmapToDesign;
    // Everything is captured by value, since AppKit-style drawing handlers run when the image is
    // drawn, after this method has returned.
    return QorPlatform::Graphics::DrawingHandlerImageRep::ImageWithSize(
        QorPlatform::Graphics::SizeF{width, height}, true, [=](QorPlatform::Graphics::RectF) {
            auto ctx = QorPlatform::Graphics::GraphicsContext::CurrentContext();
            if (!ctx)
                return false;
            ctx->SaveState();
            const double scale = ctx->CurrentTransform().a;
            // Moves the picture's corner to the origin so that the rest can draw in design units:
            // with left at -550, a point at -550 lands on 0.
            ctx->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(-double(rect.left), -double(rect.top)));
            if (hoopCopy) {
                hoopCopy->drawHoopForDrawType(2, 1.0f);
                hoopCopy->drawHoopForDrawType(0, 1.0f);
            }
            if (bitmap) {
                const auto sz = bitmap->Size();
                // The bitmap's pixel size times the mapping's scale gives its size in design
                // units, which lines it up with the hoop.
                ctx->DrawImage(*bitmap, QorPlatform::Graphics::RectF{m.offsetX, m.offsetY, sz.width * m.scaleX, sz.height * m.scaleY},
                               QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
            }
            if (outsideRect) {
                QorPlatform::Graphics::BezierPath path = QorPlatform::Graphics::BezierPath::WithRect(
                    double(bounds.left), double(bounds.top), double(bounds.right) - bounds.left, double(bounds.bottom) - bounds.top);
                // Dividing by the context's scale keeps the outline about one pixel wide: at scale
                // 0.5 the path is stroked 2 units wide. A scale of 0 falls back to 1.
                path.SetLineWidth(scale != 0 ? 1.0 / scale : 1.0);
                ctx->Stroke(path, QorPlatform::Graphics::Color{1, 0, 0, 1});
            }
            ctx->RestoreState();
            return true;
        });
}

void ExportEmbViewsBase::decorationsDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }
// Does nothing for the base page; pages that turn or flip their preview override it.
void ExportEmbViewsBase::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) {}

void ExportEmbViewsBase::onHelpPressed(const std::shared_ptr<Foundation::Object>&)
{
    sendShowHelpWithIdentifier(m_helpID);
}

// Opens the sheet with the stored values changed to row indexes and changes them back on OK. The
// block holds the controller, which keeps it alive while the sheet is open, but holds the settings
// weakly, so closing after they are gone writes nothing.
void ExportEmbViewsBase::optimizeStitchLengthOptions(const std::shared_ptr<Foundation::Object>&)
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    if (!window || !m_settings)
        return;
    auto sheet = std::make_shared<StitchOptionsController>();
    sheet->setLengthSensitivity(uint64_t(SensitivityToSheetIndex(m_settings->optimizeStitchLengthOptions.sensitivity)));
    sheet->setMinLength(uint64_t(MinLengthToSheetIndex(m_settings->optimizeStitchLengthOptions.minSigStitchLength)));
    std::weak_ptr<ExportEmbroidery2Settings> model = m_settings;
    window->BeginSheet(sheet->GetWindow(), [sheet, model](long code) {
        auto s = model.lock();
        // Only code 1 stores the values; any other way of closing leaves the settings untouched.
        if (code != 1 || !s)
            return;
        s->optimizeStitchLengthOptions = {SheetIndexToSensitivity(int32_t(sheet->lengthSensitivity())),
                                          SheetIndexToMinLength(int32_t(sheet->minLength()))};
    });
}

// Works like the stitch length sheet, but its values pass straight through in both directions with
// no index tables. All four are written together on OK.
void ExportEmbViewsBase::splittingOptions(const std::shared_ptr<Foundation::Object>&)
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    if (!window || !m_settings)
        return;
    auto sheet = std::make_shared<SplittingOptionsController>();
    sheet->setMethod(m_settings->splittingMethod);
    sheet->setTolerance(m_settings->splittingTolerance);
    sheet->setAlignment(m_settings->splittingAddAlignmentStitchesForTurnable);
    sheet->setCompensation(m_settings->splittingStraightLineCompensation);
    std::weak_ptr<ExportEmbroidery2Settings> model = m_settings;
    window->BeginSheet(sheet->GetWindow(), [sheet, model](long code) {
        auto s = model.lock();
        if (code != 1 || !s)
            return;
        s->splittingMethod = sheet->method();
        s->splittingTolerance = sheet->tolerance();
        s->splittingAddAlignmentStitchesForTurnable = sheet->alignment();
        s->splittingStraightLineCompensation = sheet->compensation();
    });
}
