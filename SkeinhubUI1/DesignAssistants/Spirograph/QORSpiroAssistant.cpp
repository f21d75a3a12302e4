/*
 * Drives the window that edits a multi-colour spirograph figure. It works on its own parameters in
 * m_allSpiroParams, built from one record that lives as long as the process, and OKAction writes
 * them back there. An edit changes these parameters and then reaches redraw(), which has the
 * engine build the design and refreshes the picture, the measured size and the stitch count. The
 * selected colour is held both by the table and by the engine, and selectedColour() and
 * selectColourIndex() bring the two into line. m_changesMade makes Cancel, Random and Reset ask
 * first, and the callbacks given to sheets and timers hold the window weakly.
 */
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroStitchesOptions.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroView.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroEditing.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using QorSoftware::Localization::ProgramLocalizedString;
namespace SC = QorSoftware::StitchCreation;

namespace {
// Returns the pointer by reference so that StoredSettings can fill it and ForgetStoredSettings can
// empty it.
std::shared_ptr<SC::CSpirographProperties>& StoredRecord()
{
    // Null until first asked for. Being static, it outlives each window, which is how the next
    // window opens with the last accepted values.
    static std::shared_ptr<SC::CSpirographProperties> record;
    return record;
}
} // namespace

// Hands out the shared record itself, not a copy: saveSettings assigns through this pointer, so a
// caller that writes to it changes what the next window starts from.
std::shared_ptr<SC::CSpirographProperties> QORSpiroAssistant::StoredSettings()
{
    // Must stay a reference. With a copy of the pointer the static would remain null, and each
    // call would return a fresh default record.
    auto& record = StoredRecord();
    if (!record)
        record = std::make_shared<SC::CSpirographProperties>(1); // Crimson, 100 mm, running stitch 2.0 mm
    return record;
}

// The next StoredSettings call builds the defaults again. A caller still holding the old pointer
// keeps its object alive, but it is no longer the record that new windows read.
void QORSpiroAssistant::ForgetStoredSettings() { StoredRecord().reset(); }

