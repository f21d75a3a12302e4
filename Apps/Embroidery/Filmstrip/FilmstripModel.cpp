#include "Apps/Embroidery/Filmstrip/FilmstripModel.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/DrawContextOSX.h"
#include "Apps/Embroidery/Filmstrip/FilmstripEmbroideryImage.h"
#include "Apps/Embroidery/Filmstrip/FilmstripKindIcons.h"
#include "Apps/Embroidery/Filmstrip/FilmstripTableView.h"
#include "Apps/Embroidery/Filmstrip/MyImageCellView.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Apps/Embroidery/Windows/FilmstripTableRowView.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "EmbroideryEditing/Filmstrip/FilmstripSelection.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <algorithm>
#include <set>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::AppToFSMsg;
using EmbroideryEditing::FSToAppMsg;
using Foundation::kNotFound;

namespace {

using Item = EmbroideryEditing::IFilmstripDesignReader::Item;

// Rows are read through the editor's context, realistic whatever the view mode, into
// drawings that keep their own copies: they run later on the thumbnail queue.
class FilmstripReadContext final : public CDrawContextOSX {
public:
    FilmstripReadContext() : CDrawContextOSX(nullptr, nullptr) { SetAlwaysRealistic(true); }
    bool WantsSelfContainedDrawings() const override { return true; }
};

std::set<uint32_t> ToSet(const Foundation::IndexSet& rows)
{
    std::set<uint32_t> out;
    rows.EnumerateIndexes([&](uint64_t i) {
        if (i <= UINT32_MAX)
            out.insert(uint32_t(i));
        return true;
    });
    return out;
}

// The engine's answer for a change from `before` to `after`; with group contents shown a
// Shift change keeps what it started from.
EmbroideryEditing::FilmstripSelectionResult SelectionAfterChange(const std::vector<Item>& shown,
                                                                 const std::vector<Item>& all,
                                                                 const Foundation::IndexSet& before,
                                                                 Foundation::IndexSet after, bool display, bool shift)
{
    if (display && shift)
        after.Add(before);
    return EmbroideryEditing::DetermineSelectedFilmstripItemsAfterSelectionChange(shown, all, ToSet(before),
                                                                                 ToSet(after), display);
}

Foundation::IndexSet RowsFrom(uint64_t first, uint64_t last)
{
    return first > last ? Foundation::IndexSet() : Foundation::IndexSet(Foundation::Range{first, last - first + 1});
}

} // namespace

bool IsFilmstripMemberRow(const Item& row) { return !row.IsGroup() && row.groupId && !row.groupId->empty(); }

std::string FilmstripIndexText(const Item& row)
{
    if (row.lastIndex)
        return std::to_string(row.index) + "\n\u2026\n" + std::to_string(*row.lastIndex);
    return (IsFilmstripMemberRow(row) ? "\u2022 " : "") + std::to_string(row.index);
}

// ---- the number cell

std::shared_ptr<FilmstripIndexCellView> FilmstripIndexCellView::MakeWithFrame(Foundation::Rect frame)
{
    auto cell = Foundation::Make<FilmstripIndexCellView>(frame);
    auto field = AppKit::TextField::Label("", Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
    field->SetAlignment(AppKit::TextAlignment::Right);
    cell->AddSubview(field);
    cell->SetTextField(field);
    return cell;
}

void FilmstripIndexCellView::setTrailingConstant(double points)
{
    m_trailing = points;
    SetNeedsLayout();
}

void FilmstripIndexCellView::Layout()
{
    if (auto field = GetTextField()) {
        const Foundation::Rect b = Bounds();
        field->SetFrame(Foundation::MakeRect(0, 0, std::max(0.0, b.size.width - m_trailing), b.size.height));
    }
    TableCellView::Layout();
}

// ---- the model

FilmstripModel::FilmstripModel() : m_ShiftPivotIndex(kNotFound) {}

FilmstripModel::~FilmstripModel() { cleanupObservers(); }

void FilmstripModel::setupObservers()
{
    if (m_observerToken)
        return;
    std::weak_ptr<FilmstripModel> weak = std::static_pointer_cast<FilmstripModel>(shared_from_this());
    auto observer = [weak](const AppToFSMsg& message) {
        auto self = weak.lock();
        auto document = self ? self->document() : nullptr;
        if (!document || message.document != document.get())
            return;
        if (message.kind >= 0 && message.kind <= 2)
            self->reloadDataWithGroupContents(self->DisplayGroupContents());
    };
    EmbroideryEditing::AccessAppToFSNtfy(
        [&](EmbroideryEditing::AppToFSChannel& channel) { m_observerToken = channel.AddObserver(observer); });
}

void FilmstripModel::cleanupObservers()
{
    if (!m_observerToken)
        return;
    const int32_t token = *m_observerToken;
    m_observerToken.reset();
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& channel) { channel.RemoveObserver(token); });
}

