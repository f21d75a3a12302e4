/*
 * Shows a list of embroidery threads as a cell-based table that is its own data source, delegate
 * and tool-tip owner, and lets a click replace a row's thread through a sheet. awakeFromNib has to
 * run first, since it builds the columns and saves the outside target. setColors copies the list
 * and reloads; the cells then pull their values from that copy. A click remembers its row and
 * opens the chooser, and the end of the sheet writes the choice into the row and notifies the
 * saved target.
 */
#include "SkeinhubUI1/Viewers/ColorTableView.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/SatinSwatch.h"
#include "SkeinhubUI1/Core/QorHelpers.h"

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using QorSoftware::Qh4::CEmbThread;

namespace {

constexpr float kSwatchLight = 125.0f / 18.0f;

QorThreadChooserFactory& ChooserFactory()
{
    // Built on the first call, so a setter that runs during another library's static
    // initialisation still finds a constructed object.
    static QorThreadChooserFactory factory;
    return factory;
}

QorEffectIconForThread& EffectIcon()
{
    static QorEffectIconForThread icon;
    return icon;
}

} // namespace

void SetQorThreadChooserFactory(QorThreadChooserFactory factory) { ChooserFactory() = std::move(factory); }
void SetQorEffectIconForThread(QorEffectIconForThread icon) { EffectIcon() = std::move(icon); }

void QorColorTableView::Describe(Foundation::ClassBuilder<QorColorTableView>& c)
{
    // awakeFromNib sets the action by this same string, so a renamed action has to change in both
    // places.
    c.Action("onRowClicked:", &QorColorTableView::onRowClicked)
        .Property("isMetric", &QorColorTableView::isMetric, &QorColorTableView::setIsMetric)
        .Property("showEffects", &QorColorTableView::showEffects, &QorColorTableView::setShowEffects)
        .Property("lastModifiedColorIndex", &QorColorTableView::lastModifiedColorIndex,
                  &QorColorTableView::setLastModifiedColorIndex);
}

QorColorTableView::QorColorTableView(Foundation::Rect frame) : TableView(frame) { initialize(); }

void QorColorTableView::initialize()
{
    m_isMetric = true;
    m_showEffects = true;
}

void QorColorTableView::awakeFromNib()
{
    // A second run would read the target already cleared below and lose the receiver of the
    // colour-changed action.
    if (m_awoken)
        return;
    m_awoken = true;
    while (!TableColumns().empty())
        RemoveTableColumn(TableColumns().back());
    // Taken before the next line clears it, and held weakly, so the table does not keep its
    // receiver alive.
    m_colorSelectionTarget = Target();
    SetTarget(nullptr);
    SetColumnAutoresizingStyle(AppKit::ColumnAutoresizingStyle::ReverseSequential);
    SetAction(Foundation::Sel("onRowClicked:"));
    SetViewBased(false);

    auto number = Foundation::Make<AppKit::TableColumn>(kColorTableNumberColumn);
    number->SetMinWidth(kColorTableSmallColumnWidth);
    number->SetMaxWidth(kColorTableSmallColumnWidth);
    number->SetWidth(kColorTableSmallColumnWidth);
    AddTableColumn(number);
    auto colour = Foundation::Make<AppKit::TableColumn>(kColorTableColorColumn);
    colour->SetCellKind(AppKit::TableColumn::CellKind::Image);
    AddTableColumn(colour);
    // The flag is read here and not again: setting showEffects after this point adds or removes no
    // column.
    if (m_showEffects) {
        auto effect = Foundation::Make<AppKit::TableColumn>(kColorTableEffectColumn);
        effect->SetCellKind(AppKit::TableColumn::CellKind::Image);
        effect->SetMaxWidth(kColorTableSmallColumnWidth);
        AddTableColumn(effect);
    }
    // shared_from_this needs an owning shared_ptr, which is why this work cannot move into the
    // constructor.
    const auto self = std::static_pointer_cast<QorColorTableView>(shared_from_this());
    SetDataSource(self);
    SetDelegate(self);
    SizeColumnsToWidth(Bounds().size.width);
}

void QorColorTableView::setColors(const std::vector<CEmbThread>* colors)
{
    std::lock_guard lock(m_lock);
    if (colors)
        m_colors = *colors;
    else
        m_colors.clear();
    reloadData();
}

void QorColorTableView::reloadData()
{
    // The map and the registered areas are emptied together: a row left in the map would be taken
    // as done and get no new area.
    m_toolTips.clear();
    AppKit::RemoveAllToolTips(*this);
    ReloadData();
}

