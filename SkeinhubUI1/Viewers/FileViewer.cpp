/*
 * Shows the embroidery files of a folder as a grid of pictures and loads those pictures.
 * FileViewer lists the folder, wraps usable files in items and gives them to the collection view,
 * whose cells follow their items by observing keys. A cell asks its item for image(), which has a
 * worker read and draw the file and brings the result back to the main thread as a change of
 * "image". Selecting a cell sends an action that FileViewer answers by passing the path to its
 * delegate. The layouts must be registered before one is loaded, which init and selectDisplayStyle
 * see to.
 */
#include "SkeinhubUI1/Viewers/FileViewer.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"
#include "StitchAlgorithms/JumpStitchRemover.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

using namespace QorPlatform;
using AppKit::Rect;
using Foundation::Object;
using Foundation::Value;
using Foundation::ValueArray;

// Gives 0 on success and 1 for an unknown format, a failed load, or a first design that is null or
// not a CSimpleDesign. Designs after the first are ignored. The callback runs before the return on
// a design that the local list owns, so it must copy what it wants to keep.
int LoadStitchFormats(const std::vector<uint8_t>& bytes, const std::string& nameHint,
                      const std::function<void(const QorSoftware::CSimpleDesign&)>& loaded, int threadChart)
{
    const auto format = QorSoftware::StitchFormats::Identify(bytes, nameHint);
    if (!format)
        return 1;
    QorSoftware::StitchFormats::DesignList designs;
    QorSoftware::StitchFormats::DesignInfo info;
    const auto result = QorSoftware::StitchFormats::Load(bytes, *format, designs, threadChart, info);
    if (!result.Succeeded() || designs.empty() || !designs.front())
        return 1;
    auto* design = dynamic_cast<const QorSoftware::CSimpleDesign*>(designs.front().get());
    if (!design)
        return 1;
    if (loaded)
        loaded(*design);
    return 0;
}

// ---- loader -----------------------------------------------------------------

const std::vector<std::string>& EmbroideryLoader::supportedExtensions()
{
    static const std::vector<std::string> endings{"vp3", "vip", "10o", "art", "dst", "exp", "hus", "jef",
                                                  "pcs", "pec", "pes", "sew", "xxx", "shv", "dxw"};
    return endings;
}

// Looks at the last path component alone, so a dot in a folder name does not count: "/a.b/rose"
// gives an empty ending and "/a.b/Rose.PES" gives "pes". Just the letters A to Z are lowered,
// independent of the locale.
std::string EmbroideryLoader::getExtensionLC(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ending = name.substr(dot + 1);
    for (char& c : ending)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ending;
}

// Judges by the ending and does not touch the file; a name without an ending fails, as the list
// has no empty entry.
bool EmbroideryLoader::isValidPath(const std::string& path)
{
    const auto& endings = supportedExtensions();
    return std::find(endings.begin(), endings.end(), getExtensionLC(path)) != endings.end();
}