bool FilmstripModel::DisplayGroupContents() const
{
    auto wc = m_windowController.lock();
    return wc && wc->filmstripDisplayGroupContents();
}

std::pair<bool, bool> FilmstripModel::ShiftAndCommand() const
{
    auto table = m_table.lock();
    const std::optional<uint64_t> flags = table ? table->mouseDownModifierFlags() : std::nullopt;
    if (!flags)
        return {false, false};
    return {(*flags & AppKit::kShiftKeyMask) != 0, (*flags & AppKit::kCommandKeyMask) != 0};
}

void FilmstripModel::setupItemsAndFSItemsWithDisplayGroupContents(bool display)
{
    if (!m_reader)
        return;
    FilmstripReadContext context;
    std::vector<Item> rows = m_reader->ReadSubdesignsAndGroups(context);
    m_fsItemsForDisplayGroupContents = rows;
    if (!display)
        std::erase_if(rows, [](const Item& row) { return IsFilmstripMemberRow(row); });
    m_fsItems = std::move(rows);
    std::vector<FilmstripModelItem> items;
    items.reserve(m_fsItems.size());
    for (const Item& row : m_fsItems) {
        FilmstripKindLook look = FilmstripKindLookOf(row.type);
        items.push_back({FilmstripIndexText(row), nullptr, std::move(look.icon), std::move(look.tooltip)});
    }
    m_items = std::move(items);
}

void FilmstripModel::reloadDataWithGroupContents(bool display)
{
    Reentrance guard(m_reentrance);
    setupItemsAndFSItemsWithDisplayGroupContents(display);
    auto table = m_table.lock();
    if (!table)
        return;
    table->ReloadData();
    IndexSet selected;
    for (size_t i = 0; i < m_fsItems.size(); ++i)
        if (m_fsItems[i].selected)
            selected.Add(i);
    if (!(table->SelectedRowIndexes() == selected)) {
        table->SelectRowIndexes(selected, false);
        auto window = table->GetWindow();
        if (!selected.Empty() && !(window && window->FirstResponder() == table))
            table->ScrollRowToVisible(selected.FirstIndex());
    }
    m_selectedRowIndicesAtIsChanging = selected;
}

uint64_t FilmstripModel::NumberOfRows(AppKit::TableView&) { return m_items.size(); }