std::shared_ptr<QorPlatform::Graphics::Image> QorColorTableView::SwatchImage(const CEmbThread& thread)
{
    std::vector<uint32_t> pixels;
    // The pixel count, 125 * 25 = 3125, is checked because the image is built from a bare pointer
    // that carries no length.
    if (!QorSoftware::Qh4::MakeSatinBmp(kColorTableSwatchWidth, kColorTableSwatchHeight, thread, pixels, 0, kSwatchLight) ||
        pixels.size() < std::size_t(kColorTableSwatchWidth) * kColorTableSwatchHeight)
        return nullptr;
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, kColorTableSwatchWidth, kColorTableSwatchHeight, pixels.data(),
                                                true, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

Value QorColorTableView::ObjectValueFor(AppKit::TableView&, AppKit::TableColumn& column, uint64_t row)
{
    if (row >= m_colors.size())
        return {};
    const std::string& id = column.Identifier();
    // Positions count from one: row 0 shows "1 ".
    if (id == kColorTableNumberColumn)
        return Value(Foundation::LocalizedStringWithFormat("%ld ", {Value(int64_t(row) + 1)}));
    if (id == kColorTableColorColumn) {
        if (const auto image = SwatchImage(m_colors[row]))
            return Value(Foundation::Make<AppKit::ImageValue>(image));
        return {};
    }
    if (id == kColorTableEffectColumn) {
        const auto& icon = EffectIcon();
        // The cell stays empty without an installed icon source, without an effect on the thread,
        // or when the source returns no picture.
        if (icon && m_colors[row].colourEffect)
            if (const auto image = icon(m_colors[row]))
                return Value(Foundation::Make<AppKit::ImageValue>(image));
        return {};
    }
    return {};
}

void QorColorTableView::PreparedCellAtColumn(AppKit::TableView&, AppKit::TableColumn& column, uint64_t row, Value&)
{
    // Each row's tool-tip area once between two reloads, over its swatch cell.
    if (column.Identifier() != kColorTableColorColumn || row >= m_colors.size() || m_toolTips.count(row))
        return;
    const int64_t index = ColumnWithIdentifier(kColorTableColorColumn);
    const auto owner = std::dynamic_pointer_cast<AppKit::ToolTipOwner>(shared_from_this());
    m_toolTips[row] = AppKit::AddToolTipRect(*this, FrameOfCellAtColumnRow(uint64_t(index), row), owner);
}

std::string QorColorTableView::StringForToolTip(AppKit::View&, int64_t, Foundation::Point point, const Value&)
{
    // The row comes from the point and not from the tag, so the text describes the thread now in
    // that row.
    const int64_t row = RowAtPoint(point);
    if (row < 0 || uint64_t(row) >= m_colors.size())
        return {};
    const CEmbThread thread = m_colors[std::size_t(row)];
    return tooltipStringFromEmbThread(&thread);
}

void QorColorTableView::onRowClicked(const std::shared_ptr<Foundation::Object>&)
{
    const int64_t row = ClickedRow();
    // m_sheet doubles as the sign of an open sheet, so further clicks are ignored until SheetEnded
    // resets it.
    if (row < 0 || uint64_t(row) >= m_colors.size() || m_sheet)
        return;
    const auto& factory = ChooserFactory();
    const auto window = GetWindow();
    if (!factory || !window) {
        Foundation::Log("QorColorTableView: no thread chooser to open\n");
        return;
    }
    m_chooser = factory(true, m_isMetric);
    m_sheet = m_chooser ? m_chooser->sheetWindow() : nullptr;
    // m_sheet stays null here, so the next click may try again.
    if (!m_sheet) {
        m_chooser.reset();
        return;
    }
    m_chooser->setInitialThread(QorSoftware::optional<CEmbThread>(m_colors[std::size_t(row)]));
    // SheetEnded reads this index to find the row to change.
    setLastModifiedColorIndex(row);
    // Held weakly, so an open sheet does not keep the table alive; if the table is gone, the
    // response is dropped.
    std::weak_ptr<QorColorTableView> weak = std::static_pointer_cast<QorColorTableView>(shared_from_this());
    window->BeginSheet(m_sheet, [weak](long response) {
        if (const auto self = weak.lock())
            self->SheetEnded(response);
    });
}

void QorColorTableView::SheetEnded(long response)
{
    const auto chooser = std::move(m_chooser);
    const auto selected = chooser ? chooser->selectedThread() : QorSoftware::optional<CEmbThread>();
    const int64_t index = m_lastModifiedColorIndex;
    bool changed = false;
    if (response == 1 && selected) {
        // The list may have been given anew while the sheet was up.
        if (index >= 0 && uint64_t(index) < m_colors.size()) {
            m_colors[std::size_t(index)] = *selected;
            changed = true;
        } else {
            Foundation::Log("QorColorTableView: the chosen thread's row %lld is gone; the choice is dropped\n",
                            static_cast<long long>(index));
        }
    }
    // Sent after the list holds the new thread, so the receiver can read it through colors() and
    // lastModifiedColorIndex. Without a change the index becomes -1.
    if (changed)
        AppKit::Application::Shared()->SendAction(Foundation::Sel(kColorTableChangedAction), m_colorSelectionTarget.lock(),
                                                  shared_from_this());
    else
        setLastModifiedColorIndex(-1);
    // Released last, so a click that arrives while the action runs is still ignored.
    m_sheet.reset();
}