// Runs on a worker thread when called from EmbroideryFVItem::image(), so it works on local objects
// and hands everything back by value.
std::optional<EmbroideryFileDetails> EmbroideryLoader::embroideryLoader(const std::string& path)
{
    // The Vp3 branch opens the file by its wide path, so a path that converts to nothing is turned
    // away here.
    if (!isValidPath(path) || QorSoftware::makeWString(path).empty())
        return std::nullopt;
    auto design = std::make_shared<QorSoftware::CSimpleDesign>();
    const auto bytes = QorReadFileBytes(path, kMaxDesignFileBytes);
    if (!bytes)
        return std::nullopt;
    // The bytes decide the format, with the path as a hint. Vp3 is then read again from the file
    // by its reader, while the other formats are loaded from the bytes already in memory.
    if (QorSoftware::StitchFormats::Identify(*bytes, path) == QorSoftware::StitchFormats::Vp3) {
        QorSoftware::Vp3Lib::CVP3ReadWrite reader;
        const unsigned status = reader.ReadFromFile(QorSoftware::Vp3Lib::CDesignHolder(*design),
                                                    QorSoftware::makeWString(path).c_str(), {0, 0}, true);
        // Status 0, 2 and 3 are accepted; 1 and anything from 4 up count as failure.
        if (status == 1 || status > 3)
            return std::nullopt;
    } else {
        const int chart = int(QORConfigureSettingsBase::ThreadManufacturerForImport());
        if (LoadStitchFormats(*bytes, path, [&](const QorSoftware::CSimpleDesign& loaded) {
                // Copies because the loaded design ends with the call to LoadStitchFormats.
                QorSoftware::CSimpleDesign::Copy(loaded, *design, true);
            }, chart) != 0)
            return std::nullopt;
    }
    // Comes before the measuring below, so that size and stitch count describe the design as it
    // will be drawn.
    QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(*design);
    EmbroideryFileDetails details;
    const auto rect = design->GetDesignRectangle();
    // The edges are in tenths of a millimetre, so 1234 units become 123.4. Subtracting as doubles
    // avoids integer overflow for edges that lie far apart.
    details.width = float((double(rect.right) - rect.left) * 0.1);
    details.height = float((double(rect.bottom) - rect.top) * 0.1);
    details.stitchCount = int64_t(design->GetStitchCount());
    details.design = Foundation::Make<EmbroideryLoader_SimpleDesign>();
    details.design->setDesign(design);
    return details;
}

// Gives the shorter side of the design the fixed short length and scales the other by the same
// ratio: a 300 x 100 design gets a picture three times as wide as it is high. An empty 0 x 0
// design takes the second branch, where the width comes to 0 and is raised to 1 at the end.
std::pair<int32_t, int32_t> EmbroideryLoader::ThumbnailSize(double w, double h)
{
    const double shortSide = kEmbroideryThumbnailShortSide;
    double pw, ph;
    if (w < h) {
        pw = shortSide;
        // The divisor is held at 1 or more, so a side of zero cannot cause a division by zero.
        ph = std::trunc(h * shortSide / std::max(w, 1.0));
    } else {
        pw = std::trunc(w * shortSide / std::max(h, 1.0));
        ph = shortSide;
    }
    // A long thin design would ask for a huge picture: the long side is capped and the
    // short one follows.
    const double longSide = std::max(pw, ph);
    if (longSide > kEmbroideryThumbnailMaxLongSide) {
        Foundation::Log("file viewer: a design of %.0f x %.0f is drawn within %d pixels\n", w, h, kEmbroideryThumbnailMaxLongSide);
        // Shrinks both sides by one factor. If the long side is four times the limit, both are
        // divided by 4, and the short side stops at 1 pixel at the least.
        const double f = kEmbroideryThumbnailMaxLongSide / longSide;
        pw = std::max(1.0, std::trunc(pw * f));
        ph = std::max(1.0, std::trunc(ph * f));
    }
    return {int32_t(std::max(1.0, pw)), int32_t(std::max(1.0, ph))};
}

// Takes the design out of the details and draws it. Without a design, or when the drawing fails,
// the result is a 1 x 1 image instead of null, so an item whose file could not be read still
// counts as having a picture.
QorFileViewerImage EmbroideryLoader::makeImage(EmbroideryFileDetails& details)
{
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1});
    std::shared_ptr<QorSoftware::CSimpleDesign> design;
    if (details.design) {
        design = details.design->design();
        details.design.reset(); // the design goes once it is drawn
    }
    if (!design)
        return image;
    const auto rect = design->GetDesignRectangle();
    const double w = double(rect.right) - rect.left, h = double(rect.bottom) - rect.top;
    const auto [pw, ph] = ThumbnailSize(w, h);
    // The pixel size over the design's units gives the scale of the realistic drawing.
    const float scale = float(std::min(pw / std::max(w, 1.0), ph / std::max(h, 1.0)));
    if (auto drawn = EmbroideryDrawing::Make3DBitmapFromIDesign(design.get(), scale))
        return drawn;
    return image;
}

// ---- items ------------------------------------------------------------------