std::shared_ptr<AppKit::View> FilmstripModel::ViewForTableColumn(AppKit::TableView& table, AppKit::TableColumn& column,
                                                                 uint64_t row)
{
    if (row >= m_items.size() || row >= m_fsItems.size())
        return nullptr;
    const FilmstripModelItem& item = m_items[row];
    const std::string& id = column.Identifier();
    const Foundation::Rect frame = Foundation::MakeRect(0, 0, column.Width(), table.RowHeight());
    if (id == kFilmstripColumnIndex) {
        auto cell = std::dynamic_pointer_cast<FilmstripIndexCellView>(table.MakeViewWithIdentifier(id, nullptr));
        if (!cell) {
            cell = FilmstripIndexCellView::MakeWithFrame(frame);
            cell->SetIdentifier(id);
        }
        cell->GetTextField()->SetStringValue(item.index);
        cell->setTrailingConstant(IsFilmstripMemberRow(m_fsItems[row]) ? kFilmstripIndexTrailingMember
                                                                         : kFilmstripIndexTrailingOther);
        return cell;
    }
    if (id == kFilmstripColumnImage) {
        auto cell = std::dynamic_pointer_cast<AppKit::TableCellView>(table.MakeViewWithIdentifier(id, nullptr));
        if (!cell || !cell->GetImageView()) {
            cell = Foundation::Make<AppKit::TableCellView>(frame);
            cell->SetIdentifier(id);
            auto image = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
            image->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
            cell->AddSubview(image);
            cell->SetImageView(image);
        }
        cell->GetImageView()->SetImage(item.image);
        FilmstripEmbroideryImage::addItemForProcessing(FilmstripEmbroideryImage::makeWithImageView(
            cell->GetImageView(), m_fsItems[row].drawing, kFilmstripImageTargetSize));
        return cell;
    }
    if (id == kFilmstripColumnIcon) {
        auto made = table.MakeViewWithIdentifier(id, nullptr);
        auto cell = std::dynamic_pointer_cast<MyImageCellView>(made);
        if (!cell) {
            cell = Foundation::Make<MyImageCellView>(made ? made->Bounds() : frame);
            cell->SetIdentifier(kFilmstripColumnIcon);
        }
        cell->setImage(item.icon);
        cell->setTableView(std::static_pointer_cast<AppKit::TableView>(table.shared_from_this()));
        cell->setRow(int64_t(row));
        cell->SetToolTip({});
        cell->SetToolTip(item.iconTooltip);
        return cell;
    }
    return nullptr;
}

std::shared_ptr<AppKit::TableRowView> FilmstripModel::RowViewForRow(AppKit::TableView&, uint64_t)
{
    auto view = Foundation::Make<FilmstripTableRowView>();
    view->SetIdentifier(kFilmstripTableRowViewIdentifier);
    return view;
}

void FilmstripModel::DidAddRowView(AppKit::TableView&, AppKit::TableRowView& rowView, uint64_t row)
{
    auto* view = dynamic_cast<FilmstripTableRowView*>(&rowView);
    if (!view)
        return;
    view->setIsGroupItem(false);
    view->setIsGroupSubItem(false);
    if (row >= m_fsItems.size())
        return;
    if (m_fsItems[row].IsGroup())
        view->setIsGroupItem(true);
    else if (m_fsItems[row].groupId && !m_fsItems[row].groupId->empty())
        view->setIsGroupSubItem(true);
}