// Ties names to members and methods. They are plain strings, as in the "colourAction:" selector of
// WindowDidLoad, so the compiler does not notice when a name changed here no longer matches its
// use.
void QORSpiroAssistant::Describe(ClassBuilder<QORSpiroAssistant>& c)
{
    c.Property("dimension", &QORSpiroAssistant::dimension, &QORSpiroAssistant::setDimension)
        .Outlet("m_embroideryView", &QORSpiroAssistant::m_embroideryView)
        .Outlet("m_coloursTable", &QORSpiroAssistant::m_coloursTable)
        .Outlet("m_OKButton", &QORSpiroAssistant::m_OKButton)
        .Outlet("m_cancelButton", &QORSpiroAssistant::m_cancelButton)
        .Outlet("m_randomButton", &QORSpiroAssistant::m_randomButton)
        .Outlet("m_resetButton", &QORSpiroAssistant::m_resetButton)
        .Outlet("m_stitchOptionsButton", &QORSpiroAssistant::m_stitchOptionsButton)
        .Outlet("m_helpButton", &QORSpiroAssistant::m_helpButton)
        .Outlet("m_playButton", &QORSpiroAssistant::m_playButton)
        .Outlet("m_ghostButton", &QORSpiroAssistant::m_ghostButton)
        .Outlet("m_addColourButton", &QORSpiroAssistant::m_addColourButton)
        .Outlet("m_deleteColourButton", &QORSpiroAssistant::m_deleteColourButton)
        .Outlet("m_moveUpButton", &QORSpiroAssistant::m_moveUpButton)
        .Outlet("m_moveDownButton", &QORSpiroAssistant::m_moveDownButton)
        .Outlet("m_colourImageView", &QORSpiroAssistant::m_colourImageView)
        .Outlet("m_percentDiameterTextBox", &QORSpiroAssistant::m_percentDiameterTextBox)
        .Outlet("m_numPetalsTextBox", &QORSpiroAssistant::m_numPetalsTextBox)
        .Outlet("m_petalTypeTextBox", &QORSpiroAssistant::m_petalTypeTextBox)
        .Outlet("m_curvatureTextBox", &QORSpiroAssistant::m_curvatureTextBox)
        .Outlet("m_rotationTextBox", &QORSpiroAssistant::m_rotationTextBox)
        .Outlet("m_numLinesTextBox", &QORSpiroAssistant::m_numLinesTextBox)
        .Outlet("m_curvatureSpacingTextBox", &QORSpiroAssistant::m_curvatureSpacingTextBox)
        .Outlet("m_rotationOffsetTextBox", &QORSpiroAssistant::m_rotationOffsetTextBox)
        .Outlet("m_percentDiameterSlider", &QORSpiroAssistant::m_percentDiameterSlider)
        .Outlet("m_numPetalsSlider", &QORSpiroAssistant::m_numPetalsSlider)
        .Outlet("m_petalTypeSlider", &QORSpiroAssistant::m_petalTypeSlider)
        .Outlet("m_curvatureSlider", &QORSpiroAssistant::m_curvatureSlider)
        .Outlet("m_rotationSlider", &QORSpiroAssistant::m_rotationSlider)
        .Outlet("m_numLinesSlider", &QORSpiroAssistant::m_numLinesSlider)
        .Outlet("m_curvatureSpacingSlider", &QORSpiroAssistant::m_curvatureSpacingSlider)
        .Outlet("m_rotationOffsetSlider", &QORSpiroAssistant::m_rotationOffsetSlider)
        .Outlet("m_percentDiameterClicker", &QORSpiroAssistant::m_percentDiameterClicker)
        .Outlet("m_numPetalsClicker", &QORSpiroAssistant::m_numPetalsClicker)
        .Outlet("m_petalTypeClicker", &QORSpiroAssistant::m_petalTypeClicker)
        .Outlet("m_curvatureClicker", &QORSpiroAssistant::m_curvatureClicker)
        .Outlet("m_rotationClicker", &QORSpiroAssistant::m_rotationClicker)
        .Outlet("m_numLinesClicker", &QORSpiroAssistant::m_numLinesClicker)
        .Outlet("m_curvatureSpacingClicker", &QORSpiroAssistant::m_curvatureSpacingClicker)
        .Outlet("m_rotationOffsetClicker", &QORSpiroAssistant::m_rotationOffsetClicker)
        .Outlet("m_dimensionTextBox", &QORSpiroAssistant::m_dimensionTextBox)
        .Outlet("m_dimensionStepper", &QORSpiroAssistant::m_dimensionStepper)
        .Outlet("m_widthTextBox", &QORSpiroAssistant::m_widthTextBox)
        .Outlet("m_heightTextBox", &QORSpiroAssistant::m_heightTextBox)
        .Outlet("m_stitchCountTextBox", &QORSpiroAssistant::m_stitchCountTextBox)
        .Outlet("m_numColoursTextBox", &QORSpiroAssistant::m_numColoursTextBox)
        .Action("OKAction:", &QORSpiroAssistant::OKAction)
        .Action("cancelAction:", &QORSpiroAssistant::cancelAction)
        .Action("dismissAction:", &QORSpiroAssistant::dismissAction)
        .Action("randomAction:", &QORSpiroAssistant::randomAction)
        .Action("resetAction:", &QORSpiroAssistant::resetAction)
        .Action("helpAction:", &QORSpiroAssistant::helpAction)
        .Action("stitchOptionsAction:", &QORSpiroAssistant::stitchOptionsAction)
        .Action("previewAction:", &QORSpiroAssistant::previewAction)
        .Action("ghostAction:", &QORSpiroAssistant::ghostAction)
        .Action("addColorAction:", &QORSpiroAssistant::addColorAction)
        .Action("removeColorAction:", &QORSpiroAssistant::removeColorAction)
        .Action("moveUpColorAction:", &QORSpiroAssistant::moveUpColorAction)
        .Action("moveDownColorAction:", &QORSpiroAssistant::moveDownColorAction)
        .Action("colourAction:", &QORSpiroAssistant::colourAction)
        .Action("sliderAction:", &QORSpiroAssistant::sliderAction)
        .Action("clickerAction:", &QORSpiroAssistant::clickerAction)
        .Action("controlTextDidChange:", &QORSpiroAssistant::controlTextDidChange);
}

