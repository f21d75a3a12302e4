/*
 * Lays out the rotate and crop page in code, keeps its observed settings and turns a result
 * picture into the preview. The layout and the controller meet only through strings: the builder
 * binds and connects by name, and Describe maps those names to members. A page comes from init,
 * whose constructor call has the layout registered; LoadView then fills the outlets, and
 * awakeFromNib joins the tool view to the crop tool and hands over a picture that came too early.
 * Changes of angle, scale or selection kind ask for delayed work, whose outcome enters through
 * setResultImage, and that rebuilds the preview.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "Localization/ProgramStrings.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/DesignPreview/QorFillAngle_0p1_Transformer.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/SmallEditors/QorSavePanelWithFileFormats.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Builds the controls with the page as owner. The property, outlet and action names used here must
// be spelled as in Describe, since the compiler does not compare them.
void BuildRotateCrop(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 720, 440));
    // Zoom views size themselves to their document: each is a scroll view's document.
    const struct {
        const char* outlet;
        Foundation::Rect frame;
    } zoomViews[] = {{"toolView", Foundation::MakeRect(16, 60, 440, 364)}, {"preview", Foundation::MakeRect(472, 196, 232, 228)}};
    // The page keeps its outlets as weak pointers, so the view tree has to own the zoom views:
    // each goes into its scroll view, and that into the page's view.
    for (const auto& z : zoomViews) {
        auto scroll = ctx.Make<AppKit::ScrollView>(z.frame);
        auto zoomView = ctx.Make<QorToolView>(Foundation::MakeRect(0, 0, z.frame.size.width, z.frame.size.height));
        zoomView->SetIdentifier(z.outlet);
        scroll->SetDocumentView(zoomView);
        view->AddSubview(scroll);
        ctx.Connect(z.outlet, zoomView);
    }
    auto zoom = ctx.Make<AppKit::Slider>(Foundation::MakeRect(16, 24, 440, 24));
    zoom->SetIdentifier("zoomSlider");
    view->AddSubview(zoom);
    ctx.Connect("zoomSlider", zoom);

    // The field shows angleX10 through a transformer found by name, so initialize must have run
    // before this layout is built.
    AppKit::BindingOptions degrees;
    degrees.transformerName = "QorFillAngle_0p1_Transformer";
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(472, 160, 80, 22));
    angle->SetIdentifier("angle");
    view->AddSubview(angle);
    ctx.Bind(angle, "value", owner, "angleX10", degrees);
    // An edit can reach the page twice, through the binding's setter and through this action. Both
    // only ask for a delayed rotation, so the repeat does no harm.
    ctx.SetAction(angle, "rotationChanged:", owner);
    auto perspective = ctx.Make<AppKit::Slider>(Foundation::MakeRect(472, 124, 232, 24));
    perspective->SetIdentifier("perspectiveScale");
    view->AddSubview(perspective);
    ctx.Bind(perspective, "value", owner, "perspectiveScale");
    ctx.SetAction(perspective, "perspectiveScaleChanged:", owner);
    auto rectangular = ctx.Make<AppKit::Button>(Foundation::MakeRect(472, 88, 232, 22), AppKit::ButtonType::Switch);
    rectangular->SetTitle(ProgramLocalizedString("Rectangular Selection"));
    rectangular->SetIdentifier("rectangularSelection");
    view->AddSubview(rectangular);
    ctx.Bind(rectangular, "value", owner, "rectangularSelection");
    auto divider = ctx.Make<AppKit::Button>(Foundation::MakeRect(472, 56, 232, 22), AppKit::ButtonType::Switch);
    divider->SetTitle(ProgramLocalizedString("Show Divider"));
    divider->SetIdentifier("showDivider");
    view->AddSubview(divider);
    ctx.Bind(divider, "value", owner, "showDivider");
    // The switch is hidden while isFabricMode is false: an ordinary preview holds one copy and has
    // no inner border to draw.
    AppKit::BindingOptions negated;
    negated.transformerName = Foundation::kNegateBooleanTransformerName;
    ctx.Bind(divider, "hidden", owner, "isFabricMode", negated);
    ctx.SetAction(divider, "showDividerChanged:", owner);
    const struct {
        const char* title;
        const char* identifier;
        const char* action;
        double x;
    } buttons[] = {{"Select All", "selectAll", "clickSelectAll:", 472}, {"Automatic", "automatic", "clickAutomatic:", 592}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 20, 112, 24));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.identifier);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
    }
    ctx.Connect("view", view);
}

// Called for every page made, but the layout is added once per process; call_once also covers
// pages made on several threads.
void RegisterRotateCropLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{BARotateCropController::kNibName, BuildRotateCrop}}); });
}

// The picture drawn stretched into a bitmap of the cell's size in pixels; null when that
// would not be smaller than the picture.
std::shared_ptr<Graphics::Image> CellPicture(const Graphics::Image& picture, double width, double height)
{
    // Rounding up keeps a fractional cell from losing its last pixel: 499.5 becomes 500. One side
    // smaller than the picture's is enough to go on, so a 500 x 375 cell of a 1500 x 1125 picture
    // is drawn, while for a 400 x 300 picture the answer is null.
    const int32_t w = int32_t(std::ceil(width)), h = int32_t(std::ceil(height));
    const auto own = picture.Size();
    if (w <= 0 || h <= 0 || (w >= own.width && h >= own.height))
        return nullptr;
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    // Copy replaces the target pixels, alpha included, so transparent parts of the picture stay
    // transparent whatever the bitmap held before.
    context->DrawImage(picture, {0, 0, double(w), double(h)}, Graphics::CompositingOperation::Copy, 1);
    context->Flush();
    auto cell = std::make_shared<Graphics::Image>(Graphics::SizeF{double(w), double(h)});
    cell->AddRepresentation(rep);
    return cell;
}

} // namespace

// Renaming an entry here means renaming it in BuildRotateCrop and in the SetObserved call of its
// setter too.
void BARotateCropController::Describe(Foundation::ClassBuilder<BARotateCropController>& c)
{
    using P = BARotateCropController;
    c.Property("angleX10", &P::angleX10, &P::setAngleX10)
        .Property("perspectiveScale", &P::perspectiveScale, &P::setPerspectiveScale)
        .Property("rectangularSelection", &P::isRectangularSelection, &P::setRectangularSelection)
        .Property("isFabricMode", &P::isFabricMode, &P::setIsFabricMode)
        .Property("showDivider", &P::showDivider, &P::setShowDivider)
        .Outlet("toolView", &P::m_toolView)
        .Outlet("preview", &P::m_preview)
        .Outlet("zoomSlider", &P::m_zoomSlider)
        .Action("rotationChanged:", &P::rotationChanged)
        .Action("perspectiveScaleChanged:", &P::perspectiveScaleChanged)
        .Action("showDividerChanged:", &P::showDividerChanged)
        .Action("clickSelectAll:", &P::clickSelectAll)
        .Action("clickAutomatic:", &P::clickAutomatic)
        .Action("savePicture:", &P::savePicture);
}

void BARotateCropController::initialize() { Make_QorFillAngle_0p1_Transformer(); }

// Both steps come before any LoadView, which needs the layout and the transformer under their
// names.
BARotateCropController::BARotateCropController()
{
    initialize();
    RegisterRotateCropLayout();
}

BARotateCropController::~BARotateCropController() = default;

std::shared_ptr<BARotateCropController> BARotateCropController::init(const std::shared_ptr<WindowController>& controller)
{
    return init(controller, kNibName);
}

// The crop tool is attached here and not in the constructor, because setDelegate takes the page's
// shared pointer, which does not exist until Make returns. The starting values go straight into
// the fields: setRectangularSelection would already ask for a result.
std::shared_ptr<BARotateCropController> BARotateCropController::init(const std::shared_ptr<WindowController>& controller,
                                                                     const std::string& nibName)
{
    auto page = Foundation::Make<BARotateCropController>();
    page->m_nibName = nibName;
    page->setController(controller);
    page->setKeyString(kKeyOrdinary);
    page->setPageTitle(ProgramLocalizedString("Rotate and Crop Picture"));
    page->m_cropPageToolLogic = Foundation::Make<CropPageToolLogic>();
    page->m_cropPageToolLogic->setDelegate(page);
    page->m_rectangularSelection = true;
    page->m_perspectiveScale = 100;
    page->m_rectCrop = {};
    return page;
}

void BARotateCropController::LoadView()
{
    // shared_from_this needs a page held by a shared pointer, as init returns it.
    AppKit::LoadLayout(m_nibName, shared_from_this());
    awakeFromNib();
}

void BARotateCropController::setIsFabricMode(bool on)
{
    // The divider switch's hidden state is bound to this same key.
    Foundation::SetObserved(*this, "isFabricMode", m_isFabricMode, on);
    // A key the assistant chose itself stays.
    if (keyString() == kKeyOrdinary || keyString() == kKeyFabric)
        setKeyString(on ? kKeyFabric : kKeyOrdinary);
}

void BARotateCropController::awakeFromNib()
{
    // The layout fills the outlet directly: the crop tool gets its view here.
    if (auto view = toolView())
        setToolView(view);
    // Set before the waiting picture is handed on, because setNewImage puts pictures aside until
    // the layout is loaded. The move empties the field, so a second call does not hand the same
    // picture over again.
    m_hasAwakeFromNibBeenCalled = true;
    if (auto waiting = std::move(m_newImageForAwakeFromNib))
        setNewImage(waiting, true);
}

void BARotateCropController::setToolView(const std::shared_ptr<QorToolView>& view)
{
    m_toolView = view;
    if (m_cropPageToolLogic)
        m_cropPageToolLogic->setToolView(view);
}

// With no result yet, the zero delay computes one before the field is read again. That field is
// returned unchecked, so callers must be ready for null.
std::shared_ptr<Graphics::Image> BARotateCropController::modifiedImage()
{
    if (!m_images.modifiedImage)
        updateResultImageAfterDelay(0);
    return m_images.modifiedImage;
}

void BARotateCropController::setAngleX10(uint32_t angle)
{
    // 3600 is a full turn: 3650 is stored as 50 and 3600 as 0. The rotation is asked for even when
    // the value stays the same.
    Foundation::SetObserved(*this, "angleX10", m_angleX10, uint32_t(angle % 3600));
    rotateImageAfterDelay();
}

// Only stores the value, unlike setAngleX10. The new result is asked for by
// perspectiveScaleChanged, so code that sets the scale itself must ask for one too.
void BARotateCropController::setPerspectiveScale(int32_t percent)
{
    Foundation::SetObserved(*this, "perspectiveScale", m_perspectiveScale, percent);
}

void BARotateCropController::setRectangularSelection(bool on)
{
    Foundation::SetObserved(*this, "rectangularSelection", m_rectangularSelection, on);
    if (auto view = toolView())
        view->SetNeedsDisplay(true);
    updateResultImageAfterDelay(kSelectionKindDelay);
}

void BARotateCropController::setShowDivider(bool on) { Foundation::SetObserved(*this, "showDivider", m_showDivider, on); }

void BARotateCropController::rotationChanged(const std::shared_ptr<Object>&) { rotateImageAfterDelay(); }

void BARotateCropController::perspectiveScaleChanged(const std::shared_ptr<Object>&)
{
    updateResultImageAfterDelay(kPerspectiveDelay);
}

// The divider exists only in the preview, so the result picture is not computed again.
void BARotateCropController::showDividerChanged(const std::shared_ptr<Object>&) { updatePreviewImage(); }

void BARotateCropController::reset()
{
    m_images = {};
    m_premultipliedRotated = nullptr;
    // Without this, handing in the same picture after a reset would count as a repeat and be
    // ignored.
    m_lastImageIn_setNewImage.reset();
    setAngleX10(0);
    setPerspectiveScale(100);
}

void BARotateCropController::savePicture(const std::shared_ptr<Object>&)
{
    // Reads the stored result and does not go through modifiedImage(), so saving never starts a
    // computation; without a result the user gets the alert.
    auto result = m_images.modifiedImage;
    if (!result) {
        RunAlertPanel_Critical(ProgramLocalizedString("No image available to be saved"));
        return;
    }
    QorSavePictureImageWithDocModalSavePanel(result, IsViewLoaded() ? GetView()->GetWindow() : nullptr);
}

// A null image is allowed and empties the preview.
void BARotateCropController::setResultImage(std::shared_ptr<Image> image, BARotateCropImages::CM32 bitmap)
{
    m_images.SetModifiedImages(std::move(image), std::move(bitmap));
    updatePreviewImage();
}

Foundation::Size BARotateCropController::PreviewSizeFor(Foundation::Size result)
{
    // Fractions are cut off before the test, so a side below 1 gives the empty size, which
    // MakePreviewPicture answers with null.
    const int32_t w = int32_t(result.width), h = int32_t(result.height);
    if (w <= 0 || h <= 0)
        return {};
    const auto fitted = QorSoftware::Maths::FitRectInsideRect({0, 0, w, h}, {0, 0, kPreviewSide, kPreviewSide});
    return {double(fitted.right - fitted.left), double(fitted.bottom - fitted.top)};
}

std::shared_ptr<Graphics::Image> BARotateCropController::MakePreviewPicture(const std::shared_ptr<Image>& result,
                                                                           bool fabricGrid, bool divider)
{
    if (!result)
        return nullptr;
    const auto size = PreviewSizeFor({result->Size().width, result->Size().height});
    const double pw = size.width, ph = size.height;
    if (pw <= 0 || ph <= 0)
        return nullptr;
    const int grid = fabricGrid ? 2 : 1;
    // The grid draws one cell-sized copy four times instead of scaling the whole result
    // down four times on every redraw.
    auto cell = grid > 1 ? CellPicture(*result, pw / grid, ph / grid) : nullptr;
    // The full result stands in when no smaller copy was made; the drawing below stretches either
    // one to the cell.
    if (!cell)
        cell = result;
    // The handler runs at each drawing, perhaps long after this call, so it captures the picture's
    // shared pointer by value to keep it alive.
    return Graphics::DrawingHandlerImageRep::ImageWithSize({pw, ph}, false, [result = cell, pw, ph, grid, divider](Graphics::RectF) {
        auto context = Graphics::GraphicsContext::CurrentContext();
        if (!context)
            return false;
        const double cw = pw / grid, ch = ph / grid;
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j)
                context->DrawImage(*result, {j * cw, i * ch, cw, ch}, Graphics::CompositingOperation::SourceOver, 1.0);
        // On the ordinary page the divider setting has no effect, even when it is on.
        if (!divider || grid < 2)
            return true;
        Graphics::BezierPath path;
        // Starts at 1 to leave out the outer edges: a 1000 x 500 preview gets one line at x = 500
        // and one at y = 250.
        for (int k = 1; k < grid; ++k) {
            const float x = float(k) * float(pw) / float(grid), y = float(k) * float(ph) / float(grid);
            path.MoveToPoint({x, 0});
            path.LineToPoint({x, ph});
            path.MoveToPoint({0, y});
            path.LineToPoint({pw, y});
        }
        // Lines that look the same at any zoom: lengths in the view's own units.
        const double scale = std::abs(context->CurrentTransform().a);
        // At half size the scale is 0.5 and u is 2, so the width of 4 units is drawn 2 wide. For a
        // 1000 x 500 preview a dash is 2 * 1000 / 100 = 20 units, drawn 10 long. A zero scale
        // falls back to 1 to avoid the division.
        const double u = scale > 0 ? 1.0 / scale : 1.0;
        const double dash = u * std::max(pw, ph) / 100;
        path.SetLineWidth(2 * u);
        path.SetLineDash({dash, dash}, 0);
        context->Stroke(path, Graphics::Color{0, 0, 1, 1});
        // The phase of one dash moves the white dashes into the gaps of the blue ones: with 20
        // units, blue covers 0 to 20 and white 20 to 40.
        path.SetLineDash({dash, dash}, dash);
        context->Stroke(path, Graphics::Color{1, 1, 1, 1});
        return true;
    });
}

void BARotateCropController::updatePreviewImage()
{
    // Stored before the view is looked up, so previewImage() is current even when there is no
    // preview view.
    m_previewImage = MakePreviewPicture(m_images.modifiedImage, m_isFabricMode, m_showDivider);
    auto view = preview();
    if (!view)
        return;
    view->setImage(m_previewImage);
    view->setModeToZoomFit();
    // The document takes the preview picture's size, not the result's; without a picture it
    // shrinks to nothing.
    view->setDocumentSize(m_previewImage ? Foundation::Size{m_previewImage->Size().width, m_previewImage->Size().height}
                                         : Foundation::Size{});
    view->SetNeedsDisplay(true);
}

