#include "SkeinhubUI1/Viewers/FrameViewer.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/QorResources/QorResourceWriter.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Viewers/FontShapeImage.h"
#include "SkeinhubUI1/Viewers/GalleryController.h"

#include <filesystem>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
namespace R = QorSoftware::QorResources;

namespace {

constexpr uint32_t kFirstShapeGlyph = 65;

void BuildFrameViewerCVI(AppKit::LayoutContext& ctx)
{
    BuildQorGalleryPictureItem(ctx, kQorFrameItemSize);
}

// The gallery above Cancel and OK.
void BuildFrameViewer(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 520, 420));
    auto frames = ctx.Make<QorFrameGalleryView>(Foundation::MakeRect(12, 48, 496, 360));
    frames->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(320, 10, 90, 28));
    cancel->SetTitle("Cancel");
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(418, 10, 90, 28));
    ok->SetTitle("OK");
    view->AddSubview(frames);
    view->AddSubview(cancel);
    view->AddSubview(ok);
    ctx.Connect("view", view);
    ctx.Connect("ctrlFrames", frames);
    ctx.SetAction(frames, "onShapeChanged:", ctx.Owner());
    ctx.SetAction(ok, "clickOK:", ctx.Owner());
    ctx.SetAction(cancel, "clickCancel:", ctx.Owner());
}

bool FontOpens(const std::wstring& path)
{
    auto database = QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase(path, false);
    if (!database)
        return false;
    database->CloseFontDatabase();
    return true;
}

R::ItemList ItemsOfType(long frameType, const std::string& folder)
{
    return R::EnumerateItemsByKnownTypes(folder, {QorFrameResourceKind(frameType)}, true, true);
}

} // namespace

void RegisterQorFrameViewerLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterQorUIViewersLayouts();
        AddQorUIFrameworkLayouts({{"QorFrameViewer", BuildFrameViewer}, {"QorFrameViewerCVI", BuildFrameViewerCVI}});
    });
}

std::optional<uint32_t> QorFrameGlyphCode(long shapeIndex)
{
    if (shapeIndex < 0 || shapeIndex >= long(kQorFrameShapeCount))
        return std::nullopt;
    return kFirstShapeGlyph + uint32_t(shapeIndex);
}

R::KnownTypes QorFrameResourceKind(long frameType)
{
    return frameType == kQorFrameTypeFrames ? R::Frame : frameType == kQorFrameTypeFlourishes ? R::Flourish : R::Any;
}

std::optional<std::string> QorFrameFolder(long frameType, const std::string& subfolder)
{
    if (frameType == kQorFrameTypeFrames) {
        const std::string root = QorSoftware::SettingsProvider::NSSettingsProviderPath("SysFramesRootFolder");
        if (root.empty())
            return std::nullopt;
        return subfolder.empty() ? root : (std::filesystem::path(root) / subfolder).string();
    }
    if (frameType == kQorFrameTypeFlourishes) {
        const std::string root = QorSoftware::SettingsProvider::NSSettingsProviderPath("SysFlourishesRootFolder");
        if (root.empty())
            return std::nullopt;
        return root;
    }
    return std::nullopt;
}

std::shared_ptr<Graphics::Image> QorFrameShapeImage(const std::wstring& fontPath, long shapeIndex)
{
    const auto code = QorFrameGlyphCode(shapeIndex);
    return code ? QorSoftware::CreateNSImageFromFontFileShape(fontPath, *code) : nullptr;
}

// --- Item model and view ----------------------------------------------------------------

void QorFrameViewerItemModel::Describe(Foundation::ClassBuilder<QorFrameViewerItemModel>& c)
{
    c.Property("shapeIndex", [](const QorFrameViewerItemModel& m) { return int64_t(m.shapeIndex); })
        .Property("name", [](const QorFrameViewerItemModel& m) { return m.name; })
        .Property("category", [](const QorFrameViewerItemModel& m) { return m.category; })
        .Property("enabled", [](const QorFrameViewerItemModel& m) { return m.enabled; })
        .Property("isEnabled", [](const QorFrameViewerItemModel& m) { return m.enabled; })
        .Property("uuid", [](const QorFrameViewerItemModel& m) { return m.uuid; });
}

std::shared_ptr<Graphics::Image> QorFrameViewerItemModel::Image()
{
    if (!m_image)
        m_image = QorFrameShapeImage(path, shapeIndex);
    return m_image;
}

QorFrameViewerCVI::QorFrameViewerCVI() : QorGalleryPictureCVI("QorFrameViewerCVI") {}

