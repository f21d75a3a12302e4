#pragma once
// The older file viewer: one folder's embroidery files as a grid, a path control to
// change the folder, and a delegate told the clicked file. Each item reads and renders
// its file once, on the global queue, and hands the result to the main thread.
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PathControl.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSoftware {
class CSimpleDesign;
}
namespace QorPlatform::AppKit {
class PopUpButton;
}

// The machine-file loader of the VOD object list, until that list is built: the bytes
// read into a legacy design, the format found by the bytes' content first, then the
// name (a file name or path); `loaded` gets the design. 0 on success.
int LoadStitchFormats(const std::vector<uint8_t>& bytes, const std::string& nameHint,
                      const std::function<void(const QorSoftware::CSimpleDesign&)>& loaded, int threadChart);

// Holds a loaded design between reading and rendering.
class EmbroideryLoader_SimpleDesign : public QorPlatform::Foundation::Object {
    QOR_OBJECT(EmbroideryLoader_SimpleDesign, QorPlatform::Foundation::Object)
public:
    std::shared_ptr<QorSoftware::CSimpleDesign> design() const { return m_design; }
    void setDesign(std::shared_ptr<QorSoftware::CSimpleDesign> d) { m_design = std::move(d); }

private:
    std::shared_ptr<QorSoftware::CSimpleDesign> m_design;
};

// What a file's load found: the design until it is rendered, its size in millimetres,
// its stitch count and its picture.
struct EmbroideryFileDetails {
    std::shared_ptr<EmbroideryLoader_SimpleDesign> design;
    QorSoftware::optional<float> width, height;
    QorSoftware::optional<int64_t> stitchCount;
    QorFileViewerImage image;
};

// Thumbnails put 150 pixels on the shorter side; the longer side is capped here (the
// picture keeps its proportions).
inline constexpr int32_t kEmbroideryThumbnailShortSide = 150;
inline constexpr int32_t kEmbroideryThumbnailMaxLongSide = 1500;

class EmbroideryLoader {
public:
    static const std::vector<std::string>& supportedExtensions();
    static std::string getExtensionLC(const std::string& path);
    static bool isValidPath(const std::string& path);
    // Nothing for a path of another kind or a file that does not read.
    static std::optional<EmbroideryFileDetails> embroideryLoader(const std::string& path);
    // The picture of the details' design (which it lets go); 1 x 1 without one.
    static QorFileViewerImage makeImage(EmbroideryFileDetails& details);
    // The thumbnail's pixel size for a design of w x h units.
    static std::pair<int32_t, int32_t> ThumbnailSize(double w, double h);
};

// One embroidery file; its "image" is observable and arrives from the background load.
class EmbroideryFVItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(EmbroideryFVItem, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryFVItem>& c);
    // Null for a path of a kind the loader does not read.
    static std::shared_ptr<EmbroideryFVItem> fileItemFromPath(const std::string& path);
    const std::string& path() const { return m_path; }
    void setPath(std::string p) { m_path = std::move(p); }
    std::string name() const;
    std::string toolTip() const { return name(); }
    // The picture, or null while the load runs (the first call starts it).
    QorFileViewerImage image();
    // Main thread only: the details the load handed over.
    const std::optional<EmbroideryFileDetails>& fileDetails() const { return m_fileDetails; }
    bool isProcessing() const;
    void setIsProcessing(bool on);

private:
    void DetailsArrived(EmbroideryFileDetails details);
    std::string m_path;
    std::optional<EmbroideryFileDetails> m_fileDetails;
    mutable std::mutex m_monitor;
    bool m_isProcessing = false;
};

// An item for trying the viewer out: any file, with a plain blue square as its picture.
class FileViewerTestItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(FileViewerTestItem, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FileViewerTestItem>& c);
    static std::shared_ptr<FileViewerTestItem> fileItemFromPath(const std::string& path);
    const std::string& path() const { return m_path; }
    std::string name() const;
    std::string toolTip() const { return name(); }
    // 100 x 100: blue at alpha 0.1 with a solid blue 50 x 50 square at (25, 25).
    QorFileViewerImage image() const;

private:
    std::string m_path;
    mutable QorFileViewerImage m_image;
};

