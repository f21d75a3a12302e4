#pragma once
// The filmstrip table's data source and delegate. It holds no design data of its own:
// each document or selection change rereads the rows from the engine and rebuilds the
// table, and each selection the user makes goes back to the application as a list of
// design indices. Drags of rows become a selection and a move message.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"
#include "Platform/AppKit/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

class EmbroideryDocument;
class EmbroideryWindowsController;
class FilmstripTableView;

inline constexpr const char* kFilmstripColumnIndex = "FilmstripColumnIndex";
inline constexpr const char* kFilmstripColumnImage = "FilmstripColumnImage";
inline constexpr const char* kFilmstripColumnIcon = "FilmstripColumnIcon";
inline constexpr const char* kFilmstripIndexTrailingConstraint = "FilmstripColumnIndexTrailingConstraint";
// The number's room from the cell's trailing edge: member rows stand out to the right.
inline constexpr double kFilmstripIndexTrailingMember = 1, kFilmstripIndexTrailingOther = 12;
inline constexpr double kFilmstripRowHeight = 80;
inline constexpr const char* kFilmstripPasteboardType = "com.tamsin.dragtype.embroidery.filmstrip";

// One visible row's texts and pictures.
struct FilmstripModelItem {
    std::string index;
    // Never set here: the thumbnail cell is cleared with it before its picture renders.
    std::shared_ptr<QorPlatform::Graphics::Image> image;
    std::shared_ptr<QorPlatform::Graphics::Image> icon;
    std::string iconTooltip;
};

// The number column's cell: the number right-aligned, `trailingConstant` points from the
// trailing edge (the stand-in of the layout constraint of that name).
class FilmstripIndexCellView : public QorPlatform::AppKit::TableCellView {
    QOR_OBJECT(FilmstripIndexCellView, QorPlatform::AppKit::TableCellView)
public:
    using TableCellView::TableCellView;
    // With its right-aligned text field.
    static std::shared_ptr<FilmstripIndexCellView> MakeWithFrame(QorPlatform::Foundation::Rect frame);
    double trailingConstant() const { return m_trailing; }
    void setTrailingConstant(double points);
    void Layout() override;

private:
    double m_trailing = kFilmstripIndexTrailingOther;
};

// "3\n…\n5" for a group row, "• 4" for a member row, "4" for others.
std::string FilmstripIndexText(const EmbroideryEditing::IFilmstripDesignReader::Item& row);
// A row of a design inside a group (shown only with group contents on).
bool IsFilmstripMemberRow(const EmbroideryEditing::IFilmstripDesignReader::Item& row);

class FilmstripModel : public QorPlatform::Foundation::Object,
                       public QorPlatform::AppKit::TableViewDataSource,
                       public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(FilmstripModel, QorPlatform::Foundation::Object)
public:
    using Item = EmbroideryEditing::IFilmstripDesignReader::Item;
    using IndexSet = QorPlatform::Foundation::IndexSet;

    FilmstripModel();
    ~FilmstripModel() override;

    void setReader(std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> reader) { m_reader = std::move(reader); }
    void setParentTableView(const std::shared_ptr<FilmstripTableView>& table) { m_table = table; }
    void setParentWindowController(const std::shared_ptr<EmbroideryWindowsController>& wc) { m_windowController = wc; }
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) { m_document = document; }
    std::shared_ptr<FilmstripTableView> parentTableView() const { return m_table.lock(); }
    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }

    // The observer of the application's document and selection changes.
    void setupObservers();
    void cleanupObservers();
    bool IsObserving() const { return m_observerToken.has_value(); }

    void reloadDataWithGroupContents(bool display);
    void setupItemsAndFSItemsWithDisplayGroupContents(bool display);
    // Sends the table's selection to the application when called, unless a later send
    // was made meanwhile.
    std::function<void()> makeFunctionToSendFilmstripChangesToApplication();
    // The drop of rows at a drop row, on a later pass of the main loop.
    void completeDragWithIndices(const IndexSet& rows, int64_t dropRow);
    // The rows on the strip's pasteboard type; nothing for anything else.
    static std::shared_ptr<IndexSet> indexSetFromPasteboard(QorPlatform::AppKit::PasteboardItem* item);

    const std::vector<FilmstripModelItem>& items() const { return m_items; }
    const std::vector<Item>& fsItems() const { return m_fsItems; }
    const std::vector<Item>& fsItemsForDisplayGroupContents() const { return m_fsItemsForDisplayGroupContents; }
    uint64_t shiftPivotIndex() const { return m_ShiftPivotIndex; }
    int32_t reentranceCounter() const { return m_reentrance; }

    // ---- data source
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView& table) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn&,
                                                  uint64_t) override
    {
        return {};
    }
    bool WriteRowsWithIndexes(QorPlatform::AppKit::TableView&, const IndexSet& rows,
                              QorPlatform::AppKit::PasteboardItem& item) override;
    unsigned ValidateDrop(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::DraggingInfo& info, uint64_t& row,
                          QorPlatform::AppKit::TableDropOperation& op) override;
    bool AcceptDrop(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::DraggingInfo& info, uint64_t row,
                    QorPlatform::AppKit::TableDropOperation op) override;

    // ---- delegate
    std::shared_ptr<QorPlatform::AppKit::View> ViewForTableColumn(QorPlatform::AppKit::TableView& table,
                                                                  QorPlatform::AppKit::TableColumn& column,
                                                                  uint64_t row) override;
    std::shared_ptr<QorPlatform::AppKit::TableRowView> RowViewForRow(QorPlatform::AppKit::TableView& table,
                                                                     uint64_t row) override;
    void DidAddRowView(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableRowView& rowView, uint64_t row) override;
    IndexSet SelectionIndexesForProposedSelection(QorPlatform::AppKit::TableView&, const IndexSet& proposed) override;
    void SelectionDidChange(QorPlatform::AppKit::TableView&, const IndexSet&) override;

private:
    // Raised while the model itself changes the table or delivers a message.
    struct Reentrance {
        explicit Reentrance(int32_t& counter) : m_counter(counter) { ++m_counter; }
        ~Reentrance() { --m_counter; }
        int32_t& m_counter;
    };
    bool DisplayGroupContents() const;
    // The modifier keys of the table's last press: Shift, Command; none recorded counts
    // as neither.
    std::pair<bool, bool> ShiftAndCommand() const;

    std::optional<int32_t> m_observerToken;
    std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> m_reader;
    std::vector<Item> m_fsItems, m_fsItemsForDisplayGroupContents;
    IndexSet m_selectedRowIndicesAtIsChanging;
    uint64_t m_ShiftPivotIndex;
    int32_t m_reentrance = 0;
    int32_t m_updateCounter = 0;
    std::vector<FilmstripModelItem> m_items;
    std::weak_ptr<EmbroideryDocument> m_document;
    std::weak_ptr<FilmstripTableView> m_table;
    std::weak_ptr<EmbroideryWindowsController> m_windowController;
};

} // namespace QorSoftware::Studio