std::shared_ptr<Graphics::Image> QorFrameViewerCVI::PictureOf(const QorGalleryItem& item)
{
    auto m = item.As<QorFrameViewerItemModel>();
    return m ? m->Image() : nullptr;
}

std::string QorFrameViewerCVI::NameOf(const QorGalleryItem& item)
{
    auto m = item.As<QorFrameViewerItemModel>();
    return m ? m->name : std::string();
}

// --- Gallery ----------------------------------------------------------------------------

QorFrameGalleryView::QorFrameGalleryView(AppKit::Rect frame) : QorGalleryView(frame)
{
    SetClassForItem([] { return Foundation::Make<QorFrameViewerCVI>(); });
    SetSizeForItem(kQorFrameItemSize);
}

void QorFrameGalleryView::AwakeFromLayout()
{
    QorGalleryView::AwakeFromLayout();
    SetClassForItem([] { return Foundation::Make<QorFrameViewerCVI>(); });
    SetSizeForItem(kQorFrameItemSize);
}

void QorFrameGalleryView::SetFrameTypeAndSubfolder(long type, std::string subfolder)
{
    m_frameType = type;
    m_subfolder = std::move(subfolder);
    ReloadFramesContent();
}

void QorFrameGalleryView::ReloadFramesContent()
{
    QorGallerySections sections;
    std::shared_ptr<QorFrameViewerItemModel> first;
    if (const auto folder = QorFrameFolder(m_frameType, m_subfolder)) {
        auto items = ItemsOfType(m_frameType, *folder);
        R::SortItems(items, R::ByPath);
        for (const auto& item : items) {
            std::wstring path;
            try {
                path = item->GetAssociatedFilePath("file");
            } catch (const std::exception&) {
                Foundation::Log("frame picker: an item without its font file is left out");
                continue;
            }
            const std::string uuid = item->GetUUID();
            const std::string category = std::filesystem::path(path).stem().string();
            auto database = QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase(path, false);
            Foundation::ValueArray models;
            for (long index = 0; index < long(kQorFrameShapeCount); ++index) {
                auto m = Foundation::Make<QorFrameViewerItemModel>();
                m->shapeIndex = index;
                m->name = std::to_string(index + 1);
                m->category = category;
                m->uuid = uuid;
                m->path = path;
                m->enabled = database != nullptr;
                if (database) {
                    // A font without the glyph's picture offers no such shape.
                    auto image = QorSoftware::CreateNSImageFromFontShape(*database, *QorFrameGlyphCode(index));
                    if (!image)
                        continue;
                    m->SetImage(std::move(image));
                }
                if (!first)
                    first = m;
                models.push_back(Value(m));
            }
            if (database)
                database->CloseFontDatabase();
            sections.push_back(QorGallerySectionModel::WithItems(item->GetDisplayName("EN"), std::move(models)));
        }
    }
    SetSections(std::move(sections));
    ReloadData();
    if (first)
        SetSelectedItemNow(Value(first), true);
}

bool QorFrameGalleryView::CanItemBeSelected(const QorGalleryItem& item)
{
    auto m = item.As<QorFrameViewerItemModel>();
    return QorGalleryView::CanItemBeSelected(item) && m && m->enabled;
}

// --- Sheet ------------------------------------------------------------------------------

void QorFrameViewer::Describe(Foundation::ClassBuilder<QorFrameViewer>& c)
{
    c.Outlet("ctrlFrames", &QorFrameViewer::m_frames)
        .Action("onShapeChanged:", [](QorFrameViewer& v, const std::shared_ptr<Object>&) { v.OnShapeChanged(); })
        .Action("clickOK:", [](QorFrameViewer& v, const std::shared_ptr<Object>&) { v.ClickOK(); })
        .Action("clickCancel:", [](QorFrameViewer& v, const std::shared_ptr<Object>&) { v.ClickCancel(); });
}

QorFrameViewer::QorFrameViewer(long frameType, std::string subfolder)
    : ViewController("QorFrameViewer"), m_frameType(frameType), m_subfolder(std::move(subfolder))
{
}

void QorFrameViewer::LoadView()
{
    RegisterQorFrameViewerLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void QorFrameViewer::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    if (auto g = CtrlFrames())
        g->SetFrameTypeAndSubfolder(m_frameType, m_subfolder);
    MatchSelection();
}

void QorFrameViewer::SetSelectedUUID(std::string uuid)
{
    m_selectedUUID = std::move(uuid);
    MatchSelection();
}

void QorFrameViewer::SetSelectedShapeIndex(unsigned long index)
{
    m_selectedShapeIndex = index;
    MatchSelection();
}

