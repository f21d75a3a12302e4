/*
 * Lays out the rotate-and-crop page, publishes its members by name and carries the crop tool's
 * rectangle and corners into the picture model. User input arrives through bound setters, actions
 * and the tool's delegate calls; updateCrop and updatePerspective write the result to the model
 * and ask for a delayed preview. New pictures arrive through the observations that activatePage
 * starts: Reload passes them to the tool before the settings are written again. Selecting,
 * mirroring and the perspective settings all use m_imageSize, so Reload has to come first. The
 * page must be owned by a shared_ptr, because the delegate, observers and timers are set up from
 * shared_from_this.
 */
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/DesignPreview/QorFillAngle_0p1_Transformer.h"
#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorSavePanelWithFileFormats.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::nullopt;
using QorSoftware::optional;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The columns leave margins of 16: the tool's scroll view ends at 16 + 448 = 464, the side column
// starts at 480 and ends at 480 + 224 = 704 of 720.
constexpr double kWidth = 720, kHeight = 440;
constexpr double kSideX = 480, kSideWidth = 224;

// The owner is the page. The key paths and action names used here are plain strings that must
// match the ones registered in Describe, so a renamed property or action has to be changed in both
// places.
void BuildRotateCropPicture(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));

    // The tool view is a scroll view's document: zoom views size themselves to theirs.
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, 448, kHeight - 32));
    // The scroll view is the one view given a mask here, so extra room in a larger window is meant
    // for the picture and not for the controls.
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto tool = ctx.Make<QorToolView>(Foundation::MakeRect(0, 0, 448, kHeight - 32));
    tool->SetIdentifier("toolView");
    scroll->SetDocumentView(tool);
    view->AddSubview(scroll);
    // The page's outlets are weak pointers: they do not keep the views alive, and toolView()
    // answers null once the view is gone.
    ctx.Connect("toolView", tool);

    auto result = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(kSideX, 248, kSideWidth, 176));
    result->SetIdentifier("cropResultImageView");
    // A result larger than the view is shrunk to fit with its proportions kept; a smaller one is
    // shown at its own size rather than enlarged.
    result->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(result);
    ctx.Connect("cropResultImageView", result);

    auto angleLabel = AppKit::TextField::Label(ProgramLocalizedString("Angle:"), Foundation::MakeRect(kSideX, 214, 100, 20));
    view->AddSubview(angleLabel);
    AppKit::BindingOptions degrees;
    degrees.transformerName = "QorFillAngle_0p1_Transformer";
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kSideX + 104, 212, 80, 22));
    angle->SetIdentifier("angle");
    view->AddSubview(angle);
    // The field writes straight into the model through the page's m_model property, so no setter
    // of the page runs. The page hears of the effect when the model reports a changed
    // rotatedImage.
    ctx.Bind(angle, "value", owner, "m_model.angleX10", degrees);
    ctx.SetAction(angle, "onAngleChanged:", owner);

    AppKit::BindingOptions scale;
    scale.transformerName = "QorPerspectiveScaleTransformer";
    auto perspective = ctx.Make<AppKit::Slider>(Foundation::MakeRect(kSideX, 180, kSideWidth, 24));
    perspective->SetIdentifier("perspectiveScale");
    // updateWidthHeightScale applies the same transformer to the model's value and divides by 100,
    // so these ends stand for a factor of -1 and 1.
    perspective->SetMinValue(-100);
    perspective->SetMaxValue(100);
    view->AddSubview(perspective);
    ctx.Bind(perspective, "value", owner, "m_model.perspectiveScale", scale);
    ctx.SetAction(perspective, "perspectiveScaleChanged:", owner);

    auto rectangular = ctx.Make<AppKit::Button>(Foundation::MakeRect(kSideX, 148, kSideWidth, 22), AppKit::ButtonType::Switch);
    rectangular->SetTitle(ProgramLocalizedString("Rectangular Selection"));
    rectangular->SetIdentifier("rectangularSelection");
    view->AddSubview(rectangular);
    // Bound to the page and not to the model, because the page's setter also redraws the tool and
    // writes both selections again.
    ctx.Bind(rectangular, "value", owner, "rectangularSelection");

    // The proportion controls only where the assistant allows a fixed orientation.
    AppKit::BindingOptions negated;
    negated.transformerName = Foundation::kNegateBooleanTransformerName;
    auto fixed = ctx.Make<AppKit::Button>(Foundation::MakeRect(kSideX, 118, 120, 22), AppKit::ButtonType::Switch);
    fixed->SetTitle(ProgramLocalizedString("Fixed Ratio"));
    fixed->SetIdentifier("cropToFixedOrientation");
    view->AddSubview(fixed);
    ctx.Bind(fixed, "value", owner, "cropToFixedOrientation");
    // Views have a "hidden" value while the page has an "allow" one, hence the negation:
    // allowFixedOrientation true gives hidden false.
    ctx.Bind(fixed, "hidden", owner, "allowFixedOrientation", negated);
    auto ratio = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kSideX + 124, 116, kSideWidth - 124, 26));
    // The tags count up from 0 in the order of the titles and are bound to cropRatio, so 1:1, 5:7
    // and 7:5 must stay in the order of the values 0, 1 and 2.
    int64_t tag = QorPageRotateCropPicture::kCropRatioSquare;
    for (const char* t : {"1:1", "5:7", "7:5"})
        ratio->AddItemWithTitle(t)->SetTag(tag++);
    ratio->SetIdentifier("cropRatio");
    view->AddSubview(ratio);
    ctx.Bind(ratio, "selectedTag", owner, "cropRatio");
    ctx.Bind(ratio, "hidden", owner, "allowFixedOrientation", negated);

    const struct {
        const char* title;
        const char* action;
        double y;
    } buttons[] = {{"Select All", "onCropSelectAllPressed:", 72}, {"Automatic", "onCropAutomaticPressed:", 36}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(kSideX, b.y, kSideWidth, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        // The action's name doubles as the identifier by which the button can be found in the
        // view.
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
    }
    ctx.Connect("view", view);
}

} // namespace