// The cell background: a rounded highlight while selected; becoming selected, or a click
// while selected, sends FVSelectViewCollectionItemSelected: up the responder chain.
class FVSelectView : public QorPlatform::AppKit::View {
    QOR_OBJECT(FVSelectView, QorPlatform::AppKit::View)
public:
    using View::View;
    bool IsFlipped() const override { return true; }
    bool selected() const { return m_selected; }
    void setSelected(bool on);
    void notify();
    // The whole cell takes the click (and hands it on to the grid).
    std::shared_ptr<QorPlatform::AppKit::View> HitTest(QorPlatform::AppKit::Point inSuperview) override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void DrawRect(const QorPlatform::AppKit::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

private:
    bool m_selected = false;
};

class FileViewer;

class FileViewerDelegate {
public:
    virtual ~FileViewerDelegate() = default;
    virtual void fileSelected(const std::string& path, FileViewer& viewer) = 0;
};

inline constexpr const char* kFileViewerLayout = "FileViewer";
inline constexpr const char* kFileViewerSmallItemLayout = "FileViewer_SmallItem";
inline constexpr const char* kFileViewerIconsOnlyLayout = "FileViewer_IconsOnly";

class FileViewer : public QorPlatform::AppKit::WindowController, public QorPlatform::AppKit::PathControlDelegate {
    QOR_OBJECT(FileViewer, QorPlatform::AppKit::WindowController)
public:
    using ItemMaker = std::function<std::shared_ptr<QorPlatform::Foundation::Object>(const std::string& path)>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<FileViewer>& c);
    explicit FileViewer(std::string layoutName = kFileViewerLayout);
    ~FileViewer() override;
    static std::shared_ptr<FileViewer> init();

    void WindowDidLoad() override;
    // The regular files of the folder that the item maker accepts, made anew each time.
    std::vector<std::shared_ptr<QorPlatform::Foundation::Object>> fileItems() const;
    const std::string& folder() const { return m_folder; }
    void setFolder(const std::string& folder);
    void setItemsClass(ItemMaker maker) { m_itemsClass = std::move(maker); }
    void selectDisplayStyle(uint64_t index);
    uint64_t displayStyleIndex() const { return m_displayStyleIndex; }
    void setDisplayStyleIndex(uint64_t i) { m_displayStyleIndex = i; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool on) { m_allowsMultipleSelection = on; }
    void setWindowTitle(std::string title) { m_windowTitle = std::move(title); }
    // The window's frame as its saved-frame text; set before the window loads, the window
    // opens there. It follows every move and resize of the window.
    const std::string& frameAsString() const { return m_frameAsString; }
    void setFrameAsString(std::string text) { m_frameAsString = std::move(text); }
    std::shared_ptr<FileViewerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<FileViewerDelegate>& d) { m_delegate = d; }
    std::shared_ptr<QorPlatform::AppKit::PathControl> pathControl() const { return m_pathControl.lock(); }
    std::shared_ptr<QorPlatform::AppKit::CollectionView> collectionView() const { return m_collectionView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> displayStylePopUp() const { return m_displayStylePopUp.lock(); }

    // Actions: the display style from its pop-up, the folder from the path control's
    // clicked component or from its path.
    void btnDisplayStyle(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickedPathControl(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickedPathControlCell(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void FVSelectViewCollectionItemSelected(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The path control's folder panel: folders only, none made, "Choose folder".
    void WillDisplayOpenPanel(QorPlatform::AppKit::PathControl&, QorPlatform::AppKit::OpenPanel& panel) override;

private:
    void ReloadItems();

    std::vector<std::shared_ptr<QorPlatform::Foundation::Object>> m_shownItems;
    std::weak_ptr<QorPlatform::AppKit::PathControl> m_pathControl;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> m_collectionView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_displayStylePopUp;
    std::string m_folder, m_windowTitle, m_frameAsString;
    QorPlatform::Foundation::NotificationCenter::Token m_moved, m_resized;
    ItemMaker m_itemsClass;
    bool m_allowsMultipleSelection = false;
    uint64_t m_displayStyleIndex = 2;
    std::atomic<int32_t> m_isInSelectDisplayChange{0};
    std::weak_ptr<FileViewerDelegate> m_delegate;
};

void RegisterFileViewerLayouts();