void EmbroideryFVItem::Describe(Foundation::ClassBuilder<EmbroideryFVItem>& c)
{
    // These keys are what the grid cells look up by name. Reading "image" here reports what has
    // already arrived and does not start a load, unlike calling image().
    c.Property("path", [](const EmbroideryFVItem& i) { return i.path(); })
        .Property("name", [](const EmbroideryFVItem& i) { return i.name(); })
        .Property("toolTip", [](const EmbroideryFVItem& i) { return i.toolTip(); })
        .Property("image", [](const EmbroideryFVItem& i) {
            const auto& d = i.fileDetails();
            return d && d->image ? Value(Foundation::Make<AppKit::ImageValue>(d->image)) : Value();
        });
}

std::shared_ptr<EmbroideryFVItem> EmbroideryFVItem::fileItemFromPath(const std::string& path)
{
    if (!EmbroideryLoader::isValidPath(path))
        return nullptr;
    auto item = Foundation::Make<EmbroideryFVItem>();
    item->setPath(path);
    return item;
}

std::string EmbroideryFVItem::name() const
{
    const auto slash = m_path.rfind('/');
    return QorDisplayName(slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

bool EmbroideryFVItem::isProcessing() const
{
    // m_monitor guards this flag alone; m_fileDetails has no lock and belongs to the main thread.
    std::lock_guard lock(m_monitor);
    return m_isProcessing;
}

void EmbroideryFVItem::setIsProcessing(bool on)
{
    std::lock_guard lock(m_monitor);
    m_isProcessing = on;
}

// Returns the picture if it is there, otherwise null, and starts the load on the first call. Call
// it on the main thread, because m_fileDetails is read without a lock.
QorFileViewerImage EmbroideryFVItem::image()
{
    if (m_fileDetails && m_fileDetails->image)
        return m_fileDetails->image;
    if (m_fileDetails)
        return nullptr; // loaded once, with no picture: not read again
    {
        std::lock_guard lock(m_monitor);
        // Test and set happen under one lock, so two calls cannot both start a load. The lock is
        // released before the work is handed over.
        if (m_isProcessing)
            return nullptr;
        m_isProcessing = true;
    }
    // A weak pointer, so that a waiting load does not keep an item alive after its folder has been
    // left. The path is copied because the worker must not touch the item.
    std::weak_ptr<EmbroideryFVItem> weak = std::static_pointer_cast<EmbroideryFVItem>(shared_from_this());
    const std::string path = m_path;
    // The worker owns only its own result; the main thread alone keeps the details.
    Foundation::DispatchAsyncGlobal([weak, path] {
        // A failed load becomes empty details, for which makeImage supplies the small blank image;
        // the file is therefore not read again at each request.
        EmbroideryFileDetails details = EmbroideryLoader::embroideryLoader(path).value_or(EmbroideryFileDetails{});
        details.image = EmbroideryLoader::makeImage(details);
        // The lambda is mutable so that the captured details can be moved on rather than copied.
        // An item that has gone by then simply loses its result.
        Foundation::DispatchAsyncMain([weak, details = std::move(details)]() mutable {
            if (auto self = weak.lock())
                self->DetailsArrived(std::move(details));
        });
    });
    return nullptr;
}

void EmbroideryFVItem::DetailsArrived(EmbroideryFileDetails details)
{
    {
        // The change encloses the assignment and ends with this scope. An observer that then calls
        // image() gets the stored picture, since image() looks at the details before the
        // processing flag, which is still up at that moment.
        Foundation::KeyValueChange change(*this, "image");
        m_fileDetails = std::move(details);
    }
    setIsProcessing(false);
}

void FileViewerTestItem::Describe(Foundation::ClassBuilder<FileViewerTestItem>& c)
{
    c.Property("path", [](const FileViewerTestItem& i) { return i.path(); })
        .Property("name", [](const FileViewerTestItem& i) { return i.name(); })
        .Property("toolTip", [](const FileViewerTestItem& i) { return i.toolTip(); })
        .Property("image", [](const FileViewerTestItem& i) { return Value(Foundation::Make<AppKit::ImageValue>(i.image())); });
}

std::shared_ptr<FileViewerTestItem> FileViewerTestItem::fileItemFromPath(const std::string& path)
{
    auto item = Foundation::Make<FileViewerTestItem>();
    item->m_path = path;
    return item;
}

std::string FileViewerTestItem::name() const
{
    const auto slash = m_path.rfind('/');
    return QorDisplayName(slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

QorFileViewerImage FileViewerTestItem::image() const
{
    // Made at the first request and kept for later ones; the drawing itself happens in the
    // handler, which reports false when there is no current context.
    if (!m_image)
        m_image = Graphics::DrawingHandlerImageRep::ImageWithSize(Graphics::SizeF{100, 100}, false, [](Graphics::RectF rect) {
            auto ctx = Graphics::GraphicsContext::CurrentContext();
            if (!ctx)
                return false;
            ctx->FillRect(rect, Graphics::Color{0, 0, 1, 0.1}, Graphics::CompositingOperation::SourceOver);
            // A solid square of 50 centred in the 100 x 100 picture, with 25 left free on each
            // side.
            ctx->FillRect(Graphics::RectF{25, 25, 50, 50}, Graphics::Color{0, 0, 1, 1}, Graphics::CompositingOperation::SourceOver);
            return true;
        });
    return m_image;
}

// ---- cell background ----------------------------------------------------------

void FVSelectView::setSelected(bool on)
{
    // Only the step from unselected to selected notifies; setting true again merely redraws.
    // m_selected is updated before notify(), so whoever handles the action sees the new state.
    const bool becomes = on && !m_selected;
    m_selected = on;
    if (becomes)
        notify();
    SetNeedsDisplay();
}

void FVSelectView::notify()
{
    // No target is named, so the application has to find the receiver; FileViewer registers an
    // action of this name in Describe, and the two strings must stay equal.
    if (auto app = AppKit::Application::Shared())
        app->SendAction(Foundation::Sel("FVSelectViewCollectionItemSelected:"), nullptr, shared_from_this());
}

std::shared_ptr<AppKit::View> FVSelectView::HitTest(AppKit::Point inSuperview)
{
    // Claims hits on the picture and the title for the cell itself, so that their clicks arrive in
    // MouseDown below.
    return View::HitTest(inSuperview) ? std::static_pointer_cast<AppKit::View>(shared_from_this()) : nullptr;
}

void FVSelectView::MouseDown(const AppKit::Event& e)
{
    // setSelected is silent for a cell that is already selected, so a further click on it is
    // announced here. For an unselected cell the announcement comes from setSelected once the
    // selection has changed.
    if (m_selected)
        notify();
    View::MouseDown(e);
}

void FVSelectView::DrawRect(const Rect&, Graphics::GraphicsContext& ctx)
{
    if (!m_selected)
        return;
    const Rect b = Bounds();
    // Inset by 2 on each side, hence 4 less in width and height, which leaves a gap between the
    // marks of neighbouring cells.
    AppKit::Theme::FillRounded(ctx, Foundation::MakeRect(b.origin.x + 2, b.origin.y + 2, b.size.width - 4, b.size.height - 4), 5,
                               AppKit::Theme::SelectionBackground(true));
}

namespace {

// A grid cell over an FVSelectView: its item's picture (tag 1000) and name (tag 1001)
// from the represented object's keys, its selection on the view.
class FileViewerCollectionItem : public AppKit::CollectionViewItem {
    QOR_OBJECT(FileViewerCollectionItem, AppKit::CollectionViewItem)
public:
    static void Describe(Foundation::ClassBuilder<FileViewerCollectionItem>& c)
    {
        // Makes the selection available under the key that Attach observes.
        c.Property("selected", [](const FileViewerCollectionItem& i) { return i.IsSelected(); });
    }
    // Follows the represented object and the selection.
    void Attach(const std::shared_ptr<FVSelectView>& view)
    {
        // The item owns the tokens of these observations, so strong pointers in the callbacks
        // would keep the item alive through itself.
        std::weak_ptr<FileViewerCollectionItem> weak = std::static_pointer_cast<FileViewerCollectionItem>(shared_from_this());
        std::weak_ptr<FVSelectView> weakView = view;
        m_selectedToken = Foundation::Observe(shared_from_this(), "selected", Foundation::kObserveNew,
                                              [weak, weakView](const Foundation::ObservedChange&) {
                                                  auto self = weak.lock();
                                                  if (auto v = weakView.lock(); v && self)
                                                      v->setSelected(self->IsSelected());
                                              });
        // Asks for the initial value as well, so an object set before this call is shown at once.
        // For "selected" above, later changes are enough.
        m_representedToken = Foundation::Observe(shared_from_this(), "representedObject", Foundation::kObserveInitial | Foundation::kObserveNew,
                                                 [weak](const Foundation::ObservedChange&) {
                                                     if (auto self = weak.lock())
                                                         self->Represent();
                                                 });
    }

private:
    void Represent()
    {
        auto object = RepresentedObject().AsObject();
        auto view = GetView();
        // Stops following the former object before anything can return, so a reused cell does not
        // receive the picture of an item it no longer shows.
        m_imageToken.Cancel();
        if (!object || !view)
            return;
        // m_itemsClass decides which class the items have, so each key is checked for before it is
        // read.
        const auto has = [&](const char* key) { return object->Class().FindProperty(key) != nullptr; };
        if (auto name = std::dynamic_pointer_cast<AppKit::Control>(view->ViewWithTag(kQorFileViewerTitleTag)); name && has("name"))
            name->SetStringValue(object->ValueForKey("name").AsString());
        if (has("toolTip"))
            view->SetToolTip(object->ValueForKey("toolTip").AsString());
        if (!has("image"))
            return;
        std::weak_ptr<FileViewerCollectionItem> weak = std::static_pointer_cast<FileViewerCollectionItem>(shared_from_this());
        const auto show = [weak, object] {
            auto self = weak.lock();
            auto view = self ? self->GetView() : nullptr;
            auto picture = view ? std::dynamic_pointer_cast<AppKit::ImageView>(view->ViewWithTag(kQorFileViewerImageTag)) : nullptr;
            if (!picture)
                return;
            // Asking an embroidery item starts its load; the picture arrives as a change.
            QorFileViewerImage image;
            if (auto embroidery = std::dynamic_pointer_cast<EmbroideryFVItem>(object))
                image = embroidery->image();
            else if (auto value = std::dynamic_pointer_cast<AppKit::ImageValue>(object->ValueForKey("image").AsObject()))
                image = value->Image();
            // Set even when null: a reused cell must not go on showing the former item's picture
            // while the new one loads.
            picture->SetImage(image);
        };
        // Observing starts before the first show(), because that call may start the load whose end
        // is announced through this key.
        m_imageToken = Foundation::Observe(object, "image", Foundation::kObserveNew, [show](const Foundation::ObservedChange&) { show(); });
        show();
    }

    Foundation::ObservationToken m_selectedToken, m_representedToken, m_imageToken;
};

// Returns a factory that builds a new cell on each call; size and title flag are captured by
// value, so they outlast this call.
AppKit::CollectionView::ItemFactory ItemFromView(Foundation::Size size, bool withTitle)
{
    return [size, withTitle] {
        auto item = Foundation::Make<FileViewerCollectionItem>();
        auto view = Foundation::Make<FVSelectView>(Foundation::MakeRect(0, 0, size.width, size.height));
        AddQorFileViewerCellSubviews(*view, size, withTitle);
        item->SetView(view);
        // Comes after SetView, because Attach may call Represent at once, and that gives up when
        // the item has no view.
        item->Attach(view);
        return std::static_pointer_cast<AppKit::CollectionViewItem>(item);
    };
}

// The sizes of the three display styles' cells.
constexpr Foundation::Size kDefaultItem{150, 170}, kSmallItem{90, 108}, kIconsOnlyItem{150, 150};

void BuildFileViewer(AppKit::LayoutContext& ctx)
{
    constexpr double kWidth = 640, kHeight = 460, kPath = 28;
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    constexpr double kStyles = 140;
    // The top row is 28 high. The path runs from x = 8 for 640 - 24 - 140 = 476 up to 484, and the
    // pop-up from 492 to 632, leaving 8 between them and 8 at the right edge.
    auto path = ctx.Make<AppKit::PathControl>(Foundation::MakeRect(8, kHeight - kPath, kWidth - 24 - kStyles, kPath - 4));
    path->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewMinYMargin);
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(0, 0, kWidth, kHeight - kPath));
    scroll->SetHasVerticalScroller(true);
    scroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto grid = ctx.Make<AppKit::CollectionView>(Foundation::MakeRect(0, 0, kWidth, kHeight - kPath));
    grid->SetItemPrototype(ItemFromView(kDefaultItem, true));
    scroll->SetDocumentView(grid);
    auto styles = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kWidth - 8 - kStyles, kHeight - kPath, kStyles, kPath - 4));
    // The position of a title is the index that selectDisplayStyle receives, so the order here and
    // the cases there must be changed together.
    for (const char* title : {"Icons and names", "Small", "Icons only"})
        styles->AddItemWithTitle(title);
    // The pop-up keeps its width and its distance from the right edge while the path control takes
    // up the change in width.
    styles->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMinYMargin);
    content->AddSubview(path);
    content->AddSubview(styles);
    content->AddSubview(scroll);
    // The names connected here, and the action names below, must match the ones
    // FileViewer::Describe declares.
    ctx.Connect("window", window);
    ctx.Connect("pathControl", path);
    ctx.Connect("collectionView", grid);
    ctx.Connect("displayStylePopUp", styles);
    path->SetAllowsChoosing(true);
    ctx.SetAction(path, "clickedPathControlCell:", ctx.Owner());
    ctx.SetAction(styles, "btnDisplayStyle:", ctx.Owner());
}