// Each page constructor calls this, possibly from several threads; call_once adds the layout a
// single time.
void RegisterQorPageRotateCropPictureLayout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{QorPageRotateCropPicture::kLayoutName, BuildRotateCropPicture}});
    });
}

// The names here are what the layout's bindings and actions look up, and updateForFixedOrientation
// is listed because the delayed calls reach it by selector. The ratio passes through int64_t and
// is clamped on its way in: -1 becomes 0, the square. A value above 2 is kept; cropRatioWH then
// answers 1:1 and FixedProportionFor answers none.
void QorPageRotateCropPicture::Describe(Foundation::ClassBuilder<QorPageRotateCropPicture>& c)
{
    using P = QorPageRotateCropPicture;
    // Read-only, but it returns the model itself, so key paths such as "m_model.perspectiveScale"
    // can go through it and set values there.
    c.Property("m_model", [](const P& p) { return p.model(); })
        .Property("allowFixedOrientation", &P::allowFixedOrientation)
        .Property("cropToFixedOrientation", &P::isCropToFixedOrientation, &P::setCropToFixedOrientation)
        .Property("cropRatio", [](const P& p) { return int64_t(p.cropRatio()); },
                  [](P& p, int64_t r) { p.setCropRatio(uint32_t(std::clamp<int64_t>(r, 0, UINT32_MAX))); })
        .Property("rectangularSelection", &P::isRectangularSelection, &P::setRectangularSelection)
        .Property("cropPreviewCounter", &P::cropPreviewCounter)
        .Outlet("cropResultImageView", &P::m_cropResultImageView)
        .Outlet("toolView", &P::m_toolView)
        .Outlet("ctrlZoomPercentage", &P::m_ctrlZoomPercentage)
        .Action("onCropSelectAllPressed:", &P::onCropSelectAllPressed)
        .Action("onCropAutomaticPressed:", &P::onCropAutomaticPressed)
        .Action("onAngleChanged:", &P::onAngleChanged)
        .Action("perspectiveScaleChanged:", &P::perspectiveScaleChanged)
        .Action("savePicture:", &P::savePicture)
        .Method("updateForFixedOrientation", [](P& p, const Foundation::Value&) { p.updateForFixedOrientation(); });
}

// Has to run before the layout is built, which names the transformers as strings and makes a
// QorToolView. The constructor calls it, so it runs again for every page.
void QorPageRotateCropPicture::initialize()
{
    Make_QorFillAngle_0p1_Transformer();
    RegisterQorPictureModelTransformers();
    Foundation::RegisterClass<QorToolView>();
}

