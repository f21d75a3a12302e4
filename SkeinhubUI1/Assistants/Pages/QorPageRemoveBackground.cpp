/*
 * Lets the user make parts of a picture transparent, by flood fill or with square erasers, and
 * undo each action. Mouse events reach the page from the preview; a restore step is registered
 * first, then the change is written through the model into m_outputImage, and the preview is told
 * that the content changed. The selected tool also decides the cursor, and the cursor image in
 * turn sets m_eraserSize, so erasing depends on qorResetCursorRects having run. Pointer positions
 * are in the preview's document units and are scaled to the picture's before anything is cleared.
 * The model receives the result when the page is left or the assistant finished.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageRemoveBackground.h"

#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Maths/PixelLines.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Gfx = QorSoftware::Graphics;

namespace {

constexpr const char* kLayoutName = "QorPageRemoveBackground";
constexpr int32_t kKeepSize = 1 << 20;
// One index runs through the keys, the cursors, the button titles and m_tools, and the button tag
// is that index plus one. Reordering one list means reordering them all, and the keys must equal
// the property names in Describe.
constexpr const char* kToolKeys[4] = {"isFloodFillSelected", "isLargeEraserSelected", "isMediumEraserSelected",
                                      "isSamllEraserSelected"};
constexpr const char* kToolCursors[4] = {"Cursor_EraseFloodFill", "Cursor_Eraser_20", "Cursor_Eraser_8", "Cursor_Eraser_4"};

void BuildRemoveBackground(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 620, 420));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, 460, 388));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 460, 388));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);
    const char* titles[4] = {"Flood Fill", "Large Eraser", "Medium Eraser", "Small Eraser"};
    for (int i = 0; i < 4; ++i) {
        auto tool = ctx.Make<AppKit::Button>(Foundation::MakeRect(492, 372 - 36 * i, 112, 28), AppKit::ButtonType::PushOnPushOff);
        tool->SetTitle(ProgramLocalizedString(titles[i]));
        tool->SetIdentifier(kToolKeys[i]);
        tool->SetTag(i + 1);
        view->AddSubview(tool);
        ctx.Bind(tool, "value", owner, kToolKeys[i]);
        ctx.SetAction(tool, "onFunctionPressed:", owner);
    }
    const struct {
        const char* title;
        const char* action;
        double y;
    } buttons[] = {{"Undo", "onUndoPressed:", 200}, {"Reset", "onResetPressed:", 164}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(492, b.y, 112, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        // The Undo button alone follows canUndo, so it is greyed out whenever UpdateCanUndo last
        // found nothing to undo.
        if (std::string(b.action) == "onUndoPressed:")
            ctx.Bind(button, "enabled", owner, "canUndo");
    }
    ctx.Connect("view", view);
}

void RegisterRemoveBackgroundLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kLayoutName, BuildRemoveBackground}}); });
}

std::shared_ptr<Graphics::Image> CopyOf(const std::shared_ptr<Graphics::Image>& image)
{
    if (!image)
        return nullptr;
    // Encoding and decoding again gives a picture that shares no pixels with the original. An
    // empty encoding counts as failure and gives null.
    const auto tiff = image->TIFFRepresentation();
    return tiff.empty() ? nullptr : Graphics::Image::WithData(tiff.data(), tiff.size());
}

// Half away from zero.
int32_t RoundHalfAway(double v) { return int32_t(std::round(v)); }

// The segment clipped to the rectangle (Liang-Barsky); false when none of it is inside.
bool ClipSegment(Foundation::Point& a, Foundation::Point& b, double x0, double y0, double x1, double y1)
{
    // The part kept runs from t0 to t1, as fractions of the way from a to b. For (0, 5) to (100,
    // 5) in a rectangle of x 20 to 60 and y 0 to 10, the left edge raises t0 to 0.2 and the right
    // edge lowers t1 to 0.6, leaving (20, 5) to (60, 5).
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge, so it lies wholly on one side and there is nothing
        // to divide by. A click, where both ends coincide, takes this branch for all four edges
        // and comes out unchanged if it is inside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, which can only move the start
        // forward; a positive one means it leaves, which can only move the end back.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is saved because a is overwritten before b is computed from it.
    const Foundation::Point from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

} // namespace

void QorClearSquaresInPicture(Graphics::Image& image, const std::vector<PointI>& points, Foundation::Size size)
{
    const auto picture = image.Size();
    if (points.empty() || picture.width <= 0 || picture.height <= 0 || size.width <= 0 || size.height <= 0)
        return;
    std::shared_ptr<Graphics::BitmapImageRep> rep;
    // With several representations, clearing one would leave the others showing the old content,
    // so such a picture takes the redrawing path below.
    if (image.Representations().size() == 1)
        rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(image.Representations().front());
    // Pixels of four 8-bit samples are cleared where they are; anything else is redrawn
    // into such a bitmap first.
    if (!rep || rep->BitsPerSample() != 8 || rep->SamplesPerPixel() != 4 || rep->IsPlanar() || rep->BitsPerPixel() != 32) {
        Gfx::CColourMap32bit bitmap;
        auto redrawn = std::make_shared<Graphics::Image>();
        if (!Gfx::NSImageToCM32LimitSize(image, bitmap, 0, kKeepSize) ||
            !Gfx::NSImageFromCM32(*redrawn, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
            return;
        // The redrawn bitmap may differ in size from the picture as measured in its own units.
        // Restoring that size keeps the points' coordinates and the scale computed below valid.
        redrawn->SetSize(picture);
        // Assigning into the caller's object keeps its identity, so whoever holds that picture
        // gets the redrawn one. The representation is then fetched from the assigned picture,
        // since that is the one to be cleared.
        image = *redrawn;
        rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(image.Representations().front());
        if (!rep)
            return;
    }
    const int32_t w = rep->PixelsWide(), h = rep->PixelsHigh();
    // Pixels per picture unit. With 400 pixels over a width of 200 the factor is 2, so a square of
    // side 20 centred at x = 50 covers columns 80 up to but not including 120.
    const double sx = w / picture.width, sy = h / picture.height;
    uint8_t* data = rep->BitmapData();
    const int32_t stride = rep->BytesPerRow();
    for (const auto& p : points) {
        // Lower-left picture points to pixel columns and bottom-up rows.
        const int32_t left = std::max(0, RoundHalfAway((p.x - size.width / 2) * sx));
        const int32_t right = std::min(w, RoundHalfAway((p.x + size.width / 2) * sx));
        const int32_t bottom = std::max(0, RoundHalfAway((p.y - size.height / 2) * sy));
        const int32_t top = std::min(h, RoundHalfAway((p.y + size.height / 2) * sy));
        for (int32_t row = bottom; row < top; ++row) {
            uint8_t* line = data + size_t(h - 1 - row) * size_t(stride);
            // A square lying wholly to the left or right of the picture leaves right at or below
            // left after clamping, and the fill must not get a reversed range. Zero in all four
            // samples clears the alpha along with the colour.
            if (right > left)
                std::fill(line + size_t(left) * 4, line + size_t(right) * 4, uint8_t(0));
        }
    }
}

void QorPageRemoveBackground::Describe(Foundation::ClassBuilder<QorPageRemoveBackground>& c)
{
    using P = QorPageRemoveBackground;
    c.Property("isFloodFillSelected", &P::isFloodFillSelected, &P::setIsFloodFillSelected)
        .Property("isLargeEraserSelected", &P::isLargeEraserSelected, &P::setIsLargeEraserSelected)
        .Property("isMediumEraserSelected", &P::isMediumEraserSelected, &P::setIsMediumEraserSelected)
        .Property("isSamllEraserSelected", &P::isSamllEraserSelected, &P::setIsSamllEraserSelected)
        .Property("canUndo", &P::canUndo)
        .Outlet("ctrlPreview", &P::ctrlPreview)
        .Outlet("ctrlZoomPercentage", &P::ctrlZoomPercentage)
        .Action("onUndoPressed:", &P::onUndoPressed)
        .Action("onResetPressed:", &P::onResetPressed)
        .Action("onFunctionPressed:", &P::onFunctionPressed);
}

QorPageRemoveBackground::QorPageRemoveBackground(std::shared_ptr<QorRemoveBackgroundModelProtocol> model)
    : m_model(std::move(model))
{
    RegisterRemoveBackgroundLayout();
}

QorPageRemoveBackground::~QorPageRemoveBackground() = default;

std::string QorPageRemoveBackground::title() const { return ProgramLocalizedString("Remove Background"); }

void QorPageRemoveBackground::SetTool(int index, bool on)
{
    Foundation::SetObserved(*this, kToolKeys[index], m_tools[index], on);
}

int64_t QorPageRemoveBackground::SelectedTool() const
{
    // Should more than one flag be set, the lowest index wins. The result is a tag, counted from
    // one, hence the subtraction wherever it indexes an array.
    for (int i = 0; i < 4; ++i)
        if (m_tools[i])
            return i + 1;
    return kNoTool;
}

std::shared_ptr<Foundation::UndoManager> QorPageRemoveBackground::undoManager() const
{
    // Prefers the manager that the view supplies and creates one of its own, on first need, when
    // there is none. The view is not loaded just to ask. The answer can change once the view
    // exists, so callers ask again each time and do not keep the pointer.
    if (IsViewLoaded())
        if (auto own = const_cast<QorPageRemoveBackground*>(this)->GetView()->GetUndoManager())
            return own;
    if (!m_ownUndoManager)
        const_cast<QorPageRemoveBackground*>(this)->m_ownUndoManager = Foundation::Make<Foundation::UndoManager>();
    return m_ownUndoManager;
}

void QorPageRemoveBackground::UpdateCanUndo()
{
    // The undo manager does not set m_canUndo itself, so this has to follow whatever adds, undoes
    // or removes steps. Otherwise the Undo button keeps its old state.
    Foundation::SetObserved(*this, "canUndo", m_canUndo, undoManager()->CanUndo());
}

void QorPageRemoveBackground::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    GetView();
    if (auto preview = ctrlPreview.lock())
        preview->setController(shared_from_this());
}

void QorPageRemoveBackground::ShowFitted()
{
    if (auto preview = ctrlPreview.lock()) {
        preview->setPhotoInput(m_outputImage);
        preview->ZoomFit();
    }
}

void QorPageRemoveBackground::activatePage()
{
    QorAssistantPage::activatePage();
    // An earlier result takes precedence, so coming back to the page continues the work. The copy
    // made below keeps the edits away from the model's own picture until the page hands over its
    // result.
    auto picture = m_model->removeBackgroundOutput();
    if (!picture)
        picture = m_model->removeBackgroundInput();
    m_outputImage = CopyOf(picture);
    ShowFitted();
    // Steps from an earlier visit would put that visit's pictures into the new one, so they are
    // dropped before canUndo is worked out.
    undoManager()->RemoveAllActions();
    UpdateCanUndo();
}

void QorPageRemoveBackground::deactivatePage()
{
    m_model->setRemoveBackgroundOutput(m_outputImage);
    QorAssistantPage::deactivatePage();
}

bool QorPageRemoveBackground::finishAssistantPressed()
{
    // The result is stored before the base class handles the finish, so that whatever it starts
    // finds the edited picture in the model.
    m_model->setRemoveBackgroundOutput(m_outputImage);
    return QorAssistantPage::finishAssistantPressed();
}

void QorPageRemoveBackground::RegisterRestoreStep()
{
    // Has to be called before the picture is changed, because the copy taken here is what undo
    // brings back. Every step holds a whole picture, so memory grows with the number of steps. The
    // closure receives the page as an argument and does not capture it.
    auto copy = CopyOf(m_outputImage);
    undoManager()->RegisterUndo<QorPageRemoveBackground>(std::static_pointer_cast<QorPageRemoveBackground>(shared_from_this()),
                                                         [copy](QorPageRemoveBackground& page) { page.setImage(copy); });
}

void QorPageRemoveBackground::onUndoPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto undo = undoManager();
    // A step registered in this pass is closed first, so that it is the one undone.
    while (undo->GroupingLevel() > 0)
        undo->EndUndoGrouping();
    undo->Undo();
    UpdateCanUndo();
    // The undo step replaced the content of the picture object that the preview already has, so a
    // content notice is enough and the zoom stays as it is.
    if (auto preview = ctrlPreview.lock())
        preview->PictureContentChanged();
}

void QorPageRemoveBackground::onResetPressed(const std::shared_ptr<Foundation::Object>&)
{
    // Reset can itself be undone: the edited picture is saved before m_outputImage is pointed at a
    // fresh copy of the input. As that is a new object, it is given to the preview again instead
    // of being announced as changed content.
    RegisterRestoreStep();
    m_outputImage = CopyOf(m_model->removeBackgroundInput());
    ShowFitted();
    UpdateCanUndo();
}

void QorPageRemoveBackground::onFunctionPressed(const std::shared_ptr<Foundation::Object>& sender)
{
    const auto view = std::dynamic_pointer_cast<AppKit::View>(sender);
    if (view)
        selectTool(view->Tag());
}

void QorPageRemoveBackground::selectTool(int64_t tag)
{
    // Makes the four buttons act as one choice: the tool with this tag is switched on and the
    // others off. A tag outside 1 to 4 leaves no tool selected.
    for (int i = 0; i < 4; ++i)
        SetTool(i, i + 1 == tag);
    // Makes the window ask for its cursors again, which leads to qorResetCursorRects and so to the
    // new eraser size. Without this the old cursor and size would stay after a change of tool.
    if (auto preview = ctrlPreview.lock())
        if (auto window = preview->GetWindow())
            window->InvalidateCursorRects();
}

bool QorPageRemoveBackground::qorResetCursorRects(QorViewPhoto& view)
{
    const int64_t tool = SelectedTool();
    if (tool == kNoTool)
        return false;
    auto image = SkeinhubUI1Locator::ImageForResource(kToolCursors[tool - 1], "png");
    if (!image)
        return false;
    const auto size = image->Size();
    // The fill acts at the image's corner, while an eraser is held at its middle because the
    // cleared square is centred on the pointer.
    const Foundation::Point hotSpot = tool == kFloodFill ? Foundation::Point{0, 0} : Foundation::Point{size.width / 2, size.height / 2};
    auto cursor = std::make_shared<AppKit::Cursor>(kToolCursors[tool - 1], image, hotSpot);
    const auto window = view.GetWindow();
    // The eraser's size is taken from its cursor image, in device pixels: an image 20 wide at a
    // backing scale of 2 gives 40. eraseOutputImageFromPoint divides by the scale again, which
    // returns 20.
    m_eraserSize = int32_t(size.width * (window ? window->BackingScaleFactor() : 1.0));
    view.AddCursorRect(view.VisibleRect(), cursor);
    // A cursor rectangle takes effect when the pointer moves into it, so the cursor is also set at
    // once for a pointer already over the view.
    cursor->Set();
    return true;
}

Foundation::Size QorPageRemoveBackground::DocumentSize() const
{
    auto preview = ctrlPreview.lock();
    // An empty size stands for a missing preview; both callers refuse it before they divide by it.
    return preview ? preview->DocumentSize() : Foundation::Size{};
}

void QorPageRemoveBackground::qorMouseDown(QorViewPhoto& view, Point point)
{
    if (!m_outputImage)
        return;
    // One step is registered for each press and none while dragging, so a whole stroke is undone
    // at once.
    RegisterRestoreStep();
    UpdateCanUndo();
    const int64_t tool = SelectedTool();
    if (tool == kFloodFill) {
        setImage(floodFillFromPoint(point));
    } else if (tool != kNoTool) {
        // The same point twice clears a single square, and m_lastPoint then becomes the start of
        // the first dragged segment.
        eraseOutputImageFromPoint(point, point);
        m_lastPoint = point;
    }
    // The preview draws its own converted copy of the picture.
    view.PictureContentChanged();
}

void QorPageRemoveBackground::qorMouseDragged(QorViewPhoto& view, Point point)
{
    const int64_t tool = SelectedTool();
    if (tool == kNoTool || tool == kFloodFill || !m_outputImage)
        return;
    // Each segment starts where the last one ended, so a fast stroke has no gaps. The points are
    // passed by value, so the clipping inside does not shift m_lastPoint away from the true
    // pointer position.
    eraseOutputImageFromPoint(m_lastPoint, point);
    m_lastPoint = point;
    view.PictureContentChanged();
}

void QorPageRemoveBackground::setImage(const std::shared_ptr<Image>& image)
{
    // Writes into the existing picture object, for both the flood fill and the undo steps. It
    // registers no undo step and sends no notice to the preview; callers do that.
    if (m_outputImage)
        m_model->setRemoveBackgroundImage(*m_outputImage, image);
}

void QorPageRemoveBackground::photoInputChanged()
{
    if (auto zoom = ctrlZoomPercentage.lock())
        zoom->PhotoInputChanged();
}

void QorPageRemoveBackground::eraseOutputImageFromPoint(Point from, Point to)
{
    // The size is zero until an eraser's or the fill's cursor has been set up, and a square
    // without a size has nothing to clear.
    if (m_eraserSize == 0 || !m_outputImage)
        return;
    const auto document = DocumentSize();
    if (document.width <= 0 || document.height <= 0)
        return;
    auto preview = ctrlPreview.lock();
    auto window = preview ? preview->GetWindow() : nullptr;
    const double scale = window ? window->BackingScaleFactor() : 1.0;
    const double side = RoundHalfAway(m_eraserSize / scale);
    // Strokes reaching far outside are cut to the picture and a square's width round it,
    // so that no point list grows with the pointer's distance.
    if (!ClipSegment(from, to, -side, -side, document.width + side, document.height + side))
        return;
    // The line is walked in whole document units, with the fractions cut off. Two ends that fall
    // on the same unit give one point, so a click needs no line.
    const PointI a{int32_t(from.x), int32_t(from.y)}, b{int32_t(to.x), int32_t(to.y)};
    std::vector<PointI> points;
    if (a == b) {
        points.push_back(a);
    } else {
        // The first resize makes room for the announced number of points, the second cuts the list
        // to the number actually written.
        points.resize(size_t(QorSoftware::Maths::GetPointsInLineCount(a, b)));
        points.resize(size_t(QorSoftware::Maths::GetPointsInLine(a, b, points.data())));
    }
    const auto picture = m_outputImage->Size();
    // Scales document units to picture units, point by point: in a document 800 wide showing a
    // picture 400 wide, x = 200 becomes 100.
    for (auto& p : points) {
        p.x = RoundHalfAway(float(picture.width) * (float(p.x) / float(document.width)));
        p.y = RoundHalfAway(float(picture.height) * (float(p.y) / float(document.height)));
    }
    m_model->eraseBackground(*m_outputImage, points, Foundation::Size{side, side});
}

std::shared_ptr<QorPageRemoveBackground::Image> QorPageRemoveBackground::floodFillFromPoint(Point point)
{
    if (!m_outputImage)
        return nullptr;
    // At the picture's own resolution: a fill never lowers the picture's detail. The
    // preview shows it reduced.
    Gfx::CColourMap32bit bitmap;
    if (!Gfx::NSImageToCM32LimitSize(*m_outputImage, bitmap, 0, kKeepSize))
        return nullptr;
    const auto document = DocumentSize();
    const auto size = bitmap.GetSize();
    if (document.width <= 0 || document.height <= 0 || size.width <= 0 || size.height <= 0)
        return nullptr;
    // Document y runs upwards and bitmap rows run downwards, hence the subtraction from 1. In a
    // 300 by 200 document over a 600 by 400 bitmap, the point (75, 50) gives column 150 and row
    // 300.
    const double fx = size.width * (point.x / document.width), fy = size.height * (1 - point.y / document.height);
    // A point on the far edge would index one past the end: y = 0 gives row 400 of 400, which is
    // moved back to 399. Values that are not finite become 0 first, since converting them to an
    // integer is undefined.
    const auto x = uint32_t(std::clamp(std::isfinite(fx) ? int64_t(fx) : 0, int64_t(0), int64_t(size.width - 1)));
    const auto y = uint32_t(std::clamp(std::isfinite(fy) ? int64_t(fy) : 0, int64_t(0), int64_t(size.height - 1)));
    // The fill colour has an alpha of 0, so the filled area becomes transparent.
    Gfx::CImageEnhance::FloodFill(&bitmap, x, y, Gfx::RGBA{255, 255, 255, 0}, kFloodFillTolerance);
    auto filled = std::make_shared<Image>();
    if (!Gfx::NSImageFromCM32(*filled, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    // The bitmap's size counts pixels, so the picture's own size is put back. Later erasing scales
    // its points by that size.
    filled->SetSize(m_outputImage->Size());
    return filled;
}