// The item views of styles 1 and 2 as layouts of their own.
void BuildSmallItem(AppKit::LayoutContext& ctx)
{
    // The view stays empty because selectDisplayStyle takes nothing but its frame size from this
    // layout.
    ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kSmallItem.width, kSmallItem.height));
}

void BuildIconsOnlyItem(AppKit::LayoutContext& ctx)
{
    ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kIconsOnlyItem.width, kIconsOnlyItem.height));
}

} // namespace

void RegisterFileViewerLayouts()
{
    static std::once_flag once;
    // init and selectDisplayStyle both call this function, and the flag keeps the layouts from
    // being added twice.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kFileViewerLayout, BuildFileViewer},
                                  {kFileViewerSmallItemLayout, BuildSmallItem},
                                  {kFileViewerIconsOnlyLayout, BuildIconsOnlyItem}});
    });
}

// ---- viewer -----------------------------------------------------------------

void FileViewer::Describe(Foundation::ClassBuilder<FileViewer>& c)
{
    // Outlets and actions are found by these strings: the layout connects the first three, the
    // controls send the next ones, and FVSelectView sends the selection action.
    c.Outlet("pathControl", &FileViewer::m_pathControl)
        .Outlet("collectionView", &FileViewer::m_collectionView)
        .Outlet("displayStylePopUp", &FileViewer::m_displayStylePopUp)
        .Action("clickedPathControlCell:", &FileViewer::clickedPathControlCell)
        .Action("clickedPathControl:", &FileViewer::clickedPathControl)
        .Action("btnDisplayStyle:", &FileViewer::btnDisplayStyle)
        .Action("FVSelectViewCollectionItemSelected:", &FileViewer::FVSelectViewCollectionItemSelected)
        .Property("frameAsString", &FileViewer::frameAsString, &FileViewer::setFrameAsString);
}