// Made in two steps because shared_from_this cannot be used inside the constructor: no shared_ptr
// owns the page yet, and the delegate is taken from one.
std::shared_ptr<QorPageRotateCropPicture> QorPageRotateCropPicture::initWithModel(std::shared_ptr<QorPictureModel> model,
                                                                                 bool allowFixedOrientation)
{
    auto page = Foundation::Make<QorPageRotateCropPicture>(std::move(model), allowFixedOrientation);
    page->SetLogicDelegate();
    return page;
}

// The model may be null; the methods that use it check for that. No delegate is set and nothing is
// observed yet.
QorPageRotateCropPicture::QorPageRotateCropPicture(std::shared_ptr<QorPictureModel> model, bool allowFixedOrientation)
    : m_model(std::move(model)), m_cropPageToolLogic(Foundation::Make<CropPageToolLogic>()),
      m_allowFixedOrientation(allowFixedOrientation)
{
    initialize();
    RegisterQorPageRotateCropPictureLayout();
}

// The members are still alive while this body runs, so the page holds its model until the tokens
// have been cancelled.
QorPageRotateCropPicture::~QorPageRotateCropPicture() { RemoveObservations(); }

// Can be called any number of times: a delegate already set is left alone. The cast is needed
// because shared_from_this returns a pointer to a base class.
void QorPageRotateCropPicture::SetLogicDelegate()
{
    // A page made directly rather than through initWithModel gets it when first used.
    if (m_cropPageToolLogic && !m_cropPageToolLogic->delegate())
        m_cropPageToolLogic->setDelegate(std::static_pointer_cast<QorPageRotateCropPicture>(shared_from_this()));
}

std::string QorPageRotateCropPicture::title() const { return ProgramLocalizedString("Rotate and Crop Picture"); }

// The base class goes first because it builds the views and fills the outlets. The delegate is set
// before the tool gets its view, so the tool can already ask the page for sizes and modes.
void QorPageRotateCropPicture::LoadView()
{
    QorAssistantPage::LoadView();
    SetLogicDelegate();
    // The layout fills the outlet directly: the crop tool gets its view here.
    if (auto view = toolView())
        setToolView(view);
}

void QorPageRotateCropPicture::initializePage(const std::shared_ptr<Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
}

void QorPageRotateCropPicture::deactivatePage() { QorAssistantPage::deactivatePage(); }

// A view set here reaches the page and the tool together; assigning m_toolView alone would leave
// the tool working with its former view.
void QorPageRotateCropPicture::setToolView(const std::shared_ptr<QorToolView>& view)
{
    m_toolView = view;
    if (m_cropPageToolLogic)
        m_cropPageToolLogic->setToolView(view);
}

// ---- activation and the model's changes -----------------------------------------

void QorPageRotateCropPicture::activatePage()
{
    // The base class gets every visit, while the steps after the early return belong to the first
    // one.
    QorAssistantPage::activatePage();
    SetLogicDelegate();
    const auto assistant = parentAssistant();
    // Back, or any later visit, keeps the user's crop.
    if ((assistant && assistant->activateInfo() == QorAssistantProtocol::kReachedGoingBack) || m_hasBeenActivated)
        return;
    // RefreshPreview drops its requests while this is false, so it has to be set by the time the
    // timers started below fire.
    m_hasBeenActivated = true;
    Observe("originalImage");
    Observe("rotatedImage");
    // The observations report later changes, so the pictures the model already holds are loaded by
    // hand. "originalImage" is the path that also zooms to fit.
    observeValueForKeyPath("originalImage");
    // Comes after the load: the automatic crop sets a rectangle on the tool, which must have the
    // picture by then.
    onCropAutomaticPressed(shared_from_this());
}

// The callback holds the page weakly, so an observation does not keep it alive, and it owns a copy
// of the key because it outlives this call. Without a model nothing is recorded and
// observationCount() stays 0.
void QorPageRotateCropPicture::Observe(const char* keyPath)
{
    if (!m_model)
        return;
    auto self = std::static_pointer_cast<QorPageRotateCropPicture>(shared_from_this());
    std::weak_ptr<QorPageRotateCropPicture> weak = self;
    const std::string key = keyPath;
    auto token = Foundation::Observe(m_model, keyPath, Foundation::kObserveNew, [weak, key](const Foundation::ObservedChange&) {
        if (auto page = weak.lock())
            page->observeValueForKeyPath(key);
    });
    m_observerCleanups.push_back(ObserverCleanup{m_model, self, key, std::move(token)});
}