// The parameters are a separate object built from the stored record, so edits stay private to this
// window until saveSettings, and cancelling needs no undo.
QORSpiroAssistant::QORSpiroAssistant()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()),
      m_allSpiroParams(std::make_shared<Params>(*StoredSettings()))
{
    RegisterSpiroAssistantLayouts();
}

// Both timers are stopped here as well, because the window may go away without closeWindow, which
// in any case deals with the polling timer alone.
QORSpiroAssistant::~QORSpiroAssistant()
{
    if (m_redrawTimer)
        m_redrawTimer->Invalidate();
    if (m_checkMaxDimsTimer)
        m_checkMaxDimsTimer->Invalidate();
}

// Null when there are no parameters, so callers test the result, as previewAction does before
// adding it to its list.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> QORSpiroAssistant::spiroDesigns() const
{
    return m_allSpiroParams ? m_allSpiroParams->GetDesign(true) : nullptr;
}

// Window

void QORSpiroAssistant::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // The stored maximum diameter is taken over quietly: no change yet.
    if (m_allSpiroParams)
        m_dimension = float(m_allSpiroParams->GetMaximumDiameter());
    initMeasurementEditHelper();
    // shared_from_this needs an existing shared owner, so this controller has to be created
    // through a shared pointer, never on the stack.
    auto self = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    if (auto table = m_coloursTable.lock()) {
        // The data source is set before numColoursChanged below, whose ReloadData makes the table
        // ask for its rows.
        table->SetDataSource(self);
        table->SetDelegate(self);
        table->SetRowHeight(kRowHeight);
        table->SetDoubleAction(Foundation::Selector("colourAction:"));
        table->SetTarget(self);
    }
    showCurrentColor(0);
    setupControls(0);
    numColoursChanged(0);
    // Has to come after numColoursChanged, which sets the flag through coloursChanged. Otherwise a
    // window just opened would already ask about losing changes.
    m_changesMade = false;
    if (auto view = m_embroideryView.lock()) {
        view->setSpiroAssistant(self);
        view->SetNeedsDisplay();
    }
    // The window owns the timer and the timer owns this callback, so a strong pointer here would
    // form a cycle and the window would never be destroyed.
    std::weak_ptr<QORSpiroAssistant> weak = self;
    m_checkMaxDimsTimer = Foundation::Timer::Scheduled(kDimensionPollInterval, true, [weak](Foundation::Timer&) {
        if (auto s = weak.lock())
            s->checkMaxDimension();
    });
}

void QORSpiroAssistant::OKAction(const ObjectPtr&)
{
    // Taking the focus makes a text field finish its edit, so a value still being typed is
    // included. If the field will not give up the focus, the window stays open and nothing is
    // stored.
    auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // The design handed over is the one of the values stored.
    if (redrawPending())
        redraw();
    saveSettings();
    // Code 1 reports acceptance; cancelAction and dismissAction close with 0.
    closeWindow(1);
}

// With unsaved changes the method runs twice: the first pass shows the alert, and after OK the
// block calls it again with m_changesMade cleared, so the second pass closes the window.
void QORSpiroAssistant::cancelAction(const ObjectPtr& sender)
{
    if (!m_changesMade) {
        closeWindow(0);
        return;
    }
    std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    loseChangesAlert([weak, sender] {
        if (auto self = weak.lock())
            self->cancelAction(sender);
    });
}

// Closes without asking, even when there are changes; they are dropped because saveSettings is not
// called.
void QORSpiroAssistant::dismissAction(const ObjectPtr&) { closeWindow(0); }