FileViewer::FileViewer(std::string layoutName) : WindowController(std::move(layoutName))
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder, so m_folder is not empty after
    // construction.
    m_folder = home && *home ? home : "/";
    m_itemsClass = [](const std::string& path) -> std::shared_ptr<Object> { return EmbroideryFVItem::fileItemFromPath(path); };
}

FileViewer::~FileViewer() = default;

std::shared_ptr<FileViewer> FileViewer::init()
{
    RegisterFileViewerLayouts();
    return Foundation::Make<FileViewer>();
}

void FileViewer::WindowDidLoad()
{
    if (auto window = GetWindow()) {
        // A remembered frame is applied if there is one and the window accepts it; otherwise the
        // window's current frame becomes the remembered one.
        if (m_frameAsString.empty() || !window->SetFrameFromString(m_frameAsString))
            m_frameAsString = window->StringWithSavedFrame();
        // The observers are held by the viewer itself, so they refer back to it weakly.
        std::weak_ptr<FileViewer> weak = std::static_pointer_cast<FileViewer>(shared_from_this());
        const auto follow = [weak](const Foundation::Notification& n) {
            auto self = weak.lock();
            if (auto moved = std::dynamic_pointer_cast<AppKit::Window>(n.object); self && moved)
                self->m_frameAsString = moved->StringWithSavedFrame();
        };
        auto& centre = Foundation::NotificationCenter::Default();
        m_moved = centre.AddObserver(AppKit::kWindowDidMoveNotification, window, follow);
        m_resized = centre.AddObserver(AppKit::kWindowDidResizeNotification, window, follow);
    }
    if (auto path = pathControl()) {
        // As delegate the viewer gets WillDisplayOpenPanel, which limits the panel to folders.
        path->SetDelegate(std::static_pointer_cast<FileViewer>(shared_from_this()));
        path->SetPath(m_folder);
    }
    if (auto styles = m_displayStylePopUp.lock())
        styles->SelectItemAtIndex(long(m_displayStyleIndex));
    // Sets the cell prototype and item size before ReloadItems below fills the grid, so the first
    // cells already have the chosen style.
    selectDisplayStyle(m_displayStyleIndex);
    if (auto window = GetWindow(); window && !m_windowTitle.empty())
        window->SetTitle(m_windowTitle);
    if (auto grid = collectionView()) {
        grid->SetSelectable(true);
        grid->SetAllowsMultipleSelection(m_allowsMultipleSelection);
    }
    ReloadItems();
}