Foundation::IndexSet FilmstripModel::SelectionIndexesForProposedSelection(AppKit::TableView&, const IndexSet& proposed)
{
    if (m_reentrance > 0)
        return proposed;
    const bool display = DisplayGroupContents();
    auto table = m_table.lock();
    const bool recorded = table && table->mouseDownModifierFlags().has_value();
    const auto [shift, command] = ShiftAndCommand();
    const uint64_t last = proposed.Empty() ? kNotFound : proposed.LastIndex();

    if (!recorded || (!shift && !command))
        m_ShiftPivotIndex = last;
    else if (shift) {
        if (m_ShiftPivotIndex == kNotFound)
            m_ShiftPivotIndex = last;
    } else
        m_ShiftPivotIndex = kNotFound;

    IndexSet q = proposed, w;
    if (shift || command) {
        if (!m_selectedRowIndicesAtIsChanging.Empty())
            w = m_selectedRowIndicesAtIsChanging;
        else if (shift && proposed.Count() > 1) {
            m_ShiftPivotIndex = last;
            q = IndexSet(last);
        }
    }

    IndexSet before, after;
    if (shift && m_ShiftPivotIndex != kNotFound) {
        const uint64_t pivot = m_ShiftPivotIndex;
        before = IndexSet(pivot);
        if (!q.Empty())
            after = q.FirstIndex() < pivot ? RowsFrom(q.FirstIndex(), pivot) : RowsFrom(pivot, q.LastIndex());
    } else {
        if (!command)
            before = w;
        after = q;
    }
    const auto result =
        SelectionAfterChange(m_fsItems, m_fsItemsForDisplayGroupContents, before, after, display, shift);

    IndexSet rows;
    if (display) {
        for (uint32_t i : result.rows)
            rows.Add(i);
        return rows;
    }
    // Without group contents the answer counts every row read; the table leaves out members.
    std::vector<int64_t> tableRowOf(m_fsItemsForDisplayGroupContents.size(), -1);
    int64_t next = 0;
    for (size_t i = 0; i < m_fsItemsForDisplayGroupContents.size(); ++i)
        if (!IsFilmstripMemberRow(m_fsItemsForDisplayGroupContents[i]))
            tableRowOf[i] = next++;
    for (uint32_t i : result.rows)
        if (i < tableRowOf.size() && tableRowOf[i] >= 0)
            rows.Add(uint64_t(tableRowOf[i]));
    return rows;
}

void FilmstripModel::SelectionDidChange(AppKit::TableView&, const IndexSet&)
{
    if (m_reentrance < 1)
        makeFunctionToSendFilmstripChangesToApplication()();
}

std::function<void()> FilmstripModel::makeFunctionToSendFilmstripChangesToApplication()
{
    const int32_t count = ++m_updateCounter;
    std::weak_ptr<FilmstripModel> weak = std::static_pointer_cast<FilmstripModel>(shared_from_this());
    const auto [shift, command] = ShiftAndCommand();
    std::optional<IndexSet> atChanging;
    if ((shift || command) && !m_selectedRowIndicesAtIsChanging.Empty())
        atChanging = m_selectedRowIndicesAtIsChanging;
    const bool display = DisplayGroupContents();
    return [weak, count, table = m_table, shift = shift, command = command, atChanging, display, shown = m_fsItems,
            all = m_fsItemsForDisplayGroupContents, document = m_document] {
        auto self = weak.lock();
        auto strip = table.lock();
        if (!self || !strip)
            return;
        Reentrance guard(self->m_reentrance);
        EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& channel) {
            if (self->m_updateCounter != count)
                return;
            const IndexSet current = strip->SelectedRowIndexes();
            const uint64_t pivot = self->m_ShiftPivotIndex;
            IndexSet before, after;
            if (shift && pivot != kNotFound) {
                before = IndexSet(pivot);
                current.EnumerateIndexes([&](uint64_t i) {
                    if (current.FirstIndex() < pivot ? i <= pivot : i >= pivot)
                        after.Add(i);
                    return true;
                });
            } else {
                if (!command && atChanging)
                    before = *atChanging;
                after = current;
            }
            const auto result = SelectionAfterChange(shown, all, before, after, display, shift);
            FSToAppMsg message;
            message.document = document.lock().get();
            message.kind = FSToAppMsg::SelectDesigns;
            message.designIndices = result.designIndices;
            channel.Notify(message);
        });
    };
}

// ---- dragging rows

bool FilmstripModel::WriteRowsWithIndexes(AppKit::TableView&, const IndexSet& rows, AppKit::PasteboardItem& item)
{
    if (rows.Empty())
        return false;
    const auto data = Foundation::KeyedArchiver::ArchivedData(Foundation::Value(std::make_shared<IndexSet>(rows)));
    return data && item.SetData(*data, kFilmstripPasteboardType);
}

std::shared_ptr<Foundation::IndexSet> FilmstripModel::indexSetFromPasteboard(AppKit::PasteboardItem* item)
{
    if (!item)
        return nullptr;
    const auto data = item->DataForType(kFilmstripPasteboardType);
    if (!data)
        return nullptr;
    return Foundation::UnarchivedObjectOfClass<IndexSet>(*data);
}

