/*
 * Runs the page between the model's thread list and the views. Each handler changes the list or
 * the helper's settings through the model, has the picture remapped or the colours extracted
 * again, and ends in AfterListChange, which reads picture, rows, count and the forward button back
 * from the model. Selection is kept by row number, so a handler that shifts rows shows them with
 * the new selection before it asks for the remap. On activation the design-size picture has to be
 * fetched before extraction, because fetching it is what hands the helper its source.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseThreadColorsPage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

#include "Graphics/ColourWords.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace QGraphics = QorSoftware::Graphics;

namespace {

// The layout goes in under this page's key once per process, however many pages are made.
void RegisterLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterChooseThreadColorsLayout(PSAChooseThreadColorsPage::kKey, false); });
}

// Compares red, green and blue only; no other part of the colour counts.
bool SameColour(const QGraphics::RGBA& a, const QGraphics::RGBA& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

void PSAChooseThreadColorsPage::Describe(Foundation::ClassBuilder<PSAChooseThreadColorsPage>& c)
{
    using P = PSAChooseThreadColorsPage;
    c.Property("m_model", [](const P& p) { return Foundation::Value(std::static_pointer_cast<Foundation::Object>(p.m_model)); })
        .Action("onApplyPressed:", &P::onApplyPressed)
        .Action("onResetPressed:", &P::onResetPressed)
        .Action("onManufactererChanged:", &P::onManufactererChanged)
        .Action("onRemoveColorPressed:", &P::onRemoveColorPressed)
        .Action("onEditColorPressed:", &P::onEditColorPressed)
        .Action("onRemoveAllColorsPressed:", &P::onRemoveAllColorsPressed);
}

PSAChooseThreadColorsPage::PSAChooseThreadColorsPage(std::shared_ptr<PSAModel> model) : m_model(std::move(model))
{
    RegisterLayout();
}

PSAChooseThreadColorsPage::~PSAChooseThreadColorsPage() = default;

// Without a model the page counts as metric.
bool PSAChooseThreadColorsPage::isMetric() const { return !m_model || m_model->isMetric(); }

std::string PSAChooseThreadColorsPage::currentManufacturerName() const
{
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function.
    const auto& m = m_model ? m_model->imageToDesignHelper()->defaultManufacturer() : nullptr;
    return m ? m->description() : std::string(kImageToDesignDefaultChart);
}

void PSAChooseThreadColorsPage::takeManufacturer(const std::shared_ptr<Manufacturer>& manufacturer)
{
    // Matches every colour of the list again.
    if (m_model)
        m_model->imageToDesignHelper()->setDefaultManufacturer(manufacturer);
}

void PSAChooseThreadColorsPage::activatePage()
{
    ChooseThreadColorsPage::activatePage();
    if (!m_model)
        return;
    SelectCurrentManufacturer();
    // Made here, on this thread: the extraction below reads the helper's copy of it.
    ShowPicture(sourcePreview(), m_model->designSizePreviewImage(), false);
    // Clears the old result, so it is not on show while new colours are being extracted.
    if (auto output = outputPreview())
        output->setPhotoInput(nullptr);
    // The model drops this picture when the type or an earlier picture changes, so coming back
    // with nothing changed keeps an edited list. As the picture is missing here, the model ignores
    // the count passed and uses the automatic one.
    if (!m_model->threadColorsImage())
        ResetThreadsInBackground(colorCount(), "Extracting threads...");
    ShowPicture(outputPreview(), m_model->threadColorsImage(), false);
    ShowList(selectedThreadIndex());
    setColorCount(m_model->imageToDesignHelper()->colorCount());
    EnableForward(!m_model->threadList().empty());
}

// A negative count means back to the automatic number of colours. The callers read the model as
// soon as this returns, so both ways of running the block must have finished the work by then.
void PSAChooseThreadColorsPage::ResetThreadsInBackground(int64_t count, const char* infoText)
{
    // The block computes only; the views follow on this thread once it has returned.
    const auto model = m_model;
    // Captures the model by shared pointer and not the page, so the model lives as long as the
    // block does.
    const QorProgressWindow::Block work = [model, count](const std::shared_ptr<QorProgressWindow>&) {
        if (count < 0)
            model->resetThreads();
        else
            model->resetThreadsToNbOfColors(count);
    };
    if (auto assistant = parentAssistant())
        assistant->startProcessingBlock(work, ProgramLocalizedString(infoText));
    else
        work(nullptr);
}

void PSAChooseThreadColorsPage::onApplyPressed(const std::shared_ptr<Foundation::Object>&)
{
    // Editing is ended before colorCount() is read; if that is refused, nothing is recomputed.
    if (!m_model || !EndEditing())
        return;
    // Raised to 0 at least, because a negative count would be taken as a reset to defaults.
    ResetThreadsInBackground(std::max<int64_t>(colorCount(), 0), "Applying number of colors...");
    AfterListChange();
}

void PSAChooseThreadColorsPage::onResetPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_model)
        return;
    ResetThreadsInBackground(-1, "Resetting to defaults...");
    AfterListChange();
}

void PSAChooseThreadColorsPage::updateOutputImage()
{
    if (!m_model)
        return;
    m_model->updateThreadColorImage();
    AfterListChange();
}

// Needs a model: each caller has checked for one.
void PSAChooseThreadColorsPage::AfterListChange()
{
    ShowPicture(outputPreview(), m_model->threadColorsImage(), true);
    ShowList(selectedThreadIndex());
    setColorCount(m_model->imageToDesignHelper()->colorCount());
    EnableForward(!m_model->threadList().empty());
}

// The rows wrap the model's own items, so a selected row can be found again in the model's list by
// pointer.
void PSAChooseThreadColorsPage::ShowList(const IndexSet& selection)
{
    Foundation::ValueArray rows;
    for (const auto& item : m_model->threadList())
        rows.push_back(Foundation::Value(item));
    SetRows(std::move(rows), selection);
}

void PSAChooseThreadColorsPage::onManufactererChanged(const std::shared_ptr<Foundation::Object>&)
{
    TakeManufacturerFromPopUp();
    updateOutputImage();
}

std::shared_ptr<I2DThreadItem> PSAChooseThreadColorsPage::selectedThread() const
{
    const IndexSet selection = selectedThreadIndex();
    if (selection.Count() != 1)
        return nullptr;
    const auto& rows = threadsAC()->ArrangedObjects();
    const uint64_t index = selection.FirstIndex();
    return index < rows.size() ? rows[index].As<I2DThreadItem>() : nullptr;
}

// Compares with the colour a row was picked or extracted with, not with its thread. If a row came
// from 200, 10, 10 and was matched to a thread of 196, 12, 14, picking 200, 10, 10 selects that
// row, while 196, 12, 14 adds a new one.
void PSAChooseThreadColorsPage::addThreadWithColor(Color colour)
{
    if (!m_model)
        return;
    const QGraphics::RGBA picked = QGraphics::NSColorToRGBA(&colour);
    const auto& list = m_model->threadList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && SameColour(QGraphics::NSColorToRGBA(&list[i]->originalColor()), picked)) {
            setSelectedThreadIndex(IndexSet(i));
            return;
        }
    // This goes straight to the helper, not through setThreadList; the outdated design is dropped
    // by updateOutputImage.
    m_model->imageToDesignHelper()->addThreadWith(picked.red, picked.green, picked.blue);
    updateOutputImage();
}

void PSAChooseThreadColorsPage::onRemoveColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    const auto row = selectedThread();
    if (!row)
        return;
    // Taken before the removal, while the selection still points at the row.
    const uint64_t index = selectedThreadIndex().FirstIndex();
    auto list = m_model->threadList();
    std::erase(list, row);
    m_model->setThreadList(std::move(list));
    // The row that took the removed one's place, else the new last one.
    const auto& now = m_model->threadList();
    // With five rows, removing index 4 leaves four and selects min(4, 3) = 3; removing index 1
    // selects 1 again. It runs before updateOutputImage, which reuses whatever selection is then
    // set.
    ShowList(now.empty() ? IndexSet() : IndexSet(std::min<uint64_t>(index, now.size() - 1)));
    updateOutputImage();
}

void PSAChooseThreadColorsPage::onRemoveAllColorsPressed(const std::shared_ptr<Foundation::Object>&)
{
    if (!selectedThread())
        return;
    m_model->setThreadList({});
    ShowList(IndexSet());
    updateOutputImage();
}

void PSAChooseThreadColorsPage::onEditColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    const auto row = selectedThread();
    if (!row || !row->ti())
        return;
    // The selector may answer after the page has gone, so it holds the page weakly; the row is
    // held strongly.
    std::weak_ptr<PSAChooseThreadColorsPage> weak = std::static_pointer_cast<PSAChooseThreadColorsPage>(shared_from_this());
    RunThreadSelector(row->ti()->embThread(), [weak, row](const CEmbThread& thread) {
        auto self = weak.lock();
        if (!self)
            return;
        // The row keeps the colour it was picked or extracted with.
        row->ti()->setEmbThread(thread);
        self->updateOutputImage();
    });
}

bool PSAChooseThreadColorsPage::nextPagePressed()
{
    const uint64_t type = m_model ? m_model->type() : 0;
    const char* next = type >= PSAModel::kColour && type <= PSAModel::kMonochrome ? "PSAOptionsPage"
                       : type == PSAModel::kColourTile                           ? "PSAColorTileOptionsPage"
                                                                                 : nullptr;
    auto assistant = parentAssistant();
    // False means the next page was activated here. Type 5, a missing model or assistant, or a
    // failed activation gives true.
    return !(next && assistant && assistant->activatePageByKey(next));
}