// Reads the folder anew and makes new items on each call, so two results do not share objects or
// loaded pictures. Folders and files for which m_itemsClass returns null are left out.
std::vector<std::shared_ptr<Object>> FileViewer::fileItems() const
{
    std::vector<std::shared_ptr<Object>> items;
    for (const QorFolderEntry& entry : QorListFolder(m_folder))
        if (entry.isRegularFile && m_itemsClass)
            if (auto item = m_itemsClass(entry.path))
                items.push_back(std::move(item));
    return items;
}

void FileViewer::setFolder(const std::string& folder)
{
    if (folder == m_folder)
        return;
    // The selected indexes belong to the old folder's items, so they are cleared before the
    // content changes.
    if (auto grid = collectionView())
        grid->SetSelectionIndexes(std::make_shared<Foundation::IndexSet>());
    {
        // fileItems is computed from m_folder, so the change of the folder is announced under that
        // key.
        Foundation::KeyValueChange change(*this, "fileItems");
        m_folder = folder;
    }
    // When the new folder came from the path control itself, the control already holds it and is
    // not set again.
    if (auto path = pathControl(); path && path->Path() != folder)
        path->SetPath(folder);
    ReloadItems();
}

void FileViewer::ReloadItems()
{
    auto grid = collectionView();
    if (!grid)
        return;
    // Keeps exactly the items given to the grid, in the same order, because
    // FVSelectViewCollectionItemSelected uses the grid's indexes in this list.
    m_shownItems = fileItems();
    ValueArray content;
    for (const auto& item : m_shownItems)
        content.push_back(Value(item));
    grid->SetContent(Value(std::move(content)));
}

