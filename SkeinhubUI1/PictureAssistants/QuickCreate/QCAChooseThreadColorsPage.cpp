/*
 * Lets the user settle the thread list of a quick-create design. The collection owns the list: the
 * handlers change it first, then updateThreadsFromQCAWithRequestedSelectedIndex rebuilds the table
 * rows and the model helper's list from it, and updateThreadColorPreviewImage recolours the
 * picture with the threads. That order matters, because table, helper and preview are all derived
 * from the collection and would otherwise show or use different threads. The manufacturer,
 * background and picture options live in the model under string keys.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAChooseThreadColorsPage.h"

#include "SkeinhubUI1/PictureAssistants/QuickCreate/PictureOptionWinController.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/ColourWords.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <cstdint>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
namespace QGraphics = QorSoftware::Graphics;
namespace QuickDesign = QorSoftware::QuickDesign;

namespace {

// Sides up to which the preview picture is converted as it is.
constexpr int32_t kKeepSize = 1048576;

void RegisterLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterChooseThreadColorsLayout(QCAChooseThreadColorsPage::kKey, true); });
}

Value ImageValueOf(const std::shared_ptr<Graphics::Image>& image)
{
    // A missing image becomes an empty value, so the table cell has nothing to draw instead of a
    // wrapper around null.
    return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
}

// The picture words (0xAABBGGRR) the quick-create engine reads, opaque.
uint32_t PictureWord(const QuickDesign::ThreadColour::Color& c)
{
    // Red sits in the lowest byte: red 255, green 128, blue 0 gives 0xFF0080FF. Each component
    // above the lowest is widened before its shift.
    return 0xFF000000u | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
}

// A choice of the picture options sheet and the model: 0, 1 or 2.
bool IsChoice(int64_t v) { return v >= 0 && v <= 2; }

} // namespace

// ---- row

void QCAThreadColourRow::Describe(Foundation::ClassBuilder<QCAThreadColourRow>& c)
{
    using R = QCAThreadColourRow;
    c.Property("originalColorImage", [](const R& r) { return ImageValueOf(r.m_colour.originalColorImage()); })
        .Property("threadImage", [](const R& r) { return ImageValueOf(r.m_colour.threadImage()); })
        .Property("title", [](const R& r) { return r.m_colour.title(); });
}

QCAThreadColourRow::QCAThreadColourRow(std::shared_ptr<const QuickDesign::ThreadColour> colour)
{
    // The row shares the collection's entry and cannot change it; edits go through the collection,
    // and new rows are made afterwards.
    m_colour.setThreadColour(std::move(colour));
}

// ---- page

void QCAChooseThreadColorsPage::Describe(Foundation::ClassBuilder<QCAChooseThreadColorsPage>& c)
{
    using P = QCAChooseThreadColorsPage;
    c.Property("m_model", [](const P& p) { return Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Property("removeBackground", &P::removeBackground, &P::setRemoveBackground)
        .Property("removeBackgroundTag", &P::removeBackgroundTag, &P::setRemoveBackgroundTag)
        .Property("bgOptionsEnabled", &P::bgOptionsEnabled, &P::setBgOptionsEnabled)
        .Property("threads",
                  [](const P& p) {
                      Foundation::ValueArray rows;
                      for (const auto& row : p.m_threads)
                          rows.push_back(Value(row));
                      return Value(std::move(rows));
                  })
        .Property("tooltipForTableView", &P::tooltipForTableView)
        .Action("onApplyPressed:", &P::onApplyPressed)
        .Action("onResetPressed:", &P::onResetPressed)
        .Action("onManufacturerChanged:", &P::onManufacturerChanged)
        .Action("onRemoveColorPressed:", &P::onRemoveColorPressed)
        .Action("onEditColorPressed:", &P::onEditColorPressed)
        .Action("onMoveUpColorPressed:", &P::onMoveUpColorPressed)
        .Action("onMoveDownColorPressed:", &P::onMoveDownColorPressed)
        .Action("onSetBgColorPressed:", &P::onSetBgColorPressed)
        .Action("onRemoveAllColorsPressed:", &P::onRemoveAllColorsPressed)
        .Action("onPictureOptionsPressed:", &P::onPictureOptionsPressed)
        .Action("onRemoveBackgroundChanged:", &P::onRemoveBackgroundChanged);
}

QCAChooseThreadColorsPage::QCAChooseThreadColorsPage(std::shared_ptr<QCAModel> model) : m_model(std::move(model))
{
    RegisterLayout();
    // The manufacturer list is the page's own, while the chosen manufacturer is kept in the model.
    m_threadCollections = Foundation::Make<ThreadCollections>();
}

QCAChooseThreadColorsPage::~QCAChooseThreadColorsPage() = default;

bool QCAChooseThreadColorsPage::isMetric() const { return !m_model || m_model->isMetric(); }

std::string QCAChooseThreadColorsPage::currentManufacturerName() const
{
    const auto m = m_model ? m_model->ValueForKey("pictureOptionsManufacturer").As<Manufacturer>() : nullptr;
    // The default name stands in when there is no model, no manufacturer under the key, or one
    // with an empty description, so the collection is not given an empty name.
    return m && !m->description().empty() ? m->description() : std::string(kDefaultManufacturer);
}

void QCAChooseThreadColorsPage::takeManufacturer(const std::shared_ptr<Manufacturer>& manufacturer)
{
    if (m_model)
        m_model->SetValueForKey(Value(manufacturer), "pictureOptionsManufacturer");
}

// The collection keeps the name in a field of its own and does not follow the model. This
// therefore has to run before each step that picks threads by manufacturer: generating, converting
// or adding.
void QCAChooseThreadColorsPage::SetCollectionManufacturer() { m_collection.m_threadManufacturer = currentManufacturerName(); }

void QCAChooseThreadColorsPage::setRemoveBackground(bool on)
{
    // Changes and announces the page's flag only. The model learns of it in setupRemoveBackground.
    Foundation::SetObserved(*this, "removeBackground", m_removeBackground, on);
}

void QCAChooseThreadColorsPage::setRemoveBackgroundTag(int64_t tag)
{
    Foundation::SetObserved(*this, "removeBackgroundTag", m_removeBackgroundTag, tag);
}

void QCAChooseThreadColorsPage::setBgOptionsEnabled(bool on)
{
    Foundation::SetObserved(*this, "bgOptionsEnabled", m_bgOptionsEnabled, on);
}

bool QCAChooseThreadColorsPage::PreviewBitmap(QGraphics::CColourMap32bit& bitmap) const
{
    const auto picture = m_model ? m_model->designSizePreviewImage() : nullptr;
    // False without a model, without a picture or when the conversion fails. Callers that go on
    // after false must cope with an untouched bitmap.
    return picture && QGraphics::NSImageToCM32LimitSize(*picture, bitmap, 0, kKeepSize);
}

void QCAChooseThreadColorsPage::activatePage()
{
    ChooseThreadColorsPage::activatePage();
    if (!m_model)
        return;
    SelectCurrentManufacturer();
    const auto picture = m_model->designSizePreviewImage();
    ShowPicture(sourcePreview(), picture, false);
    if (picture) {
        // Background removal needs a picture without transparency.
        QGraphics::CColourMap32bit bitmap;
        // If the picture cannot be converted, the options stay as enabled or disabled as they
        // were.
        if (PreviewBitmap(bitmap))
            setBgOptionsEnabled(!bitmap.HasTransparency());
    }
    // The model's thread colour picture tells whether a list was already made for this design. If
    // it is there, the page has been visited before and the user's list is kept; if it has been
    // dropped, a new list is generated and replaces any edits.
    if (!m_model->threadColorsImage()) {
        // No count is given, which leaves the number of colours to the collection.
        autoSetThreads(QorSoftware::nullopt);
        // The background choice goes into the model before the preview is made, the same order as
        // in onRemoveBackgroundChanged.
        setupRemoveBackground();
        updateThreadColorPreviewImage();
        setColorCount(int64_t(m_collection.m_threads.size()));
    } else {
        ShowPicture(outputPreview(), m_model->threadColorsImage(), false);
    }
    // The window enabled every button before this activation.
    EnableForward(!m_collection.m_threads.empty());
}

void QCAChooseThreadColorsPage::autoSetThreads(const QorSoftware::optional<uint32_t>& count)
{
    SetCollectionManufacturer();
    QGraphics::CColourMap32bit bitmap;
    // Without a usable picture nothing is generated. The list the collection already has is then
    // sorted and shown again.
    if (PreviewBitmap(bitmap))
        m_collection.AutoGenerate(bitmap, QGraphics::eSampleBySize, count);
    // Sorting has to come before the rows are built, because a row's position is used as the index
    // into the collection.
    m_collection.Sort();
    updateThreadsFromQCAWithRequestedSelectedIndex(0);
    updateColourCount();
}

void QCAChooseThreadColorsPage::updateThreadsFromQCAWithRequestedSelectedIndex(const QorSoftware::optional<int64_t>& index)
{
    // Read before the rows are replaced, since the table's selection belongs to the old rows.
    const IndexSet before = selectedThreadIndex();
    const auto& entries = m_collection.m_threads;
    m_threads.clear();
    Foundation::ValueArray rows;
    ImageToDesignHelper::ThreadList list;
    // Rows, the page's own list and the helper's list are filled in one pass and so share the
    // order of the collection. The actions rely on this when they use the selected row as an
    // index.
    for (const auto& entry : entries) {
        auto row = Foundation::Make<QCAThreadColourRow>(entry);
        rows.push_back(Value(row));
        m_threads.push_back(std::move(row));
        auto item = ThreadItem::threadItemWithEmbThread(&entry->thread, {kThreadItemSide, kThreadItemSide});
        // Byte components become fractions: 51 turns into 0.2 and 255 into 1. This is the colour
        // in the picture, kept beside the thread that replaces it.
        const Color original{entry->color.r / 255.0, entry->color.g / 255.0, entry->color.b / 255.0, 1.0};
        list.push_back(I2DThreadItem::MakeWithThread(std::move(item), original));
    }
    IndexSet selection;
    // Without a requested index the old selection stays, which suits changes that keep the number
    // of rows. An index below 0 or past the end selects the last row, so -1 is a plain way to ask
    // for it. An empty list gets an empty selection.
    if (!entries.empty()) {
        if (!index)
            selection = before;
        else if (*index < 0 || uint64_t(*index) >= entries.size())
            selection = IndexSet(entries.size() - 1);
        else
            selection = IndexSet(uint64_t(*index));
    }
    {
        Foundation::KeyValueChange change(*this, "threads");
        SetRows(std::move(rows), selection);
    }
    if (m_model) {
        // The helper makes the design, so it needs the new threads and the matching colour ranges
        // together. The design made from the former list is then reset.
        const auto& helper = m_model->imageToDesignHelper();
        helper->setThreadList(std::move(list));
        helper->setColorsRange(m_collection.MakeICRColorsRange());
        m_model->resetOutputDesign();
    }
    // Without threads there is nothing to stitch with, so the user cannot go on until the list has
    // an entry.
    EnableForward(!entries.empty());
}

// The field shown is also an input: onApplyPressed reads it as the number of colours wanted.
void QCAChooseThreadColorsPage::updateColourCount() { setColorCount(int64_t(m_collection.m_threads.size())); }

void QCAChooseThreadColorsPage::updateThreadColorPreviewImage()
{
    const auto picture = m_model ? m_model->designSizePreviewImage() : nullptr;
    if (!picture)
        return;
    // An empty list gives a blank picture of the same size. It is stored in the model as well, so
    // that activatePage finds a picture on return and does not refill a list the user has emptied.
    if (m_collection.m_threads.empty()) {
        const auto size = picture->Size();
        auto blank = std::make_shared<Graphics::Image>(Graphics::SizeF{size.width, size.height});
        m_model->setThreadColorsImage(blank);
        ShowPicture(outputPreview(), blank, true);
        return;
    }
    QGraphics::CColourMap32bit bitmap;
    if (!PreviewBitmap(bitmap))
        return;
    // The two lists run in parallel: the picture colour at a position is replaced by the thread at
    // the same position.
    std::vector<uint32_t> colours;
    std::vector<CEmbThread> threads;
    for (const auto& entry : m_collection.m_threads) {
        colours.push_back(PictureWord(entry->color));
        threads.push_back(entry->thread);
    }
    const auto remapped =
        m_model->imageToDesignHelper()->createQuickDesignRemappedImageWithSourceCm32(bitmap, colours, threads);
    // On failure here or in the conversion below, the model and the view both keep their former
    // picture.
    if (!remapped)
        return;
    auto image = std::make_shared<Graphics::Image>();
    if (!QGraphics::NSImageFromCM32(*image, *remapped, QGraphics::eNSImageColorspace_CalibratedRGB,
                                    QGraphics::eNSImageNotFlipped))
        return;
    m_model->setThreadColorsImage(image);
    ShowPicture(outputPreview(), image, true);
}

void QCAChooseThreadColorsPage::onApplyPressed(const std::shared_ptr<Foundation::Object>&)
{
    // An edit that cannot be finished stops here, before the count is read, so no list is
    // generated from a half-typed number.
    if (!EndEditing())
        return;
    const int64_t count = colorCount();
    // Zero and negative counts mean automatic. Larger ones are limited before the cast: 4294967296
    // would otherwise wrap to 0, but becomes 4294967295.
    autoSetThreads(count > 0 ? QorSoftware::optional<uint32_t>(uint32_t(std::min<int64_t>(count, UINT32_MAX)))
                             : QorSoftware::nullopt);
    updateThreadColorPreviewImage();
}

void QCAChooseThreadColorsPage::onResetPressed(const std::shared_ptr<Foundation::Object>&)
{
    // Generates the list as on the first visit, ignoring the number in the count field. The
    // background choice is left as it is.
    autoSetThreads(QorSoftware::nullopt);
    updateThreadColorPreviewImage();
}

void QCAChooseThreadColorsPage::onManufacturerChanged(const std::shared_ptr<Foundation::Object>&)
{
    // This stores the choice in the model, where SetCollectionManufacturer reads it below; the
    // other way round the collection would get the old name. With an empty list the stored choice
    // is all that is needed.
    TakeManufacturerFromPopUp();
    if (m_collection.m_threads.empty())
        return;
    SetCollectionManufacturer();
    QGraphics::CColourMap32bit bitmap;
    PreviewBitmap(bitmap);
    // A colour without a thread of the new manufacturer puts the previous list back. The
    // model's helper has matched its copy to the new manufacturer meanwhile: it gets
    // the page's list again, so that the design is made with the threads shown.
    if (!m_collection.ChangeThreadsForCurrentManufacturer(bitmap)) {
        updateThreadsFromQCAWithRequestedSelectedIndex(QorSoftware::nullopt);
        return;
    }
    updateThreadsFromQCAWithRequestedSelectedIndex(0);
    updateThreadColorPreviewImage();
    updateColourCount();
}

void QCAChooseThreadColorsPage::addThreadWithColor(Color colour)
{
    const QGraphics::RGBA c = QGraphics::NSColorToRGBA(&colour);
    SetCollectionManufacturer();
    // A colour the collection does not take leaves the list, the table and the preview as they
    // are.
    if (!m_collection.AddColourFromBitmap(c.red, c.green, c.blue))
        return;
    // -1 selects the last row of the rebuilt table.
    updateThreadsFromQCAWithRequestedSelectedIndex(-1);
    updateThreadColorPreviewImage();
}

void QCAChooseThreadColorsPage::onSelectedThread(const std::function<void(uint32_t, QCAThreadColourRow&)>& block)
{
    // The block runs only if the index is valid in the collection and the table has a row of the
    // right type there. The actions built on this can therefore use the index without a check of
    // their own, and do nothing when no row is selected.
    const uint64_t index = selectedThreadIndex().FirstIndex();
    if (index >= m_collection.m_threads.size())
        return;
    const auto& rows = threadsAC()->ArrangedObjects();
    auto row = index < rows.size() ? rows[index].As<QCAThreadColourRow>() : nullptr;
    if (row)
        block(uint32_t(index), *row);
}

void QCAChooseThreadColorsPage::onRemoveColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    onSelectedThread([this](uint32_t index, QCAThreadColourRow&) {
        if (!m_collection.Remove(index))
            return;
        // The same index now belongs to the colour that followed the removed one. Removing the
        // last of five asks for index 4 among four rows, which ends on index 3.
        updateThreadsFromQCAWithRequestedSelectedIndex(int64_t(index));
        updateThreadColorPreviewImage();
    });
}

void QCAChooseThreadColorsPage::onMoveUpColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    onSelectedThread([this](uint32_t index, QCAThreadColourRow&) {
        if (!m_collection.MoveUp(index))
            return;
        // The selection follows the moved colour, from row 3 to row 2 for example, so that
        // repeated presses carry the same colour further. The index is made signed before the
        // subtraction.
        updateThreadsFromQCAWithRequestedSelectedIndex(int64_t(index) - 1);
        updateThreadColorPreviewImage();
    });
}

void QCAChooseThreadColorsPage::onMoveDownColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    onSelectedThread([this](uint32_t index, QCAThreadColourRow&) {
        if (!m_collection.MoveDown(index))
            return;
        // As when moving up, the selection goes along with the colour; a move the collection
        // refuses changes nothing.
        updateThreadsFromQCAWithRequestedSelectedIndex(int64_t(index) + 1);
        updateThreadColorPreviewImage();
    });
}

void QCAChooseThreadColorsPage::onSetBgColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    onSelectedThread([this](uint32_t, QCAThreadColourRow& row) {
        // The background is matched in the picture, so the row's original colour is stored and not
        // that of its thread. It goes into the model as four numbers in the order red, green,
        // blue, alpha.
        const Color c = row.colour().originalColor();
        m_model->SetValueForKey(Value(Foundation::ValueArray{c.red, c.green, c.blue, c.alpha}),
                                "pictureOptionsBackgroundColor");
        updateThreadColorPreviewImage();
    });
}

void QCAChooseThreadColorsPage::onEditColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    onSelectedThread([this](uint32_t index, QCAThreadColourRow& row) {
        const auto entry = row.colour().threadColour();
        if (!entry)
            return;
        std::weak_ptr<QCAChooseThreadColorsPage> weak =
            std::static_pointer_cast<QCAChooseThreadColorsPage>(shared_from_this());
        // The captured entry serves as the identity of the edited row. Holding it keeps it alive,
        // so a new entry cannot turn up at the same address and be taken for it.
        RunThreadSelector(entry->thread, [weak, index, entry](const CEmbThread& thread) {
            auto self = weak.lock();
            // The list may have changed while the sheet was open: only the same entry is edited.
            if (!self || index >= self->m_collection.m_threads.size() || self->m_collection.m_threads[index] != entry)
                return;
            // The entry keeps its picture colour.
            if (!self->m_collection.SetThread(index, thread))
                return;
            self->updateThreadsFromQCAWithRequestedSelectedIndex(QorSoftware::nullopt);
            self->updateThreadColorPreviewImage();
        });
    });
}

void QCAChooseThreadColorsPage::onRemoveAllColorsPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (m_collection.m_threads.empty())
        return;
    m_collection.m_threads.clear();
    // No selection needs to be asked for, as an empty list always gets an empty one. This call
    // also clears the helper's list and disables the forward button.
    updateThreadsFromQCAWithRequestedSelectedIndex(QorSoftware::nullopt);
    updateThreadColorPreviewImage();
}

void QCAChooseThreadColorsPage::setupRemoveBackground()
{
    if (!m_model)
        return;
    // Turns the check box and the radio tag into one number for the model: 1 when removal is off,
    // 2 for tag 0 and 3 for tag 1. With removal on and another tag, the model keeps its value; the
    // starting 0 is never stored.
    int64_t value = 0;
    if (!m_removeBackground)
        value = 1;
    else if (m_removeBackgroundTag == 0)
        value = 2;
    else if (m_removeBackgroundTag == 1)
        value = 3;
    else
        return;
    m_model->SetValueForKey(Value(value), "pictureOptionsRemoveBackground");
}

void QCAChooseThreadColorsPage::onRemoveBackgroundChanged(const std::shared_ptr<Foundation::Object>&)
{
    // The model must have the new choice before the picture is made again. The thread list itself
    // stays unchanged.
    setupRemoveBackground();
    updateThreadColorPreviewImage();
}

void QCAChooseThreadColorsPage::onPictureOptionsPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = pageWindow();
    // The member is set for as long as the sheet is up, so a second press does not open another
    // one.
    if (!window || !m_model || m_pictureOptions)
        return;
    m_pictureOptions = Foundation::Make<PictureOptionWinController>();
    const int64_t blackLines = m_model->ValueForKey("pictureOptionsBlackLines").AsInteger();
    const int64_t sensitivity = m_model->ValueForKey("pictureOptionsAreaSensitivity").AsInteger();
    // A stored number outside 0 to 2 is skipped, and the sheet shows its own default of 1 for that
    // choice.
    if (IsChoice(blackLines))
        m_pictureOptions->setBlackLineSel(uint64_t(blackLines));
    if (IsChoice(sensitivity))
        m_pictureOptions->setSensitySel(uint64_t(sensitivity));
    std::weak_ptr<QCAChooseThreadColorsPage> weak = std::static_pointer_cast<QCAChooseThreadColorsPage>(shared_from_this());
    // The end code is not looked at: closing the sheet applies the choices.
    window->BeginSheet(m_pictureOptions->GetWindow(), [weak](long) {
        auto self = weak.lock();
        if (!self)
            return;
        // Whichever way the sheet ended.
        const auto sheet = std::move(self->m_pictureOptions);
        if (!sheet)
            return;
        sheet->GetWindow()->OrderOut();
        if (self->m_model) {
            // The sheet holds unsigned numbers. One above INT64_MAX turns negative in the cast and
            // is refused like any other outside 0 to 2, leaving the model's value in place.
            if (IsChoice(int64_t(sheet->blackLineSel())))
                self->m_model->SetValueForKey(Value(int64_t(sheet->blackLineSel())), "pictureOptionsBlackLines");
            if (IsChoice(int64_t(sheet->sensitySel())))
                self->m_model->SetValueForKey(Value(int64_t(sheet->sensitySel())), "pictureOptionsAreaSensitivity");
        }
        self->updateThreadColorPreviewImage();
    });
}