void QorFrameViewer::MatchSelection()
{
    auto g = CtrlFrames();
    if (!g)
        return;
    g->SelectAndScrollToMatchingItem([this](const QorGalleryItem& item) {
        auto m = item.As<QorFrameViewerItemModel>();
        return m && m->uuid == m_selectedUUID && m->shapeIndex >= 0 && (unsigned long)m->shapeIndex == m_selectedShapeIndex;
    });
}

void QorFrameViewer::OnShapeChanged()
{
    auto g = CtrlFrames();
    auto m = g ? g->SelectedItem().As<QorFrameViewerItemModel>() : nullptr;
    if (!m)
        return;
    m_selectedUUID = m->uuid;
    m_selectedShapeIndex = (unsigned long)m->shapeIndex;
}

void QorFrameViewer::EndWith(long code)
{
    auto view = GetView();
    AppKit::EndSheetOrOrderOut(view ? view->GetWindow() : nullptr, code);
}

void QorFrameViewer::ClickOK()
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    // Pending edits end first; a field that refuses keeps the sheet up.
    if (!window || !window->MakeFirstResponder(window))
        return;
    EndWith(1);
}

void QorFrameViewer::ClickCancel()
{
    EndWith(0);
}

// --- Button -----------------------------------------------------------------------------

void QorFrameButton::SetFrameTypeAndSubfolder(long type, std::string subfolder)
{
    m_frameType = type;
    m_subfolder = std::move(subfolder);
    UpdateFrameData();
}

void QorFrameButton::SetFrameUUID(std::string uuid)
{
    m_uuid = std::move(uuid);
    m_shapeIndex = 0;
    UpdateFrameData();
}

void QorFrameButton::SetShapeIndex(unsigned long index)
{
    m_shapeIndex = index;
    UpdateFrameData();
}

void QorFrameButton::SetFrameTypeSubfolderUUIDShapeIndex(long type, std::string subfolder, std::string uuid,
                                                         unsigned long index)
{
    m_frameType = type;
    m_subfolder = std::move(subfolder);
    m_uuid = std::move(uuid);
    m_shapeIndex = index;
    UpdateFrameData();
}

std::optional<std::string> QorFrameButton::FindFirstUUID(const std::string& folder) const
{
    for (const auto& item : ItemsOfType(m_frameType, folder)) {
        try {
            if (FontOpens(item->GetAssociatedFilePath("file")))
                return item->GetUUID();
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

void QorFrameButton::UpdateFrameData()
{
    const auto folder = QorFrameFolder(m_frameType, m_subfolder);
    if (!folder || m_uuid.empty())
        return;
    try {
        const std::wstring wfolder = QorSoftware::Utf8ToUtf16(*folder);
        auto item = R::FindItemWithUUIDAndType(wfolder, m_uuid, QorFrameResourceKind(m_frameType));
        if (!item) {
            if (auto uuid = FindFirstUUID(*folder)) {
                m_uuid = *uuid;
                m_shapeIndex = 0;
                item = R::FindItemWithUUIDAndType(wfolder, m_uuid, QorFrameResourceKind(m_frameType));
            }
        }
        // An index outside 0 to 8 shows nothing.
        SetImage(item && m_shapeIndex < kQorFrameShapeCount
                     ? QorFrameShapeImage(item->GetAssociatedFilePath("file"), long(m_shapeIndex))
                     : nullptr);
    } catch (const std::exception&) {
        SetImage(nullptr);
    }
}

void QorFrameButton::MouseDown(const AppKit::Event&)
{
    auto window = Superview() ? Superview()->GetWindow() : nullptr;
    if (!window || m_viewer)
        return;
    auto viewer = Foundation::Make<QorFrameViewer>(m_frameType, m_subfolder);
    auto view = viewer->GetView();
    auto sheet = Foundation::Make<AppKit::Window>(view->Frame());
    sheet->SetContentView(view);
    viewer->SetSelectedUUID(m_uuid);
    viewer->SetSelectedShapeIndex(m_shapeIndex);
    m_viewer = viewer;
    std::weak_ptr<QorFrameButton> weak = std::static_pointer_cast<QorFrameButton>(shared_from_this());
    window->BeginSheet(sheet, [weak, viewer, sheet](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_viewer.reset();
        if (code != 1)
            return;
        self->m_uuid = viewer->SelectedUUID();
        self->m_shapeIndex = viewer->SelectedShapeIndex();
        self->UpdateFrameData();
        if (self->Target() && self->Action())
            self->SendAction();
    });
}