// Common end of OK, Cancel and dismiss. The polling stops and the measurement fields are unbound
// before the sheet ends, so neither goes on working on a closed window.
void QORSpiroAssistant::closeWindow(long code)
{
    if (m_checkMaxDimsTimer) {
        m_checkMaxDimsTimer->Invalidate();
        m_checkMaxDimsTimer.reset();
    }
    m_unbinder->UnbindAll();
    AppKit::EndSheetOrOrderOut(GetWindow(), code);
}

// Asks whether the changes may be lost and runs the block on OK alone. On Cancel, or if the window
// has gone meanwhile, nothing happens and m_changesMade keeps its value.
void QORSpiroAssistant::loseChangesAlert(std::function<void()> block)
{
    auto window = GetWindow();
    if (!window)
        return;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString(kLoseChangesMessage));
    // The order of the buttons matters: responses count from 1000 in the order added, so OK gives
    // 1000 and Cancel 1001, and the handler tests for 1000.
    alert->AddButton(ProgramLocalizedString("OK"));
    alert->AddButton(ProgramLocalizedString("Cancel"));
    std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    alert->BeginSheetModal(window, [weak, block = std::move(block)](long response) {
        auto self = weak.lock();
        if (!self || response != 1000)
            return;
        // Cleared before the block runs, because the block calls back the method that asked. With
        // the flag still set, that method would show the alert again after each OK.
        self->m_changesMade = false;
        block();
    });
}

// Follows the same two-pass pattern as cancelAction when there are unsaved changes.
void QORSpiroAssistant::randomAction(const ObjectPtr& sender)
{
    if (m_changesMade) {
        std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
        loseChangesAlert([weak, sender] {
            if (auto self = weak.lock())
                self->randomAction(sender);
        });
        return;
    }
    if (!m_allSpiroParams)
        return;
    m_allSpiroParams->Random();
    // Draws again while the values equal those of the last random figure. The limit ends the loop
    // even if they keep repeating, so there are at most kMaxRandomRetries + 1 draws in one call.
    for (int i = 0; i < kMaxRandomRetries && m_allSpiroParams->ValuesSameAsLastRandom(); ++i)
        m_allSpiroParams->Random();
    setupControls(0);
    // Unlike coloursChanged, this refresh does not set m_changesMade, so it does not turn a random
    // figure into an edit that the next press would have to ask about.
    redrawViewAndTable();
}

void QORSpiroAssistant::resetAction(const ObjectPtr& sender)
{
    if (m_changesMade) {
        std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
        loseChangesAlert([weak, sender] {
            if (auto self = weak.lock())
                self->resetAction(sender);
        });
        return;
    }
    if (!m_allSpiroParams)
        return;
    // Reset acts on this window's parameters; the stored record keeps its values until OK.
    m_allSpiroParams->Reset();
    setupControls(0);
    redrawViewAndTable();
}

void QORSpiroAssistant::helpAction(const ObjectPtr&) { QorSoftware::Spiro::ShowHelp(m_helpButton.lock(), kHelpIdentifier); }