void FileViewer::selectDisplayStyle(uint64_t index)
{
    // While the counter is above zero, FVSelectViewCollectionItemSelected ignores selections.
    // Restoring the selection at the end marks new cells as selected, which would otherwise report
    // a file the user did not pick.
    ++m_isInSelectDisplayChange;
    // Lowers the counter on each way out, including the early returns below. Counting instead of a
    // flag keeps the block in place until the outermost call has ended.
    struct Lower {
        std::atomic<int32_t>& counter;
        ~Lower() { --counter; }
    } lower{m_isInSelectDisplayChange};
    auto grid = collectionView();
    if (!grid)
        return;
    Foundation::Size size = kDefaultItem;
    bool withTitle = true;
    if (index == 1 || index == 2) {
        // The item view's size comes from its layout.
        RegisterFileViewerLayouts();
        // The first view in the layout decides the cell size; if there is none, the default size
        // stays.
        for (const auto& object : LoadQorUIFrameworkLayout(index == 1 ? kFileViewerSmallItemLayout : kFileViewerIconsOnlyLayout, nullptr))
            if (auto view = std::dynamic_pointer_cast<AppKit::View>(object)) {
                size = view->Frame().size;
                break;
            }
        withTitle = index == 1;
    } else if (index != 0) {
        Foundation::Log("file viewer: display style %llu is unknown; ignored\n", static_cast<unsigned long long>(index));
        return;
    }
    // The new prototype means new cells, so the selection is remembered here and put back after
    // the reload.
    const auto selection = grid->SelectionIndexes();
    grid->SetItemPrototype(ItemFromView(size, withTitle));
    AppKit::FlowLayout layout = grid->CollectionViewLayout();
    // The layout is edited as a copy, so the new item size takes effect when it is set on the
    // grid.
    layout.itemSize = size;
    grid->SetCollectionViewLayout(layout);
    grid->ReloadData();
    grid->SetSelectionIndexes(selection);
}

