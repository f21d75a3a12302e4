/*
 * Runs a two-page assistant sheet: first the outline, then the words that fill it. The settings
 * live in a parameters object whose controller makes the designs; the fields, buttons and
 * galleries write to the parameters, and the controller's notifications come back through the main
 * queue. Loading the view connects these parts, so parameters have to be handed over before that,
 * or a default set is made. Closing the sheet, by either button, stores the settings in memory,
 * and the next assistant to load replays them shortly after it appears.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptBwdOutline.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptGalleries.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Pages are numbered 0 and 1; the rows of kPages and the items of the tab view follow the same
// numbering.
constexpr int kPageCount = 2;
// Formatter types of the fields: metric, inches.
constexpr int32_t kSizeTypes[2] = {1, 3};
// Used for font size and margin, while width and height take the types above; both arrays are
// indexed by the same unit number.
constexpr int32_t kWholeTypes[2] = {0, 2};

// What one page shows in the button row. The titles and the page title are localized when the page
// is shown, whereas the help name goes unchanged into the help button's identifier. A null action
// leaves its button without target and selector.
struct PageButtons {
    const char* titles[3];
    bool btn1Hidden;
    const char* actions[3];
    const char* title;
    const char* help;
};
// Quit sits on the second button of page 0 but on the first of page 1, so titles and actions have
// to be changed together on each page change. The first button of page 0 is hidden and its title
// is not seen.
const PageButtons kPages[kPageCount] = {
    {{"???", "Quit", "Continue"}, true, {nullptr, "quitAction:", "continueAction:"}, "Word Sculpt - Select Outline",
     "WordSculpt_SelectOutline"},
    {{"Quit", "Go Back", "Done"}, false, {"quitAction:", "goBackAction:", "doneAction:"}, "Word Sculpt - Select Words",
     "WordSculpt_SelectWords"},
};

// Kept for the program's run only.
std::mutex g_stateLock;
// Shared by all assistants, so the one closed last decides what the next one starts with. Empty
// until a sheet has been closed.
WordSculpt::StateRestorer g_stateRestorer;

} // namespace

// The strings are what bindings and selectors look up: the action names have to match those in
// kPages, and the property names those passed to SetObserved and the key paths of the measurement
// fields. The third button's state is computed, hence its dependent keys: a new page or a new
// total stitch count makes bound controls ask for it again.
void WordSculpt::Describe(Foundation::ClassBuilder<WordSculpt>& c)
{
    c.Property("wordSculptParams", [](const WordSculpt& w) { return Value(w.m_params); })
        .Property("isMetric", &WordSculpt::isMetric, &WordSculpt::setIsMetric)
        .Property("pageCount", [](const WordSculpt& w) { return int64_t(w.m_pageCount); })
        .Property("titleForPage", [](const WordSculpt& w) { return w.m_titleForPage; })
        .Property("btn1Title", [](const WordSculpt& w) { return w.m_btnTitles[0]; })
        .Property("btn2Title", [](const WordSculpt& w) { return w.m_btnTitles[1]; })
        .Property("btn3Title", [](const WordSculpt& w) { return w.m_btnTitles[2]; })
        .Property("btn1IsHidden", [](const WordSculpt& w) { return w.m_btnHidden[0]; })
        .Property("btn2IsHidden", [](const WordSculpt& w) { return w.m_btnHidden[1]; })
        .Property("btn3IsHidden", [](const WordSculpt& w) { return w.m_btnHidden[2]; })
        .Property("btn3IsEnabled", &WordSculpt::btn3IsEnabled)
        .Property("lifeCycle", [](const WordSculpt& w) { return int64_t(w.m_lifeCycle); })
        .Property("isProcessingWordsDesigns", &WordSculpt::isProcessingWordsDesigns,
                  &WordSculpt::setIsProcessingWordsDesigns)
        .Property("borderDesign_stitchCount", [](const WordSculpt& w) { return w.m_borderInfo.stitchCount; })
        .Property("borderDesign_colourCount", [](const WordSculpt& w) { return w.m_borderInfo.colourCount; })
        .Property("borderDesign_width", [](const WordSculpt& w) { return w.m_borderInfo.width; })
        .Property("borderDesign_height", [](const WordSculpt& w) { return w.m_borderInfo.height; })
        .Property("borderDesignTTip_width", [](const WordSculpt& w) { return w.m_borderInfo.tipWidth; })
        .Property("borderDesignTTip_height", [](const WordSculpt& w) { return w.m_borderInfo.tipHeight; })
        .Property("totalDesign_stitchCount", [](const WordSculpt& w) { return w.m_totalInfo.stitchCount; })
        .Property("totalDesign_colourCount", [](const WordSculpt& w) { return w.m_totalInfo.colourCount; })
        .Property("totalDesign_width", [](const WordSculpt& w) { return w.m_totalInfo.width; })
        .Property("totalDesign_height", [](const WordSculpt& w) { return w.m_totalInfo.height; })
        .Property("totalDesignTTip_width", [](const WordSculpt& w) { return w.m_totalInfo.tipWidth; })
        .Property("totalDesignTTip_height", [](const WordSculpt& w) { return w.m_totalInfo.tipHeight; })
        .Property("zoomPercentageBorder", &WordSculpt::zoomPercentageBorder, &WordSculpt::setZoomPercentageBorder)
        .Property("zoomPercentageWords", &WordSculpt::zoomPercentageWords, &WordSculpt::setZoomPercentageWords)
        .Property("canEditShapes", &WordSculpt::canEditShapes)
        .DependentKeys("btn3IsEnabled", {"totalDesign_stitchCount", "pageCount"})
        .Outlet("btn1", &WordSculpt::btn1)
        .Outlet("btn2", &WordSculpt::btn2)
        .Outlet("btn3", &WordSculpt::btn3)
        .Outlet("btnHelp", &WordSculpt::btnHelp)
        .Outlet("tabView", &WordSculpt::tabView)
        .Outlet("fontButton", &WordSculpt::fontButton)
        .Outlet("previewWords", &WordSculpt::previewWords)
        .Outlet("previewBorder", &WordSculpt::previewBorder)
        .Outlet("galleryViewShapes", &WordSculpt::galleryViewShapes)
        .Outlet("galleryViewColorThemes", &WordSculpt::galleryViewColorThemes)
        .Outlet("shapePopupButton", &WordSculpt::shapePopupButton)
        .Outlet("colorThemePopupButton", &WordSculpt::colorThemePopupButton)
        .Outlet("proportionalButton", &WordSculpt::proportionalButton)
        .Outlet("tfWidth", &WordSculpt::tfWidth)
        .Outlet("tfHeight", &WordSculpt::tfHeight)
        .Outlet("tfMargin", &WordSculpt::tfMargin)
        .Outlet("tfFontSize", &WordSculpt::tfFontSize)
        .Outlet("stWidth", &WordSculpt::stWidth)
        .Outlet("stHeight", &WordSculpt::stHeight)
        .Outlet("stMargin", &WordSculpt::stMargin)
        .Outlet("stFontSize", &WordSculpt::stFontSize)
        .Action("continueAction:", &WordSculpt::continueAction)
        .Action("goBackAction:", &WordSculpt::goBackAction)
        .Action("quitAction:", &WordSculpt::quitAction)
        .Action("doneAction:", &WordSculpt::doneAction)
        .Action("fitToHoopAction:", &WordSculpt::fitToHoopAction)
        .Action("fontDidChange:", &WordSculpt::fontDidChange)
        .Action("refreshPreview:", &WordSculpt::refreshPreview)
        .Action("openShapeAction:", &WordSculpt::openShapeAction)
        .Action("newShapeAction:", &WordSculpt::newShapeAction)
        .Action("editShapeAction:", &WordSculpt::editShapeAction);
}

WordSculpt::WordSculpt() : ViewController(kLayoutName)
{
    // Runs on every construction, so registering the same layout again has to be harmless.
    RegisterWordSculptLayout();
    commonInit();
}

// The receiver is removed through the parameters it was registered with, not through m_params.
// Waiting for a call in progress cannot deadlock with the main thread, because the receiver merely
// queues a block and returns.
WordSculpt::~WordSculpt()
{
    for (auto& observation : m_imageObservations)
        observation.Cancel();
    // Before the parameters (and with them the controller) go; the controller's
    // unregister waits for a receiver call in progress.
    if (m_receiverToken && m_receiverParams)
        if (auto* controller = m_receiverParams->getWordSculptController())
            controller->UnregisterNotificationReceiver(*m_receiverToken);
}

std::shared_ptr<WordSculpt> WordSculpt::init() { return Foundation::Make<WordSculpt>(); }

// Both arguments are ignored: the constructor fixes the layout name.
std::shared_ptr<WordSculpt> WordSculpt::initWithNibName(const std::string&, const std::string&) { return init(); }

// The parameters must arrive before the view loads, since loading connects the helpers, fields and
// receiver to them. Null is accepted and leads to a default set in ViewDidLoad.
std::shared_ptr<WordSculpt> WordSculpt::initWithParams(std::shared_ptr<WordSculptParams> params)
{
    auto assistant = init();
    assistant->m_params = std::move(params);
    return assistant;
}

void WordSculpt::commonInit()
{
    // Collects the bindings made by bindMeasurementFields, so that endSheet can undo them in one
    // call.
    m_unbinder = Foundation::Make<QorMeasurementEditUnbinder>();
    m_lifeCycle = 0;
    // Placeholders; the forced updates at the end of loading clear them at once.
    m_borderInfo = {Value(int64_t(999999)), Value(int64_t(1)), "80.0 mm", "125.3 mm", {}, {}};
    m_totalInfo = {Value(int64_t(12300)), Value(int64_t(5)), "8.25\"", "10.99\"", {}, {}};
}

// The order matters: parameters first, then the helpers built on them, then fields and observers,
// then the receiver, and after that the forced updates, whose notifications would otherwise find
// no receiver. Saved settings come last, on a timer.
void WordSculpt::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    m_lifeCycle = 0;
    if (!m_params)
        m_params = WordSculptParams::Make();
    // Needs a shared owner, so the view cannot be loaded from the constructor.
    auto self = std::static_pointer_cast<WordSculpt>(shared_from_this());
    m_params->setWordSculpt(std::static_pointer_cast<IWordSculptParamsHost>(self));
    // A hoop size set before loading was merely stored if there were no parameters yet; it reaches
    // them here.
    m_params->setHoopSize(m_hoopSize);
    {
        // The buttons bound to it were made with the layout, before the helper.
        Foundation::KeyValueChange change(*this, "canEditShapes");
        // Until this assignment canEditShapes answers false. The braces end the change right after
        // it, so the announcement is made with the helper in place.
        m_bwdOutline = Foundation::Make<WordSculptBwdOutline>(m_params);
    }

    m_galleries = Foundation::Make<WordSculptGalleries>(m_params);
    if (auto g = galleryViewShapes.lock())
        m_galleries->setGalleryViewShapes(g);
    if (auto g = galleryViewColorThemes.lock())
        m_galleries->setGalleryViewColorThemes(g);
    m_galleries->setPopoverShapes(popoverShapes);
    m_galleries->setPopoverColorThemes(popoverColorThemes);
    m_galleries->makePopovers();
    // The outlets are read back after makePopovers, so from here on they name the views and
    // popovers the helper works with.
    popoverShapes = m_galleries->popoverShapes();
    popoverColorThemes = m_galleries->popoverColorThemes();
    galleryViewShapes = m_galleries->galleryViewShapes();
    galleryViewColorThemes = m_galleries->galleryViewColorThemes();
    for (const auto& [weak, action] : {std::pair{shapePopupButton, "clickShape:"}, std::pair{colorThemePopupButton, "colorThemeClicked:"}})
        if (auto button = weak.lock()) {
            // These two buttons report to the gallery helper, not to the assistant, which is why
            // their actions are absent from Describe.
            button->SetTarget(m_galleries);
            button->SetAction(Foundation::Selector(action));
        }
    viewDidLoad_galleryViewShapes();
    viewDidLoad_colorThemes();

    for (const auto& weak : {previewWords, previewBorder})
        if (auto preview = weak.lock()) {
            preview->hasStitch = true;
            preview->isPreview = true;
            preview->setController(self);
            preview->ZoomFitOrRealScale();
        }

    bindMeasurementFields();
    followButtonImages();
    registerReceiver();

    if (auto button = fontButton.lock()) {
        button->SetFontUUID(m_params->fontUUID());
        // The unit is asked for when the viewer is about to show, not now, so a setting changed in
        // the meantime counts. It comes from the program settings rather than from m_isMetric.
        button->SetViewerWillShow([](QorFontButton& b) {
            b.SetIsMetric(Foundation::Make<QORConfigureSettingsBase>()->IsMetricAsBool());
        });
    }

    Controller* controller = m_params->getWordSculptController();
    // Notifications caused by these calls are queued for the main thread, so they are handled
    // after this method has returned.
    controller->ForceBorderDesignUpdate();
    controller->ForceWordsDesignsUpdate();

    // Called directly because trySetPageByDelta does nothing when the page stays the same, and
    // page 0 still needs its buttons.
    pageDidChange();

    if (auto restorer = savedState()) {
        std::weak_ptr<WordSculpt> weakSelf = self;
        std::weak_ptr<WordSculptParams> weakParams = m_params;
        // The block holds its own copy of the restorer, so forgetSavedState does not stop a replay
        // already scheduled. The weak pointers turn it into a no-op if the assistant is released
        // before the delay ends.
        Foundation::Timer::Scheduled(kRestoreDelay, false, [restorer, weakSelf, weakParams](Foundation::Timer&) {
            auto assistant = weakSelf.lock();
            auto params = weakParams.lock();
            if (assistant && params)
                restorer(*assistant, *params);
        });
    }
    // Nothing is modified: the change object opens and closes at once, which announces the key
    // again after loading and lets bound controls reread it.
    std::weak_ptr<WordSculptParams> weakParams = m_params;
    Foundation::DispatchAsyncMain([weakParams] {
        if (auto params = weakParams.lock())
            Foundation::KeyValueChange change(*params, "fontsToUseIsSelectAFont");
    });
    m_lifeCycle = 0;
}

void WordSculpt::bindMeasurementFields()
{
    const auto self = shared_from_this();
    // Picks the column of the type arrays. Metric gives 0, so width uses type 1 and margin type 0;
    // inches give 1, so they use types 3 and 2.
    const int unit = m_isMetric ? 0 : 1;
    const struct {
        const std::weak_ptr<AppKit::TextField>& field;
        const std::weak_ptr<AppKit::Stepper>& stepper;
        const char* keyPath;
        int32_t type;
        float minimum, maximum;
    } fields[] = {
        {tfWidth, stWidth, "wordSculptParams.width", kSizeTypes[unit], kMinSize, kMaxSize},
        {tfHeight, stHeight, "wordSculptParams.height", kSizeTypes[unit], kMinSize, kMaxSize},
        {tfFontSize, stFontSize, "wordSculptParams.fontSize", kWholeTypes[unit], kMinFontSize, kMaxFontSize},
        {tfMargin, stMargin, "wordSculptParams.margin", kWholeTypes[unit], kMinMargin, kMaxMargin},
    };
    // Field and stepper edit the same value through one key path that starts at the assistant,
    // within the same limits. A missing field is skipped with its stepper; a missing stepper is
    // passed on as null.
    for (const auto& f : fields)
        if (auto field = f.field.lock())
            QorMeasurementEditHelper::SetFormatterByType(f.type, self, field, f.stepper.lock(), f.keyPath, f.minimum,
                                                         f.maximum, m_unbinder);
}

void WordSculpt::registerReceiver()
{
    // The token doubles as the "already registered" mark, so a repeated call cannot deliver each
    // notification twice.
    if (m_receiverToken)
        return;
    std::weak_ptr<WordSculpt> weak = std::static_pointer_cast<WordSculpt>(shared_from_this());
    // Runs on the engine's worker (or the setter's thread): it only moves the
    // notification to the main queue, where the assistant is looked up, so a
    // notification racing the assistant's release never keeps it or runs on it.
    m_receiverToken = m_params->getWordSculptController()->RegisterNotificationReceiver(
        [weak](Controller*, Controller::ENotification what, Controller::Flags flags) {
            Foundation::DispatchAsyncMain([weak, what, flags = std::move(flags)] {
                if (auto self = weak.lock())
                    self->notificationFromWordSculptController(what, flags);
            });
        });
    // Remembered for the destructor, which must unregister from this very controller.
    m_receiverParams = m_params;
}

void WordSculpt::followButtonImages()
{
    using Picture = std::shared_ptr<Graphics::Image> (WordSculptParams::*)() const;
    // Each row pairs a button with the key to watch and the getter that supplies its picture.
    const struct {
        std::weak_ptr<AppKit::Button> button;
        const char* key;
        Picture picture;
    } buttons[] = {{shapePopupButton, "imageForShape", &WordSculptParams::imageForShape},
                   {colorThemePopupButton, "imageForColorTheme", &WordSculptParams::imageForColorTheme},
                   {proportionalButton, "imageForProportional", &WordSculptParams::imageForProportional}};
    std::weak_ptr<WordSculptParams> weakParams = m_params;
    for (const auto& b : buttons) {
        auto button = b.button.lock();
        if (!button)
            continue;
        // The observation reports later changes, so the present picture is set here.
        button->SetImage((m_params.get()->*b.picture)());
        std::weak_ptr<AppKit::Button> weakButton = button;
        const Picture picture = b.picture;
        // The callback ignores the change record and calls the getter again. It captures weak
        // pointers, so an observation keeps neither the button nor the parameters alive.
        m_imageObservations.push_back(Foundation::Observe(
            m_params, b.key, Foundation::kObserveNew, [weakButton, weakParams, picture](const Foundation::ObservedChange&) {
                auto shown = weakButton.lock();
                auto params = weakParams.lock();
                if (shown && params)
                    shown->SetImage((params.get()->*picture)());
            }));
    }
}

std::shared_ptr<AppKit::Window> WordSculpt::hostWindow() const
{
    // Checks for a loaded view before asking for it, so GetView is not called on an assistant that
    // has none yet. Null tells callers there is no sheet to validate or end.
    auto* self = const_cast<WordSculpt*>(this);
    if (!self->IsViewLoaded())
        return nullptr;
    auto view = self->GetView();
    return view ? view->GetWindow() : nullptr;
}

int32_t WordSculpt::realsize() const
{
    return int32_t(QORConfigureSettingsBase::CurrentRealSize());
}

void WordSculpt::setHoopSize(std::optional<SizeI> size)
{
    // Stored even without parameters, because ViewDidLoad passes it on. An empty size is forwarded
    // as well.
    m_hoopSize = size;
    if (m_params)
        m_params->setHoopSize(size);
}

void WordSculpt::setIsProcessingWordsDesigns(bool on)
{
    Foundation::SetObserved(*this, "isProcessingWordsDesigns", m_isProcessingWordsDesigns, on);
}

bool WordSculpt::btn3IsEnabled() const
{
    // On page 0 the button is Continue and always enabled (0 < 1). On page 1 it is Done and needs
    // a total stitch count, which is nil while there is no result.
    if (m_pageCount < kPageCount - 1)
        return true;
    return !m_totalInfo.stitchCount.IsNil();
}

bool WordSculpt::validateControls()
{
    // Moving the focus to the window ends the edit in progress, so a typed value is committed
    // before the caller goes on. False means a control refused to give up the focus, or there is
    // no window.
    auto window = hostWindow();
    return window && window->MakeFirstResponder(window);
}

void WordSculpt::trySetPageByDelta(int delta)
{
    // Steps past either end are cut off: from page 1, +1 gives 2, clamped to 1, which equals the
    // current page and returns before the focus is disturbed.
    const int page = std::clamp(m_pageCount + delta, 0, kPageCount - 1);
    if (page == m_pageCount || !validateControls())
        return;
    // Has to precede pageDidChange, which reads the new page number from m_pageCount.
    setPageCount(page);
    pageDidChange();
}

void WordSculpt::setPageCount(int page)
{
    // Changes the number and the visible tab but not the button row; that is left to
    // pageDidChange.
    Foundation::SetObserved(*this, "pageCount", m_pageCount, page);
    if (auto tabs = tabView.lock())
        tabs->SelectTabViewItemAtIndex(page);
}

void WordSculpt::setTitleForPage(const std::string& title)
{
    Foundation::SetObserved(*this, "titleForPage", m_titleForPage, title);
}

void WordSculpt::setButton(const std::weak_ptr<AppKit::Button>& weak, const char* key, const std::string& title,
                           bool hidden, const char* action)
{
    // The key must be "btn" followed by 1, 2 or 3: "btn2" gives index 1 and the property names
    // "btn2Title" and "btn2IsHidden".
    const int index = key[3] - '1';
    Foundation::SetObserved(*this, (std::string(key) + "Title").c_str(), m_btnTitles[index], title);
    Foundation::SetObserved(*this, (std::string(key) + "IsHidden").c_str(), m_btnHidden[index], hidden);
    if (auto button = weak.lock()) {
        // Without an action both target and selector are cleared, so nothing of the previous page
        // stays attached.
        button->SetTarget(action ? shared_from_this() : nullptr);
        button->SetAction(action ? Foundation::Selector(action) : Foundation::Selector());
    }
}

void WordSculpt::pageDidChange()
{
    const PageButtons& page = kPages[std::clamp(m_pageCount, 0, kPageCount - 1)];
    setButton(btn1, "btn1", ProgramLocalizedString(page.titles[0]), page.btn1Hidden, page.actions[0]);
    setButton(btn2, "btn2", ProgramLocalizedString(page.titles[1]), false, page.actions[1]);
    setButton(btn3, "btn3", ProgramLocalizedString(page.titles[2]), false, page.actions[2]);
    setTitleForPage(ProgramLocalizedString(page.title));
    if (auto help = btnHelp.lock()) {
        // No target: the action goes up the responder chain to the program.
        help->SetAction(Foundation::Selector("qorUiFrameworkActnShowHelp:"));
        // The action is the same on both pages; the identifier is what tells them apart.
        help->SetIdentifier(page.help);
    }
}

void WordSculpt::continueAction(const ObjectPtr&) { trySetPageByDelta(+1); }
void WordSculpt::goBackAction(const ObjectPtr&) { trySetPageByDelta(-1); }

// Shared by Quit (code 0) and Done (code 1), so the settings are kept in both cases. Unbinding
// comes first, so the fields are detached before the state is copied. The parameters must exist,
// as makeStateRestorer dereferences them.
void WordSculpt::endSheet(long code)
{
    m_unbinder->UnbindAll();
    {
        // The mutex is not recursive, so nothing called in this block may use savedState or
        // forgetSavedState. The block ends before the sheet does, leaving the lock free for
        // whatever runs on closing.
        std::lock_guard guard(g_stateLock);
        g_stateRestorer = makeStateRestorer();
    }
    if (auto window = hostWindow())
        AppKit::EndSheetOf(window, code);
}

// Skips validateControls, so an unfinished or invalid entry cannot keep the user from quitting.
void WordSculpt::quitAction(const ObjectPtr&) { endSheet(0); }

void WordSculpt::doneAction(const ObjectPtr&)
{
    // A refused entry keeps the sheet open; otherwise the last edit is in the parameters before
    // the state is copied.
    if (!validateControls())
        return;
    endSheet(1);
}

void WordSculpt::fitToHoopAction(const ObjectPtr&)
{
    // A picker that is still set means its sheet is open, so a second click is ignored.
    auto window = hostWindow();
    if (!window || m_hoopPicker)
        return;
    m_hoopPicker = Foundation::Make<HoopPicker>();
    m_hoopPicker->setIsMetric(m_isMetric);
    // Starts the picker from the hoop chosen last time, handing over its database, if it has one,
    // before the hoop itself.
    if (m_hoop) {
        if (m_hoop->database())
            m_hoopPicker->setHoopDb(m_hoop->database());
        m_hoopPicker->setHoopId(m_hoop, false);
    }
    std::weak_ptr<WordSculpt> weak = std::static_pointer_cast<WordSculpt>(shared_from_this());
    window->BeginSheet(m_hoopPicker->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // Moved out before the code is checked, so a cancelled picker also clears the member and
        // the next click can open a new one. The local keeps it alive to the end of the block.
        auto picker = std::move(self->m_hoopPicker);
        if (code != 1 || !picker)
            return;
        auto hoop = picker->currentHoop();
        if (!hoop)
            return;
        self->m_hoop = hoop;
        const auto size = hoop->hoopSize();
        // Fractions are dropped rather than rounded: 129.9 becomes 129, so the size passed on is
        // not larger than the hoop.
        self->setHoopSize(SizeI{int32_t(std::trunc(size.width)), int32_t(std::trunc(size.height))});
    });
}

void WordSculpt::fontDidChange(const ObjectPtr&)
{
    auto button = fontButton.lock();
    // An empty identifier is ignored and the parameters keep their previous font.
    if (button && !button->FontUUID().empty())
        m_params->setFontUUID(std::string(button->FontUUID()));
}

void WordSculpt::refreshPreview(const ObjectPtr&)
{
    if (!validateControls())
        return;
    // No seed value is supplied here. The check above has already committed a pending edit, so the
    // new preview includes it.
    m_params->getWordSculptController()->SetSeed({std::nullopt, true});
}

// False until ViewDidLoad has made the outline helper. The three shape actions below forward to
// the same helper and do nothing before then.
bool WordSculpt::canEditShapes() const { return m_bwdOutline && m_bwdOutline->canEditShapes(); }

void WordSculpt::openShapeAction(const ObjectPtr& sender)
{
    if (m_bwdOutline)
        m_bwdOutline->openShapeAction(sender);
}

void WordSculpt::newShapeAction(const ObjectPtr& sender)
{
    if (m_bwdOutline)
        m_bwdOutline->newShapeAction(sender);
}

void WordSculpt::editShapeAction(const ObjectPtr& sender)
{
    if (m_bwdOutline)
        m_bwdOutline->editShapeAction(sender);
}

// Copies the settings into a function that can be replayed on another assistant after this one is
// gone. Width, height, hoop and page are not among them. A setting added here needs both a copy
// and a setter call.
WordSculpt::StateRestorer WordSculpt::makeStateRestorer() const
{
    const WordSculptParams& p = *m_params;
    const int shape = p.selectedShapeIndex(), angle = p.angle(), stitchType = p.stitchType();
    const bool mirror = p.mirror(), proportional = p.isProportional(), upper = p.uppercaseOnly(),
               once = p.useWordsOnlyOnce();
    const auto stitches = p.getWordSculptController()->GetAllStitchProperties();
    const std::string text = p.text(), font = p.fontUUID();
    const float margin = p.margin(), fontSize = p.fontSize();
    const int fontUsage = p.fontsToUseIsSelectAFont(), orientation = p.orientation(), theme = p.selectedColorThemeIndex();
    // Captures values only. Naming a member of this assistant inside would capture this, which
    // dangles once the assistant is released while the function lives on in g_stateRestorer.
    return [=](WordSculpt& assistant, WordSculptParams& params) {
        params.setSelectedShapeIndex(shape);
        params.setAngle(angle);
        params.setMirror(mirror);
        params.setStitchType(stitchType);
        params.setIsProportional(proportional);
        params.getWordSculptController()->SetAllStitchProperties(stitches);
        params.setText(text);
        params.setUppercaseOnly(upper);
        params.setUseWordsOnlyOnce(once);
        params.setMargin(margin);
        params.setFontSize(fontSize);
        params.setFontsToUseIsSelectAFont(fontUsage);
        params.setFontUUID(font);
        // fontDidChange carries the font from the button to the parameters, not back, so the
        // button is given it separately.
        if (auto button = assistant.fontButton.lock())
            button->SetFontUUID(font);
        params.setOrientation(orientation);
        params.setSelectedColorThemeIndex(theme);
    };
}

WordSculpt::StateRestorer WordSculpt::savedState()
{
    // Returns a copy, so the caller runs it without holding the lock. It is empty, and tests as
    // false, when nothing has been saved.
    std::lock_guard guard(g_stateLock);
    return g_stateRestorer;
}

void WordSculpt::forgetSavedState()
{
    std::lock_guard guard(g_stateLock);
    // Affects assistants loaded from now on; copies already handed out still work.
    g_stateRestorer = nullptr;
}

WordSculpt::Designs WordSculpt::getResultDesigns() const
{
    // Without parameters, as before loading when none were given, the result is an empty set.
    return m_params ? m_params->getWordSculptController()->GetTotalDesigns() : Designs{};
}

void WordSculpt::viewDidLoad_galleryViewShapes()
{
    // ViewDidLoad calls this and its colour counterpart once the helper has its views; an earlier
    // call has no effect.
    if (m_galleries)
        m_galleries->viewDidLoad_galleryViewShapes();
}

void WordSculpt::viewDidLoad_colorThemes()
{
    if (m_galleries)
        m_galleries->viewDidLoad_colorThemes();
}