void QORSpiroAssistant::stitchOptionsAction(const ObjectPtr&)
{
    auto window = GetWindow();
    // m_stitchOptions also serves as the mark that the sheet is open: while it is set, a second
    // press does nothing.
    if (!window || m_stitchOptions)
        return;
    m_stitchOptions = Foundation::Make<QORSpiroStitchesOptions>();
    m_stitchOptions->setMetric(m_metric);
    if (m_allSpiroParams) {
        const auto options = m_allSpiroParams->GetStitchOptions();
        // The sheet counts passes of thread: Double is 2, Triple is 3 and any other type is shown
        // as 1. The callback below maps the numbers back the same way, with Running for anything
        // but 2 or 3.
        m_stitchOptions->setNumStitches(options.StitchType == SC::StitchTypes::Double   ? 2
                                        : options.StitchType == SC::StitchTypes::Triple ? 3
                                                                                        : 1);
        // The engine counts lengths in tenths and the sheet in whole units, so 25 is shown as 2.5.
        m_stitchOptions->setStitchLength(float(options.MinimumStitchLength) / 10.0f);
        m_stitchOptions->setMaxGapToTrim(float(options.MaximumGapToTrim) / 10.0f);
    } else {
        m_stitchOptions->setNumStitches(0);
        m_stitchOptions->setStitchLength(0);
        m_stitchOptions->setMaxGapToTrim(0);
    }
    std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    window->BeginSheet(m_stitchOptions->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // Moving the pointer out empties the member before the code is tested, so the sheet can be
        // opened again after Cancel too. The local keeps the sheet alive while its values are
        // read.
        const auto sheet = std::move(self->m_stitchOptions);
        if (code != 1 || !sheet || !self->m_allSpiroParams)
            return;
        // Starts from the current options so that fields the sheet does not offer keep their
        // values.
        SC::SpriographStitchOptions options = self->m_allSpiroParams->GetStitchOptions();
        options.StitchType = sheet->numStitches() == 2   ? SC::StitchTypes::Double
                             : sheet->numStitches() == 3 ? SC::StitchTypes::Triple
                                                         : SC::StitchTypes::Running;
        // Back to tenths, with the rest cut off by the cast: 2.57 gives 25. Minimum and maximum
        // both take this value, since the sheet offers one length.
        const auto length = uint32_t(sheet->stitchLength() * 10.0f);
        options.MinimumStitchLength = length;
        options.MaximumStitchLength = length;
        options.MaximumGapToTrim = uint32_t(sheet->maxGapToTrim() * 10.0f);
        self->m_allSpiroParams->SetStitchOptions(options);
        self->m_changesMade = true;
        self->redraw();
    });
}

void QORSpiroAssistant::previewAction(const ObjectPtr&)
{
    auto window = GetWindow();
    if (!window || !m_allSpiroParams)
        return;
    // The hoop is the figure's maximum size in millimetres, whatever unit the stepper shows.
    const int side = m_allSpiroParams->GetMaximumDiameter();
    // The hoop is square because a single diameter limits the figure in both directions. Without a
    // hoop the player is not opened.
    auto hoop = QORHoopIdentifier::enterSizeHoopWithWidth(side, side);
    if (!hoop)
        return;
    std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs;
    if (auto design = spiroDesigns())
        designs.push_back(design);
    QorSoftware::LaunchDesignPlayerDocModal(window, designs, hoop, window->Title(), [](long) {});
}

void QORSpiroAssistant::ghostAction(const ObjectPtr&)
{
    // Leaving ghost mode frees its picture; on entering, the redraw below builds a new one.
    if (m_ghostMode)
        m_ghostImage.reset();
    m_ghostMode = !m_ghostMode;
    redraw();
}

// Colours

size_t QORSpiroAssistant::numColours() const
{
    // Zero without parameters, so a check of an index against this count also protects the access
    // to m_allSpiroParams that follows it.
    return m_allSpiroParams ? m_allSpiroParams->GetColourParameters().size() : 0;
}

// More than a getter: it also copies the table's row into the engine. RemoveColour, MoveColourUp
// and MoveColourDown take no index, so their callers call this first to make them act on the row
// the user sees.
size_t QORSpiroAssistant::selectedColour()
{
    if (auto table = m_coloursTable.lock()) {
        const int64_t row = table->SelectedRow();
        // A negative row means that nothing is selected, and the first colour is taken instead.
        const size_t i = row < 0 ? 0 : size_t(row);
        if (m_allSpiroParams)
            m_allSpiroParams->SetSelectedColour(unsigned(i));
        return i;
    }
    // Without a table the engine's own selection counts, or colour 0 if it has none.
    const auto selected = m_allSpiroParams ? m_allSpiroParams->GetSelectedColour() : QorSoftware::optional<unsigned>();
    return selected ? *selected : 0;
}