void FileViewer::btnDisplayStyle(const std::shared_ptr<Object>& sender)
{
    auto popUp = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender);
    // A negative index means nothing is selected; converted to uint64_t it would become a huge
    // style number.
    if (!popUp || popUp->IndexOfSelectedItem() < 0)
        return;
    m_displayStyleIndex = uint64_t(popUp->IndexOfSelectedItem());
    selectDisplayStyle(m_displayStyleIndex);
}

void FileViewer::clickedPathControl(const std::shared_ptr<Object>&)
{
    // Skips an empty path and the folder already shown.
    if (auto path = pathControl(); path && !path->Path().empty() && path->Path() != m_folder)
        setFolder(path->Path());
}

void FileViewer::clickedPathControlCell(const std::shared_ptr<Object>& sender)
{
    auto path = pathControl();
    // Clicking one part of the path moves to that part's folder, not to the end of the path.
    if (path && path->ClickedPathItem())
        setFolder(path->ClickedPathItem()->path);
    else // a folder chosen through the panel
        clickedPathControl(sender);
}

void FileViewer::FVSelectViewCollectionItemSelected(const std::shared_ptr<Object>&)
{
    auto d = delegate();
    auto grid = collectionView();
    // Selections are passed on only with a delegate and a grid present and no change of display
    // style under way.
    if (!d || !grid || m_isInSelectDisplayChange.load() != 0)
        return;
    auto app = AppKit::Application::Shared();
    // Moving through the grid with the keyboard changes the selection too, but does not report a
    // file.
    if (app && app->CurrentEvent() && app->CurrentEvent()->type == AppKit::EventType::KeyDown)
        return;
    const auto selection = grid->SelectionIndexes();
    // Only the first selected item is reported, even when several are selected. The range check
    // protects the access to m_shownItems below.
    if (selection->Empty() || selection->FirstIndex() >= m_shownItems.size())
        return;
    const auto& item = m_shownItems[selection->FirstIndex()];
    // Items of a class without a "path" key have nothing to report and are passed over.
    if (!item->Class().FindProperty("path"))
        return;
    const std::string path = item->ValueForKey("path").AsString();
    d->fileSelected(path, *this);
}

void FileViewer::WillDisplayOpenPanel(AppKit::PathControl&, AppKit::OpenPanel& panel)
{
    // The viewer shows folders, so the panel offers existing folders and neither files nor the
    // making of new ones.
    panel.SetCanChooseFiles(false);
    panel.SetCanChooseDirectories(true);
    panel.SetCanCreateDirectories(false);
    panel.SetPrompt(QorSoftware::Localization::ProgramLocalizedString("Choose folder"));
}