// Called on closing and again by the destructor; the second call finds an empty list.
void QorPageRotateCropPicture::RemoveObservations()
{
    // Taken out first: a removal must not see the list it is being run from.
    auto cleanups = std::move(m_observerCleanups);
    m_observerCleanups.clear();
    for (auto& c : cleanups)
        c.token.Cancel();
}

// The observations end before the base class closes the page, so changes of the model during
// closing no longer reach it. A later activatePage does not start them again, since
// m_hasBeenActivated stays true.
void QorPageRotateCropPicture::closeWillBePressed()
{
    RemoveObservations();
    QorAssistantPage::closeWillBePressed();
}

// The size is set before the tool takes the picture, so a tool that asks imageSize() meanwhile
// gets the new one. Without a picture the size is 0 x 0 and the tool is handed null.
void QorPageRotateCropPicture::Reload()
{
    const auto rotated = m_model ? m_model->rotatedImage() : nullptr;
    m_imageSize = rotated ? Size{rotated->Size().width, rotated->Size().height} : Size{};
    if (m_cropPageToolLogic)
        m_cropPageToolLogic->setDataForNewSourceImage(rotated);
}

// Both keys reload the picture and write crop and corners again, since those are measured in the
// rotated picture's pixels. Other keys are ignored.
void QorPageRotateCropPicture::observeValueForKeyPath(const std::string& keyPath)
{
    const bool original = keyPath == "originalImage";
    if (!original && keyPath != "rotatedImage")
        return;
    Reload();
    updateCrop();
    updatePerspective();
    // The page's own setting is the one that counts and is written over whatever the model holds.
    if (m_model)
        m_model->setRectangularSelection(m_rectangularSelection);
    // A new original is zoomed to fit; a mere rotation leaves the user's zoom as it is.
    if (original)
        if (auto view = toolView())
            view->setModeToZoomFit();
}

// ---- selections ------------------------------------------------------------------

void QorPageRotateCropPicture::onCropSelectAllPressed(const std::shared_ptr<Object>&) { performSelectAll(ScopeForSelection()); }

// Changes just the kind of selection in use: scope 1 for the rectangle, 2 for the corners. The
// sender is not looked at, so activatePage can pass the page itself.
void QorPageRotateCropPicture::onCropAutomaticPressed(const std::shared_ptr<Object>&)
{
    performSelectAutomatic(ScopeForSelection());
}

void QorPageRotateCropPicture::performSelectAll(int scope)
{
    if (!m_cropPageToolLogic)
        return;
    m_cropPageToolLogic->setCropModeAll();
    m_cropPageToolLogic->selectAllOrAuto_setCropRect(Foundation::MakeRect(0, 0, m_imageSize.width, m_imageSize.height), scope);
}

// The mode becomes automatic even when no crop can be found; the old selection then stays. Right
// and bottom are exclusive, so {100, 150, 400, 350} gives a rectangle of 300 x 200 at (100, 150).
void QorPageRotateCropPicture::performSelectAutomatic(int scope)
{
    if (!m_cropPageToolLogic)
        return;
    m_cropPageToolLogic->setCropModeAutomatic();
    const auto r = calculateAutomaticCropFromRotatedImage();
    if (!r)
        return;
    m_cropPageToolLogic->selectAllOrAuto_setCropRect(
        Foundation::MakeRect(r->left, r->top, double(r->right) - r->left, double(r->bottom) - r->top), scope);
}

