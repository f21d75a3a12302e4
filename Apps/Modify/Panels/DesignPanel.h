#pragma once
// The control panel's Design page: the file's designs as small realistic thumbnails (a
// click makes one active), the active design's stitch and colour counts, width and
// height, its thread table (visibility, number, swatch, colour effect, a tool tip naming
// the thread; moves and merges of colour blocks, a double click edits the thread) and its
// notes and settings texts with an editor sheet each. Layouts "DesignPanel" and
// "EditNotesWC".
#include "Apps/Modify/Panels/ControlPanel.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/ToolTip.h"
#include "Qh4Values/EmbThread.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EditNotesController;

namespace QorPlatform::AppKit {
class Matrix;
class ScrollView;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Foundation {
class Timer;
}

namespace Modify {

class CModifyDesign;
class HoverThreadTableView;

inline constexpr const char* kDesignPanelLayout = "DesignPanel";
inline constexpr const char* kEditNotesWCLayout = "EditNotesWC";
inline constexpr double kDesignListScrollDelay = 0.2;
inline constexpr float kThumbnailSide = 60, kThumbnailMargin = 10, kThumbnailMinScale = 0.1f;
inline constexpr float kThumbnailEmptySpaceFactor = 1.1f;
inline constexpr uint32_t kThreadSwatchWidth = 80, kThreadSwatchHeight = 20;
// The matrix cells: notes, settings, and the editor.
enum NotesMatrixTag : int64_t { kNotesCellTag = 1, kSettingsCellTag = 2, kEditNotesCellTag = 3 };

// The label of a design in the list: ordinary ones numbered in list order (`ordinal`).
std::string DesignListLabel(int32_t subDesignType, int32_t ordinal);
// 60 / (width + 10), never below 0.1.
float ThumbnailScaleForWidth(double widthInDesignUnits);
// manufacturer ";\n" code "; " name, each as valid UTF-8.
std::string ThreadToolTip(const QorSoftware::Qh4::CEmbThread& thread);

// A design list item's frame: it never takes a click, so the list selects the item.
class IconViewBox : public QorPlatform::AppKit::Box {
    QOR_OBJECT(Modify::IconViewBox, QorPlatform::AppKit::Box)
public:
    using Box::Box;
    std::shared_ptr<QorPlatform::AppKit::View> HitTest(QorPlatform::Foundation::Point) override { return nullptr; }
};

// One text edited in a sheet; OK ends it with 1 once the edit is in `text`.
class EditNotesWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(Modify::EditNotesWC, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditNotesWC>& c);
    EditNotesWC();
    const std::string& text() const { return m_text; }
    void setText(std::string text) { QorPlatform::Foundation::SetObserved(*this, "text", m_text, std::move(text)); }
    bool AcceptsFirstResponder() const override { return true; }
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    std::string m_text;
};

class DesignPanel : public QorPlatform::AppKit::ViewController,
                    public BasePanelProtocol,
                    public QorPlatform::AppKit::TableViewDataSource,
                    public QorPlatform::AppKit::TableViewDelegate,
                    public QorPlatform::AppKit::ToolTipOwner {
    QOR_OBJECT(Modify::DesignPanel, QorPlatform::AppKit::ViewController)
public:
    struct ThreadRow {
        int32_t userIndex = 0;
        bool isChecked = true;
        std::shared_ptr<QorPlatform::Graphics::Image> image, effect;
        QorSoftware::Qh4::CEmbThread threadData;
    };
    struct DesignItem {
        std::string userIndex;
        uint32_t designUID = 0;
        std::shared_ptr<QorPlatform::Graphics::Image> image;
    };

    static void Describe(QorPlatform::Foundation::ClassBuilder<DesignPanel>& c);
    DesignPanel();
    ~DesignPanel() override;
    void ViewDidLoad() override;

    // BasePanelProtocol
    void updateUI() override;
    std::string panelTitle() const override { return "Design"; }
    void setDocument(const std::shared_ptr<Document>& document) override { m_document = document; }
    std::shared_ptr<Document> document() const { return m_document.lock(); }

    // ---- actions
    void panelActnEditThread(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void panelActnCheckThread(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void panelActnSelectedColourMoveDown(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void panelActnSelectedColourMoveUp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void panelActnSelectedColourMergeToAboveUp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void notesAndSettingsAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void selectColourTableRow(int64_t row);
    void editNotesOrSettings();

    // ---- derived values
    bool isMetric() const;
    std::string widthString() const;
    std::string heightString() const;
    std::string widthTooltip() const;
    std::string heightTooltip() const;
    bool isEditNotesSelected() const { return m_notesShown; }

    void setupDesigns();
    void setupThreads();
    void selectionTimerFunc();
    // The thumbnail of an entry: blank 1 x 1 without a design; kept per entry and draw state.
    std::shared_ptr<QorPlatform::Graphics::Image> makeImageForDesign(const std::shared_ptr<CModifyDesign>& entry);
    static std::shared_ptr<QorPlatform::Graphics::Image> makeImageForDesignPlain(const CModifyDesign* entry);

    const std::vector<DesignItem>& designs() const { return m_designs; }
    const std::vector<ThreadRow>& threads() const { return m_threads; }
    int32_t stitchCount() const { return m_stitchCount; }
    int32_t colourCount() const { return m_colourCount; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    bool designIsEditable() const { return m_designIsEditable; }
    bool designIsSplitable() const { return m_designIsSplitable; }
    bool hasMultipleDesigns() const { return m_hasMultipleDesigns; }
    bool canMoveDesignForwards() const { return m_canMoveDesignForwards; }
    bool canMoveDesignBackwards() const { return m_canMoveDesignBackwards; }
    bool canCombineDesignWithPrevious() const { return m_canCombineDesignWithPrevious; }
    bool threadSelected() const { return m_threadSelected; }
    bool canMoveThreadDown() const { return m_canMoveThreadDown; }
    bool canMoveThreadUp() const { return m_canMoveThreadUp; }

    std::shared_ptr<QorPlatform::AppKit::CollectionView> collectionView() const { return m_collectionView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> collectionViewScrollView() const { return m_collectionViewScrollView.lock(); }
    std::shared_ptr<HoverThreadTableView> threadsTable() const { return m_threadsTable.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> notes() const { return m_notes.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Matrix> ctrlNotesAndSettings() const { return m_ctrlNotesAndSettings.lock(); }
    std::shared_ptr<EditNotesController> editNotesController() const { return m_editNotesController; }
    std::shared_ptr<EditNotesWC> editSettingsWC() const { return m_editSettingsWC; }
    int thumbnailsMade() const { return m_thumbnailsMade; }

    // TableViewDataSource
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView& table) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView& table, QorPlatform::AppKit::TableColumn& column,
                                                  uint64_t row) override;
    void SetObjectValueFor(QorPlatform::AppKit::TableView& table, const QorPlatform::Foundation::Value& value,
                           QorPlatform::AppKit::TableColumn& column, uint64_t row) override;
    // TableViewDelegate
    void PreparedCellAtColumn(QorPlatform::AppKit::TableView& table, QorPlatform::AppKit::TableColumn& column, uint64_t row,
                              QorPlatform::Foundation::Value& value) override;
    void SelectionDidChange(QorPlatform::AppKit::TableView& table, const QorPlatform::Foundation::IndexSet& selection) override;
    // The tool tip of a cell: the thread's names in the "thread" column, else empty.
    std::string toolTipForCell(const std::string& columnIdentifier, int64_t row) const;
    std::string StringForToolTip(QorPlatform::AppKit::View& view, int64_t tag, QorPlatform::Foundation::Point point,
                                 const QorPlatform::Foundation::Value& userData) override;

private:
    void ShowNotesOrSettings(bool notes);
    void SelectionChangedInDesignList();
    void UpdateFactLabels();

    std::weak_ptr<Document> m_document;
    std::vector<DesignItem> m_designs;
    std::vector<ThreadRow> m_threads;
    int32_t m_stitchCount = 0, m_colourCount = 0;
    float m_width = -1, m_height = -1;
    bool m_designIsEditable = false, m_designIsSplitable = false, m_hasMultipleDesigns = false;
    bool m_canMoveDesignForwards = false, m_canMoveDesignBackwards = false, m_canCombineDesignWithPrevious = false;
    bool m_threadSelected = false, m_canMoveThreadDown = false, m_canMoveThreadUp = false;
    bool m_notesShown = true;
    std::string m_notesText, m_settingsText;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> m_collectionView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_collectionViewScrollView;
    std::weak_ptr<HoverThreadTableView> m_threadsTable;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_notes;
    std::weak_ptr<QorPlatform::AppKit::Matrix> m_ctrlNotesAndSettings;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_factStitches, m_factColours, m_factWidth, m_factHeight;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_selectionTimer;
    std::shared_ptr<EditNotesController> m_editNotesController;
    std::shared_ptr<EditNotesWC> m_editSettingsWC;
    std::shared_ptr<void> m_selectionObservation;
    // Thumbnails by entry id: the draw state they were made at.
    std::map<uint32_t, std::pair<uint32_t, std::shared_ptr<QorPlatform::Graphics::Image>>> m_thumbnails;
    int m_thumbnailsMade = 0;
};

void RegisterDesignPanelLayouts();

} // namespace Modify