// Makes the given colour current in the engine, the table and the swatch. An index past the end
// leaves the table alone.
void QORSpiroAssistant::selectColourIndex(size_t index)
{
    if (m_allSpiroParams)
        m_allSpiroParams->SetSelectedColour(unsigned(index));
    if (auto table = m_coloursTable.lock(); table && table->SelectedRow() != int64_t(index) && index < numColours()) {
        // After a colour was added or removed the table may still have the old row count, and a
        // new last row could not be selected before the reload.
        if (table->NumberOfRows() != numColours())
            table->ReloadData();
        // Selecting a row in code can trigger SelectionDidChange, which would call back into this
        // method; the flag makes it return at once. The former value is put back, not false, so
        // that a nested call does not lift the guard of an outer one.
        const bool was = m_selecting;
        m_selecting = true;
        table->SelectRowIndexes(AppKit::IndexSet(index), false);
        m_selecting = was;
        // SelectionDidChange was held off, so its refresh of the controls is done here, provided
        // the table really took the row.
        if (table->SelectedRow() == int64_t(index))
            setupControls(index);
    }
    showCurrentColor(index);
}

Graphics::Color QORSpiroAssistant::getIndexedStichColor(size_t index) const
{
    const Graphics::Color white{1, 1, 1, 1};
    if (index >= numColours())
        return white;
    const auto& thread = m_allSpiroParams->GetColourParameters()[index].parameters.GetThread();
    if (thread.colours.empty())
        return white;
    // Red sits in the lowest byte: 0x0080FF gives red 255/255 = 1.0, green 128/255 = about 0.5 and
    // blue 0.
    const uint32_t c = thread.colours.front().rgb;
    return Graphics::Color{(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, 1};
}

// Null for an index out of range; callers then fall back to a plain colour or an empty tooltip.
std::shared_ptr<ThreadItem> QORSpiroAssistant::getIndexThreadItem(size_t index, Foundation::Size size) const
{
    if (index >= numColours())
        return nullptr;
    // A local copy, so the address passed on stays valid for the whole call.
    const auto thread = m_allSpiroParams->GetColourParameters()[index].parameters.GetThread();
    return ThreadItem::threadItemWithEmbThread(&thread, size);
}

void QORSpiroAssistant::showCurrentColor(size_t index)
{
    auto swatch = m_colourImageView.lock();
    if (!swatch)
        return;
    if (auto item = getIndexThreadItem(index, swatch->Bounds().size)) {
        swatch->SetImage(item->image());
        swatch->SetToolTip(item->tooltip());
        return;
    }
    // No thread item: a flat picture in the thread's colour is used, at least 1 by 1 so that an
    // empty frame does not ask for an image without size.
    const auto size = swatch->Frame().size;
    swatch->SetImage(QorHelpers::ImageWithWidth(uint32_t(std::max(1.0, size.width)), uint32_t(std::max(1.0, size.height)),
                                                getIndexedStichColor(index), QorSoftware::nullopt));
}

// With three colours, index 0 allows only moving down, index 1 both ways and index 2 only moving
// up. With a single colour all four buttons are off, as there is nothing to reorder and the last
// colour must stay.
void QORSpiroAssistant::enableColourControls(size_t index)
{
    const size_t n = numColours();
    const auto enable = [](const std::weak_ptr<AppKit::Button>& button, bool on) {
        if (auto b = button.lock())
            b->SetEnabled(on);
    };
    enable(m_deleteColourButton, n >= 2);
    enable(m_ghostButton, n >= 2);
    enable(m_moveUpButton, n >= 2 && index != 0);
    enable(m_moveDownButton, n >= 2 && index + 1 < n);
}

void QORSpiroAssistant::addColorAction(const ObjectPtr&)
{
    if (!m_allSpiroParams)
        return;
    m_allSpiroParams->AddColour();
    const size_t n = numColours();
    // The table is reloaded with the new count first, and then the last row, taken to be the new
    // colour, is selected.
    numColoursChanged(n - 1);
    selectColourIndex(n - 1);
}

void QORSpiroAssistant::removeColorAction(const ObjectPtr&)
{
    if (!m_allSpiroParams || numColours() < 2)
        return;
    // Must come before RemoveColour, as it tells the engine which colour is meant.
    size_t i = selectedColour();
    m_allSpiroParams->RemoveColour();
    // The selection goes to the colour above the removed one: removing index 2 selects 1, while
    // removing index 0 stays at 0.
    i = i == 0 ? 0 : i - 1;
    numColoursChanged(i);
    selectColourIndex(i);
}

void QORSpiroAssistant::moveUpColorAction(const ObjectPtr&)
{
    if (!m_allSpiroParams || numColours() < 2)
        return;
    const size_t i = selectedColour();
    if (i == 0)
        return;
    m_allSpiroParams->MoveColourUp();
    // The selection travels with the moved colour, so repeated presses carry the same colour
    // further up.
    coloursMoved(i - 1);
}

void QORSpiroAssistant::moveDownColorAction(const ObjectPtr&)
{
    if (!m_allSpiroParams || numColours() < 2)
        return;
    const size_t i = selectedColour();
    // The last colour cannot move down; with three colours, index 2 gives 3 >= 3 and returns.
    if (i + 1 >= numColours())
        return;
    m_allSpiroParams->MoveColourDown();
    coloursMoved(i + 1);
}

void QORSpiroAssistant::colourAction(const ObjectPtr&)
{
    auto window = GetWindow();
    if (!window || !m_allSpiroParams)
        return;
    const size_t i = selectedColour();
    // Stays empty if the index is out of range, and the selector then opens without a starting
    // thread.
    ThreadSelectorViewController::OptionalThread initial;
    if (i < numColours())
        initial = m_allSpiroParams->GetColourParameters()[i].parameters.GetThread();
    std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    m_threadSheet.begin(window, true, m_metric, initial, [weak](const QorSoftware::Qh4::CEmbThread& chosen) {
        const auto self = weak.lock();
        if (!self || !self->m_allSpiroParams)
            return;
        // The row is read and checked again when the thread arrives, since the selection or the
        // list may have changed after the sheet was opened.
        const size_t at = self->selectedColour();
        if (at >= self->numColours())
            return;
        auto threads = self->m_allSpiroParams->GetColours();
        threads[at] = chosen;
        self->m_allSpiroParams->SetColours(threads);
        self->redrawViewAndTable();
        // Reloading the table can lose its selection, so the row is selected again afterwards.
        self->selectColourIndex(at);
        self->m_changesMade = true;
    });
}

// Refresh

void QORSpiroAssistant::redraw()
{
    // A delayed redraw still waiting is dropped, because this one already shows the current
    // values.
    if (m_redrawTimer) {
        m_redrawTimer->Invalidate();
        m_redrawTimer.reset();
    }
    ++m_redrawCount;
    const bool ghost = isGhostMode();
    if (m_allSpiroParams) {
        // In ghost mode two results are built: this one with the ghost flag, and a plain one below
        // for the ghost picture and the figures.
        m_spiroResult = SC::CreateSpirographUIResult(*m_allSpiroParams, ghost, {});
        if (ghost) {
            m_spiroGhostResult = SC::CreateSpirographUIResult(*m_allSpiroParams, false, {});
            drawGhostImage();
        }
    }
    drawMainImage();
    // Size and stitch count come from the result built without the ghost flag, so switching ghost
    // mode on does not change the numbers shown.
    const auto& r = ghost ? m_spiroGhostResult : m_spiroResult;
    // Bounds are in tenths: from -500 to 500 is 1000, shown as 100.0 before any change of unit by
    // getDisplayValue.
    if (auto box = m_widthTextBox.lock())
        box->SetStringValue(getDisplayValue(float(r.bounds.right - r.bounds.left) * 0.1f, true));
    if (auto box = m_heightTextBox.lock())
        box->SetStringValue(getDisplayValue(float(r.bounds.bottom - r.bounds.top) * 0.1f, true));
    if (auto box = m_stitchCountTextBox.lock())
        box->SetStringValue(std::to_string(r.design ? r.design->GetStitchCount() : 0));
    if (auto view = m_embroideryView.lock())
        view->SetNeedsDisplay();
}

void QORSpiroAssistant::redrawViewAndTable()
{
    if (auto table = m_coloursTable.lock())
        table->ReloadData();
    redraw();
}

// Marks an edit as well as refreshing, so code that merely refreshes should call
// redrawViewAndTable instead.
void QORSpiroAssistant::coloursChanged()
{
    if (auto box = m_numColoursTextBox.lock())
        box->SetStringValue(std::to_string(numColours()));
    m_changesMade = true;
    redrawViewAndTable();
}

void QORSpiroAssistant::coloursMoved(size_t index)
{
    // The reload comes first, as it could otherwise undo the selection made at the end.
    coloursChanged();
    enableColourControls(index);
    selectColourIndex(index);
}

// Does not select the row; addColorAction and removeColorAction do that themselves afterwards.
void QORSpiroAssistant::numColoursChanged(size_t index)
{
    coloursChanged();
    enableColourControls(index);
}

void QORSpiroAssistant::saveSettings()
{
    // Assigns into the existing record instead of replacing the pointer, so whoever already holds
    // the record sees the new values too.
    if (m_allSpiroParams)
        *StoredSettings() = SC::CSpirographProperties::GetCSpirographProperties(*m_allSpiroParams);
}

// Table

uint64_t QORSpiroAssistant::NumberOfRows(AppKit::TableView&) { return numColours(); }

std::string QORSpiroAssistant::toolTipForRow(size_t row) const
{
    const auto item = getIndexThreadItem(row);
    return item ? item->tooltip() : std::string();
}

std::shared_ptr<AppKit::View> QORSpiroAssistant::ViewForTableColumn(AppKit::TableView& table, AppKit::TableColumn& column,
                                                                    uint64_t row)
{
    auto cell = Foundation::Make<AppKit::View>(Foundation::MakeRect(0, 0, table.Frame().size.width, kRowHeight));
    cell->SetAutoresizingMask(AppKit::kViewWidthSizable);
    const std::string tip = toolTipForRow(size_t(row));
    // The column is found by identity, by counting those before it. Position 0 shows the row
    // number and any other position the thread.
    size_t columnIndex = 0;
    for (const auto& c : table.TableColumns()) {
        if (c.get() == &column)
            break;
        ++columnIndex;
    }
    if (columnIndex == 0) {
        // Rows count from 0 but are shown from 1.
        auto label = AppKit::TextField::Label(std::to_string(row + 1), Foundation::MakeRect(2, 2, 30, 22));
        label->SetAlignment(AppKit::TextAlignment::Right);
        auto style = label->GetTextStyle();
        style.size = 16;
        label->SetTextStyle(style);
        if (!tip.empty())
            label->SetToolTip(tip);
        cell->AddSubview(label);
        return cell;
    }
    if (auto item = getIndexThreadItem(size_t(row), {116, kRowHeight})) {
        auto image = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, 116, kRowHeight));
        image->SetImage(item->image());
        image->SetAutoresizingMask(AppKit::kViewWidthSizable);
        if (!tip.empty())
            image->SetToolTip(tip);
        cell->AddSubview(image);
        return cell;
    }
    // Reached when there is no thread item; the cell still shows the plain colour, or white if the
    // thread has none.
    auto swatch = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, 116, kRowHeight));
    swatch->SetImage(QorHelpers::ImageWithWidth(116, uint32_t(kRowHeight), getIndexedStichColor(size_t(row)),
                                                QorSoftware::nullopt));
    cell->AddSubview(swatch);
    return cell;
}

void QORSpiroAssistant::SelectionDidChange(AppKit::TableView& table, const AppKit::IndexSet& selection)
{
    // Ignores selections made by selectColourIndex, which refreshes the controls itself, and an
    // empty selection, which would have no first index.
    if (m_selecting || selection.Empty())
        return;
    (void)table;
    const size_t i = size_t(selection.FirstIndex());
    setupControls(i);
    enableColourControls(i);
    // The table already has this row, so the call just passes it to the engine and updates the
    // swatch. It precedes the ghost redraw, which would otherwise use the colour selected before.
    selectColourIndex(i);
    // The plain preview does not depend on the selection.
    if (isGhostMode())
        redraw();
}