// None when there is no model, no rotated picture, or the picture cannot be converted.
optional<QorPageRotateCropPicture::RectI> QorPageRotateCropPicture::calculateAutomaticCropFromRotatedImage()
{
    const auto rotated = m_model ? m_model->rotatedImage() : nullptr;
    if (!rotated)
        return nullopt;
    QorSoftware::Graphics::CColourMap32bit bitmap;
    // The rectangle found is used as tool coordinates without scaling back, so the limit must be
    // large enough not to shrink the picture.
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(*rotated, bitmap, 0, kAutomaticCropMaximumSide))
        return nullopt;
    // Alpha is the top byte, so the comparison below asks whether it is above zero: 0xFFFFFFFF is
    // cut as colour 0xFFFFFF, while 0x00FFFFFF counts as transparent.
    const uint32_t background = m_model->backgroundColor().abgr_u32le;
    // A background with any opacity is cut as its colour; a transparent one as transparency.
    if (background > 0x00FFFFFFu)
        return bitmap.MakeAutoCropping(background & 0x00FFFFFFu, nullptr);
    return bitmap.MakeAutoCroppingForTransparent(nullptr);
}

// ---- the model's crop settings ---------------------------------------------------

Foundation::Rect QorPageRotateCropPicture::ModelCropRectFor(Rect toolRect, double pictureHeight)
{
    // In a picture 500 high, a tool rectangle at y 100 with height 50 lands at 500 - 100 - 50 =
    // 350. Mirroring twice gives the first rectangle back.
    return Foundation::MakeRect(toolRect.origin.x, pictureHeight - toolRect.origin.y - toolRect.size.height,
                                toolRect.size.width, toolRect.size.height);
}

void QorPageRotateCropPicture::updateCrop()
{
    // The mirroring needs the height of the picture the tool's rectangle belongs to, which is why
    // Reload runs before this on a new picture.
    const Rect r = m_cropPageToolLogic ? m_cropPageToolLogic->cropRect() : Rect{};
    if (m_model)
        m_model->setCropRect(m_cropPageToolLogic ? ModelCropRectFor(r, m_imageSize.height) : Rect{});
    updateWidthHeightScale();
    updateCropPreviewAfterDelay(kPreviewDelay);
}

void QorPageRotateCropPicture::updatePerspective()
{
    // The settings are read, changed and written back whole, so fields not named here keep their
    // values. The size goes along with the corners because these are positions inside that
    // picture.
    if (m_model) {
        QorRotateCropPerspectiveInformation info = m_model->perspectiveInfo();
        if (m_cropPageToolLogic)
            info.pts = m_cropPageToolLogic->perspectivePoints();
        else
            info.pts = {};
        info.imageSize = m_imageSize;
        info.widthHeightScale = 0;
        m_model->setPerspectiveInfo(info);
    }
    // Must follow the block above, which has just stored a widthHeightScale of 0.
    updateWidthHeightScale();
    updateCropPreviewAfterDelay(kPreviewDelay);
}

// Converts the model's scale to the slider's position and stores a hundredth of it: a position of
// 50 becomes 0.5.
void QorPageRotateCropPicture::updateWidthHeightScale()
{
    if (!m_model)
        return;
    QorRotateCropPerspectiveInformation info = m_model->perspectiveInfo();
    const QorPerspectiveScaleTransformer transformer;
    const Foundation::Value slider = transformer.Transform(Foundation::Value(int64_t(m_model->perspectiveScale())));
    info.widthHeightScale = float(slider.AsDouble() / 100);
    m_model->setPerspectiveInfo(info);
}

// Each of the two calls asks for a preview, but the first request is outdated by the second, so
// one refresh follows.
void QorPageRotateCropPicture::perspectiveScaleChanged(const std::shared_ptr<Object>&)
{
    updatePerspective();
    updateCrop();
}

// SetObserved stores the value and tells the bound checkbox. The model learns the new kind before
// crop and corners are written again.
void QorPageRotateCropPicture::setRectangularSelection(bool on)
{
    Foundation::SetObserved(*this, "rectangularSelection", m_rectangularSelection, on);
    if (m_model)
        m_model->setRectangularSelection(on);
    if (auto view = toolView())
        view->qorzoomview().SetNeedsDisplay(true);
    updateCrop();
    updatePerspective();
}

// ---- fixed proportions -----------------------------------------------------------

std::pair<float, float> QorPageRotateCropPicture::cropRatioWH()
{
    switch (m_cropRatio) {
    case kCropRatioPortrait5x7:
        return {5, 7};
    case kCropRatioLandscape7x5:
        return {7, 5};
    default:
        return {1, 1};
    }
}