namespace {

// The strip's rows on a drag's pasteboard, when the drag is this table's own: rows of
// another strip (another document's) name other designs.
std::shared_ptr<Foundation::IndexSet> DraggedRows(AppKit::TableView& table, AppKit::DraggingInfo& info)
{
    auto pasteboard = info.DraggingPasteboard();
    if (!pasteboard || info.DraggingSource().get() != &table)
        return nullptr;
    for (const auto& item : pasteboard->Items())
        if (!item->AvailableTypeFromArray({kFilmstripPasteboardType}).empty())
            return FilmstripModel::indexSetFromPasteboard(item.get());
    return nullptr;
}

} // namespace

unsigned FilmstripModel::ValidateDrop(AppKit::TableView& table, AppKit::DraggingInfo& info, uint64_t&,
                                      AppKit::TableDropOperation& op)
{
    if (op != AppKit::TableDropOperation::Above)
        return AppKit::kDragOperationNone;
    auto pasteboard = info.DraggingPasteboard();
    if (!pasteboard || info.DraggingSource().get() != &table ||
        pasteboard->AvailableTypeFromArray({kFilmstripPasteboardType}).empty())
        return AppKit::kDragOperationNone;
    return AppKit::kDragOperationMove;
}

bool FilmstripModel::AcceptDrop(AppKit::TableView& table, AppKit::DraggingInfo& info, uint64_t row,
                                AppKit::TableDropOperation)
{
    auto rows = DraggedRows(table, info);
    if (!rows)
        return false;
    std::weak_ptr<FilmstripModel> weak = std::static_pointer_cast<FilmstripModel>(shared_from_this());
    const int64_t dropRow = row > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(row);
    // After the table's own drag handling has ended.
    Foundation::DispatchAsyncMain([weak, rows, dropRow] {
        if (auto self = weak.lock())
            self->completeDragWithIndices(*rows, dropRow);
    });
    return true;
}

void FilmstripModel::completeDragWithIndices(const IndexSet& rows, int64_t dropRow)
{
    const auto wc = m_windowController.lock();
    const auto doc = document();
    if (!wc || !doc || m_fsItems.empty())
        return;
    {
        Reentrance guard(m_reentrance);
        std::vector<uint32_t> designs;
        for (size_t i = 0; i < m_fsItems.size(); ++i) {
            if (!rows.Contains(i))
                continue;
            const Item& row = m_fsItems[i];
            const int32_t last = row.lastIndex ? *row.lastIndex : row.index;
            for (int32_t n = row.index; n <= last; ++n)
                if (n >= 1)
                    designs.push_back(uint32_t(n - 1));
        }
        std::sort(designs.begin(), designs.end());
        designs.erase(std::unique(designs.begin(), designs.end()), designs.end());
        wc->selectSubdesignsByIndex(designs);
    }
    // Each row's first and last design; the rows were read before the selection changed
    // the table, and the order has not changed since.
    std::vector<std::pair<uint32_t, uint32_t>> rowDesigns;
    for (const Item& row : m_fsItems) {
        const int32_t first = std::max(row.index - 1, 0);
        const int32_t last = std::max((row.lastIndex ? *row.lastIndex : row.index) - 1, first);
        rowDesigns.emplace_back(uint32_t(first), uint32_t(last));
    }
    const uint32_t dropAt = uint32_t(std::clamp<int64_t>(dropRow, 0, int64_t(rowDesigns.size())));
    FSToAppMsg message;
    message.document = doc.get();
    message.kind = FSToAppMsg::Drag;
    message.dragPositions =
        EmbroideryEditing::FilmstripDropPositions(rowDesigns, dropAt, rowDesigns.back().second + 1);
    EmbroideryEditing::AccessFSToAppNtfy([&](EmbroideryEditing::FSToAppChannel& channel) { channel.Notify(message); });
}

} // namespace QorSoftware::Studio