// (true, 1) gives 5x7 and (false, 1) gives none. The upper check also keeps the index inside the
// three codes.
optional<EQorPictureModelFixedProportion> QorPageRotateCropPicture::FixedProportionFor(bool cropToFixedOrientation,
                                                                                        uint32_t cropRatio)
{
    if (!cropToFixedOrientation || cropRatio > kCropRatioLandscape7x5)
        return nullopt;
    static constexpr EQorPictureModelFixedProportion kCodes[3] = {
        eQorPictureModelFixedProportion_1x1, eQorPictureModelFixedProportion_5x7, eQorPictureModelFixedProportion_7x5};
    return kCodes[cropRatio];
}

// The reshaping waits until this setter has returned. The delayed call reads the members when it
// runs, so if the ratio changes as well within the delay, it works with both new settings.
void QorPageRotateCropPicture::setCropToFixedOrientation(bool on)
{
    Foundation::SetObserved(*this, "cropToFixedOrientation", m_cropToFixedOrientation, on);
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("updateForFixedOrientation"), Foundation::Value(),
                                  kFixedOrientationDelay);
}

void QorPageRotateCropPicture::setCropRatio(uint32_t ratio)
{
    Foundation::SetObserved(*this, "cropRatio", m_cropRatio, ratio);
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("updateForFixedOrientation"), Foundation::Value(),
                                  kFixedOrientationDelay);
}

// The model is told the proportion in either mode, but the tool's rectangle is reshaped in
// rectangle mode alone; with corners just the perspective settings are written again.
void QorPageRotateCropPicture::updateForFixedOrientation()
{
    if (m_model)
        m_model->setOptFixedProportion(FixedProportionFor(m_cropToFixedOrientation, m_cropRatio));
    if (!m_rectangularSelection) {
        updatePerspective();
        return;
    }
    if (!m_cropToFixedOrientation || !m_cropPageToolLogic)
        return;
    const auto [rw, rh] = cropRatioWH();
    const Rect r = m_cropPageToolLogic->cropRect();
    // The tool's fixed point is a share of the rectangle's size: the middle is (0.5, 0.5).
    const Rect r1 = m_cropPageToolLogic->makeCropProportional(r, false, rw, rh, Foundation::Point{0.5, 0.5});
    // Reshaping about the middle can push an edge over the picture's border, so the rectangle goes
    // through moveToImageRect before the tool takes it.
    m_cropPageToolLogic->setCropRect(m_cropPageToolLogic->moveToImageRect(r1));
    updateCrop();
    if (auto view = toolView()) {
        view->invalidateCursorRects();
        view->SetNeedsDisplay(true);
    }
}

// ---- preview and saving ----------------------------------------------------------

void QorPageRotateCropPicture::updateCropPreviewAfterDelay(double delay)
{
    // Earlier timers are not cancelled but outnumbered: after requests 1, 2 and 3 the counter is
    // 3, so timers 1 and 2 find another number and stop. The timer holds the page weakly and may
    // outlive it.
    const int32_t request = ++m_cropPreviewCounter;
    std::weak_ptr<QorPageRotateCropPicture> weak = std::static_pointer_cast<QorPageRotateCropPicture>(shared_from_this());
    Foundation::Timer::Scheduled(std::max(delay, Foundation::kMinimumTimerInterval), false, [weak, request](Foundation::Timer&) {
        if (auto page = weak.lock())
            page->RefreshPreview(request);
    });
}

void QorPageRotateCropPicture::RefreshPreview(int32_t request)
{
    // Only the newest request of a burst, and only once the page has been shown.
    if (request != m_cropPreviewCounter || !m_hasBeenActivated || !m_model)
        return;
    // Counted once the checks are passed, even if the model then gives no picture; in that case
    // the previous preview stays on view.
    ++m_cropPreviewRefreshes;
    if (auto image = m_model->croppedOrPerspectiveImage())
        if (auto view = cropResultImageView())
            view->SetImage(std::move(image));
}

void QorPageRotateCropPicture::savePicture(const std::shared_ptr<Object>&)
{
    // What is saved is the picture on view, the last finished preview, and not a fresh
    // computation.
    auto view = cropResultImageView();
    auto image = view ? view->Image() : nullptr;
    if (!image) {
        RunAlertPanel_Critical(ProgramLocalizedString("No image available to be saved"));
        return;
    }
    QorSavePictureImageWithDocModalSavePanel(image, IsViewLoaded() ? GetView()->GetWindow() : nullptr);
}
