/*
 * Runs the sheet that makes a design for each of a list of names and previews them one at a time.
 * Text edits, the delimiter and the previous and next buttons act on the engine in m_nameChanger.
 * Its reports come back through fireNotification and receiveEvents, are gathered for a moment and
 * then handled as one batch that refills the preview, sizes and counts. The strings in Describe
 * tie the controller to the controls of BuildNameChanger. Use makeSheet to get a working sheet,
 * since postInit needs an object that is already owned.
 */
#include "Apps/Embroidery/NameChanger/NameChangerWC.h"

#include "Apps/Embroidery/ApplicationScripting.h"
#include "Apps/Embroidery/NameChanger/NameChangerPreviewView.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::INameChanger;
using Localization::ProgramLocalizedString;

namespace {

// Lives until the process ends. setNamesText writes it at each change and postInit reads it, so a
// new sheet opens with the names of the one before.
std::string& LastNamesTextOfRun()
{
    static std::string text;
    return text;
}

// The engine's line ends, in its order; a CR LF pair ends two lines there.
const std::vector<std::wstring>& NameChangerLineEndings()
{
    static const std::vector<std::wstring> endings = {L"\u2028", L"\u2029", L"\n", L"\r", L"\r\n"};
    return endings;
}

// The UTF-8 length of a line end starting at i, 0 when none does.
size_t NameChangerLineEndAt(const std::string& text, size_t i)
{
    // This test has to agree with NameChangerLineEndings, or line numbers counted here drift from
    // the engine's. The caller keeps i below text.size(); only the two bytes after it are checked
    // against the end.
    const char c = text[i];
    if (c == '\n' || c == '\r')
        return 1;
    // U+2028 and U+2029: E2 80 A8 / A9.
    if (uint8_t(c) == 0xE2 && i + 2 < text.size() && uint8_t(text[i + 1]) == 0x80 &&
        (uint8_t(text[i + 2]) == 0xA8 || uint8_t(text[i + 2]) == 0xA9))
        return 3;
    return 0;
}

// The format text is itself looked up for the program's language before the value goes in, so a
// translation has to keep one floating-point placeholder.
std::string NameChangerFormatted(const char* format, double value)
{
    return Foundation::LocalizedStringWithFormat(ProgramLocalizedString(format), {Foundation::Value(value)});
}

} // namespace

// The codes are the tags that BuildNameChanger gives the popup's items, so the two lists change
// together.
std::optional<std::wstring> NameChangerDelimiterText(int code)
{
    switch (code) {
    case 1: return L",";
    case 2: return L"\t";
    case 3: return L" ";
    case 4: return L"";
    default: return std::nullopt;
    }
}

std::optional<size_t> NameChangerLineOfSelection(const std::string& text, AppKit::TextRange selection)
{
    // Widened by one either side, so a caret just after a line or at its start touches it.
    const size_t from = selection.location > 0 ? selection.location - 1 : 0;
    // At location 0 there is nothing to the left, so only the right side grows and a caret there
    // gives [0, 1). Elsewhere the 2 makes up for the character that from has already stepped back.
    const size_t to = selection.location > 0 ? from + selection.length + 2 : selection.length + 1;
    for (size_t line = 0, start = 0;; ++line) {
        size_t end = start, terminator = 0;
        while (end < text.size() && (terminator = NameChangerLineEndAt(text, end)) == 0)
            ++end;
        // The line's contents [start, end): an empty one never intersects.
        if (std::max(start, from) < std::min(end, to))
            return line;
        // Later lines start beyond end, so once end has reached to none of them can meet the
        // range.
        if (end >= text.size() || end >= to)
            return std::nullopt;
        start = end + terminator;
    }
}

std::optional<size_t> NameChangerLineStart(const std::string& text, size_t line)
{
    size_t start = 0;
    for (size_t i = 0; i < line; ++i) {
        size_t end = start, terminator = 0;
        while (end < text.size() && (terminator = NameChangerLineEndAt(text, end)) == 0)
            ++end;
        if (end >= text.size())
            return std::nullopt;
        start = end + terminator;
    }
    return start;
}

// Taking the half already used from the full size keeps odd sizes whole: a width of 101 runs from
// -50 to 51.
CommonTypes::RectI NameChangerHoopRect(int width, int height)
{
    return {-(width / 2), -(height / 2), width - width / 2, height - height / 2};
}

// ---- layout

namespace {

constexpr double kNameChangerWidth = 760, kNameChangerHeight = 520;

std::shared_ptr<AppKit::TextField> NameChangerLabel(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                                    const char* identifier, const char* key)
{
    auto label = ctx.Make<AppKit::TextField>(frame);
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    label->SetIdentifier(identifier);
    content.AddSubview(label);
    if (key)
        ctx.Bind(label, "value", ctx.Owner(), key);
    // Labels made here share one flag, so the sizes and counts vanish and return together while a
    // new preview is awaited.
    ctx.Bind(label, "hidden", ctx.Owner(), "labelsAreHidden");
    return label;
}

// The action and enabledKey have to be names registered in Describe. With a null enabledKey, as
// for Close, the button's state does not depend on the controller.
std::shared_ptr<AppKit::Button> NameChangerButton(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                                  const char* title, const char* identifier, const char* action,
                                                  const char* enabledKey)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(ProgramLocalizedString(title));
    button->SetIdentifier(identifier);
    content.AddSubview(button);
    ctx.SetAction(button, action, ctx.Owner());
    if (enabledKey)
        ctx.Bind(button, "enabled", ctx.Owner(), enabledKey);
    return button;
}

// Frames count upwards from the bottom edge, so controls at the top are placed from h and the
// button row sits at 16. The owner is the controller: bindings read and write its properties, and
// Connect fills its outlets by name.
void BuildNameChanger(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kNameChangerWidth, kNameChangerHeight));
    auto content = window->ContentView();
    const double h = kNameChangerHeight;

    content->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Names:"), Foundation::MakeRect(16, h - 36, 220, 20)));
    std::shared_ptr<AppKit::TextView> names;
    auto scroll = AppKit::MakeScrollableTextView(Foundation::MakeRect(16, 96, 240, h - 140), &names);
    names->SetIdentifier("nameTextView");
    content->AddSubview(scroll);
    // Sends the text to setNamesText while the user types; without it the names would arrive only
    // when editing ends.
    AppKit::BindingOptions live;
    live.continuouslyUpdatesValue = true;
    ctx.Bind(names, "value", ctx.Owner(), "namesText", live);
    ctx.Connect("nameTextView", names);

    content->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Delimiter:"), Foundation::MakeRect(16, 60, 80, 20)));
    auto delimiter = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(96, 56, 160, 26));
    const char* titles[] = {"Comma", "Tab", "Space", "None"};
    // Tags start at 1 and the array at 0, so code 4 takes titles[3], None. The tag, not the item's
    // position, is what lineDelimiter holds.
    for (int code = 1; code <= 4; ++code)
        delimiter->AddItemWithTitle(ProgramLocalizedString(titles[code - 1]))->SetTag(code);
    delimiter->SetIdentifier("delimiterPopup");
    content->AddSubview(delimiter);
    // delimiterPopupDidChange reads m_lineDelimiter and not the popup, so this binding has to
    // store the new tag before the action is sent.
    ctx.Bind(delimiter, "selectedTag", ctx.Owner(), "lineDelimiter");
    ctx.SetAction(delimiter, "delimiterPopupDidChange:", ctx.Owner());

    auto preview = NameChangerPreviewView::MakePreview(Foundation::MakeRect(272, 130, 472, h - 146));
    preview->SetIdentifier("nameChangerPreviewView");
    content->AddSubview(preview);
    ctx.Connect("nameChangerPreviewView", preview);

    auto warning = ctx.Make<AppKit::TextField>(Foundation::MakeRect(272, h - 36, 472, 20));
    warning->SetStringValue(ProgramLocalizedString("The design does not fit the hoop."));
    warning->SetEditable(false);
    warning->SetBezeled(false);
    warning->SetDrawsBackground(false);
    warning->SetIdentifier("hoopWarning");
    content->AddSubview(warning);
    // The property says when to show the warning, but the control asks when to hide it.
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    ctx.Bind(warning, "hidden", ctx.Owner(), "hoopWarningIsVisible", negate);

    auto width = NameChangerLabel(ctx, *content, Foundation::MakeRect(272, 100, 110, 20), "widthLabel", "width");
    ctx.Bind(width, "toolTip", ctx.Owner(), "toolTipWidth");
    auto height = NameChangerLabel(ctx, *content, Foundation::MakeRect(386, 100, 110, 20), "heightLabel", "height");
    ctx.Bind(height, "toolTip", ctx.Owner(), "toolTipHeight");
    NameChangerLabel(ctx, *content, Foundation::MakeRect(500, 100, 120, 20), "stitchCountLabel", "stitchCount");
    NameChangerLabel(ctx, *content, Foundation::MakeRect(624, 100, 120, 20), "colourCountLabel", "colourCount");

    // These limits hold for the slider alone; setZoomValue takes a percentage outside them as it
    // comes.
    auto zoom = ctx.Make<AppKit::Slider>(Foundation::MakeRect(272, 60, 300, 24));
    zoom->SetMinValue(10);
    zoom->SetMaxValue(800);
    zoom->SetIdentifier("zoomSlider");
    content->AddSubview(zoom);
    ctx.Bind(zoom, "value", ctx.Owner(), "zoomValue");
    auto zoomText = ctx.Make<AppKit::TextField>(Foundation::MakeRect(584, 62, 160, 20));
    zoomText->SetEditable(false);
    zoomText->SetBezeled(false);
    zoomText->SetDrawsBackground(false);
    zoomText->SetIdentifier("zoomText");
    content->AddSubview(zoomText);
    ctx.Bind(zoomText, "value", ctx.Owner(), "zoomText");

    NameChangerButton(ctx, *content, Foundation::MakeRect(16, 16, 90, 28), "Previous", "previousButton", "previousEmbroidery:",
                      "prevDesignButtonEnabled");
    NameChangerButton(ctx, *content, Foundation::MakeRect(112, 16, 90, 28), "Next", "nextButton", "nextEmbroidery:",
                      "nextDesignButtonEnabled");
    NameChangerButton(ctx, *content, Foundation::MakeRect(kNameChangerWidth - 302, 16, 90, 28), "Open", "openButton",
                      "openAction:", "openIsAvailable");
    NameChangerButton(ctx, *content, Foundation::MakeRect(kNameChangerWidth - 204, 16, 90, 28), "Export…", "exportButton",
                      "clickExport:", "designsAreAvailable");
    NameChangerButton(ctx, *content, Foundation::MakeRect(kNameChangerWidth - 106, 16, 90, 28), "Close", "closeButton",
                      "clickQuit:", nullptr);
    ctx.Connect("window", window);
}

} // namespace

// The constructor calls this for each controller; the flag lets one call register the layout, even
// if two threads arrive together.
void RegisterNameChangerLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(NameChangerWC::kLayoutName, BuildNameChanger); });
}

// ---- the controller

void NameChangerWC::Describe(Foundation::ClassBuilder<NameChangerWC>& c)
{
    using C = NameChangerWC;
    // These strings have to match those in BuildNameChanger and in the setProperty calls; a name
    // changed in one place alone cuts the control off from its value. The lambdas widen int and
    // float members to int64_t and double and narrow them again on the way back.
    c.Outlet("nameTextView", &C::m_nameTextView)
        .Outlet("nameChangerPreviewView", &C::m_previewView)
        .Property("namesText", &C::namesText, &C::setNamesText)
        .Property("width", &C::width)
        .Property("height", &C::height)
        .Property("toolTipWidth", &C::toolTipWidth)
        .Property("toolTipHeight", &C::toolTipHeight)
        .Property("stitchCount", [](const C& w) { return int64_t(w.stitchCount()); })
        .Property("colourCount", [](const C& w) { return int64_t(w.colourCount()); })
        .Property("labelsAreHidden", &C::labelsAreHidden)
        .Property("hoopWarningIsVisible", &C::hoopWarningIsVisible)
        .Property("designsAreAvailable", &C::designsAreAvailable)
        .Property("prevDesignButtonEnabled", &C::prevDesignButtonEnabled)
        .Property("nextDesignButtonEnabled", &C::nextDesignButtonEnabled)
        .Property("isMetricNotInches", &C::isMetricNotInches, &C::setIsMetricNotInches)
        .Property("lineDelimiter", [](const C& w) { return int64_t(w.lineDelimiter()); },
                  [](C& w, int64_t v) { w.setLineDelimiter(int(v)); })
        .Property("zoomValue", [](const C& w) { return double(w.zoomValue()); },
                  [](C& w, double v) { w.setZoomValue(float(v)); })
        .Property("zoomText", &C::zoomText)
        .Property("openIsAvailable", &C::openIsAvailable)
        .Action("clickQuit:", &C::clickQuit)
        .Action("clickExport:", &C::clickExport)
        .Action("previousEmbroidery:", &C::previousEmbroidery)
        .Action("nextEmbroidery:", &C::nextEmbroidery)
        .Action("openAction:", &C::openAction)
        .Action("delimiterPopupDidChange:", &C::delimiterPopupDidChange)
        .Action(AppKit::kTextViewDidChangeSelection, &C::textViewDidChangeSelection);
}

// The base class gets the layout's name before the layout is registered in the body, so the window
// must not be built until construction is over.
NameChangerWC::NameChangerWC() : WindowController(kLayoutName), m_nameChanger(EmbroideryEditing::MakeNameChanger())
{
    RegisterNameChangerLayout();
}

// The engine's centre and the text view are told to let go here, while m_nameChanger still exists:
// members are destroyed only after this body. There is no token if postInit never ran.
NameChangerWC::~NameChangerWC()
{
    if (m_notifyCleanupToken)
        m_nameChanger->UseNotificationCentre([&](INameChanger::Centre& centre) { centre.RemoveObserver(*m_notifyCleanupToken); });
    if (m_nameTextView)
        m_nameTextView->SetDelegate(nullptr);
}

// One value for the whole process, handed out by address so that delimiterPopupDidChange can write
// it and makeSheet can read it.
int* NameChangerWC::lineDelimiterDefault()
{
    static int code = kNameChangerDefaultDelimiter;
    return &code;
}

// The delimiter goes in before postInit, which passes it on to the engine.
std::shared_ptr<NameChangerWC> NameChangerWC::makeSheet()
{
    auto wc = Foundation::Make<NameChangerWC>();
    wc->m_lineDelimiter = *lineDelimiterDefault();
    wc->postInit();
    return wc;
}

// Kept out of the constructor because shared_from_this needs a shared pointer that already owns
// the object. The setters fill the texts too, so the sizes and zoom have something to show before
// the first design arrives.
void NameChangerWC::postInit()
{
    setNamesText(LastNamesTextOfRun());
    setIsMetricNotInches(true);
    setProperty("labelsAreHidden", m_labelsAreHidden, true);
    // The view is left alone: AwakeFromLayout later takes the zoom from the view itself.
    setZoomValue(100, false);
    m_nameChanger->SetTextLineEndingCharacters(NameChangerLineEndings());
    updateNameChangerLineDelimiters();
    // The controller owns the engine and the engine keeps these functions, so a shared pointer in
    // them would hold both alive for ever. A report that arrives after the sheet has gone finds
    // nothing to lock and is dropped.
    std::weak_ptr<NameChangerWC> weak = std::static_pointer_cast<NameChangerWC>(shared_from_this());
    // Reports may come from any thread; they are run on the main queue only.
    m_nameChanger->SetNotificationFireFunction([weak](INameChanger::NotificationFnIndex index) {
        Foundation::DispatchAsyncMain([weak, index] {
            if (auto self = weak.lock())
                self->fireNotification(index);
        });
    });
    m_nameChanger->UseNotificationCentre([&](INameChanger::Centre& centre) {
        m_notifyCleanupToken = centre.AddObserver([weak](EmbroideryEditing::NameChangerEvents events) {
            if (auto self = weak.lock())
                self->receiveEvents(events);
        });
    });
}

// Fetches, runs and then releases the function behind the index, in that order. The release
// happens even when there was nothing to run.
void NameChangerWC::fireNotification(INameChanger::NotificationFnIndex index)
{
    if (auto deliver = m_nameChanger->GetNotificationFunction(index); deliver && *deliver)
        (*deliver)();
    m_nameChanger->ReleaseNotificationFunction(index);
}

// Names already in the list win; the lettering's own text is used only while the list is empty.
void NameChangerWC::setTemplateDesign(std::shared_ptr<EmbroideryEditing::CDesignElementList> design,
                                      std::shared_ptr<EmbroideryEditing::CLettering> lettering)
{
    m_nameChanger->SetTemplateDesign(std::move(design));
    m_nameChanger->SetLetteringInTemplate(lettering);
    // The first name shown is the text the design already carries.
    if (m_namesText.empty() && lettering) {
        EmbroideryEditing::LetteringProperties properties;
        lettering->GetLetterProperties(properties);
        setNamesText(Utf16ToUtf8(properties.letters.c_str()));
    }
    // Every name's design is new, though the engine reports no change when the run's
    // names were there before the template: show the current one all the same.
    receiveEvents({{EmbroideryEditing::eCurrentEmbroideryChanged}});
}

std::unique_ptr<EmbroideryEditing::INameChangerExport> NameChangerWC::makeExporter()
{
    return m_nameChanger->MakeNameChangerExport();
}

// Sets the field and tells those observing key. The key has to be the property's name in Describe,
// as bindings listen by that name.
template <class V> void NameChangerWC::setProperty(const char* key, V& field, V value)
{
    Foundation::SetObserved(*this, key, field, std::move(value));
}

// The field is set first because both later steps read m_namesText.
void NameChangerWC::setNamesText(std::string text)
{
    setProperty("namesText", m_namesText, std::move(text));
    LastNamesTextOfRun() = m_namesText;
    updateAfterNamesTextChange();
}

// The engine gets the names in every case, but the current design follows the caret only while the
// names view is first responder of the key window. Otherwise the caret says nothing about which
// name the user wants.
void NameChangerWC::updateAfterNamesTextChange()
{
    // Invalid UTF-8 pasted in becomes replacement characters, never a failure.
    m_nameChanger->SetNamesText(Utf8ToUtf16(m_namesText));
    auto app = AppKit::Application::Shared();
    auto key = app ? app->KeyWindow() : nullptr;
    if (!m_nameTextView || !key || key->FirstResponder() != m_nameTextView)
        return;
    if (const auto line = lineIndexFromSelectedText())
        m_nameChanger->TrySettingCurrentEmbroideryByLineIfValid(*line);
}

std::optional<size_t> NameChangerWC::lineIndexFromSelectedText() const
{
    if (!m_nameTextView)
        return std::nullopt;
    return NameChangerLineOfSelection(m_namesText, m_nameTextView->SelectedRange());
}

// Moving the caret into a line makes that line's name current. Reports with no sender, or from
// another view, are ignored.
void NameChangerWC::textViewDidChangeSelection(const Sender& textView)
{
    if (!textView || textView != m_nameTextView)
        return;
    changeSelectedEmbroideryIndexAfterSelectedTextChange();
}

// An empty line gives no index, and the current name then stays as it is.
void NameChangerWC::changeSelectedEmbroideryIndexAfterSelectedTextChange()
{
    if (const auto line = lineIndexFromSelectedText())
        m_nameChanger->TrySettingCurrentEmbroideryByLineIfValid(*line);
}

// The engine decides whether there is an earlier name, and comparing the index before and after
// shows whether it moved. If it did not, the caret stays where the user left it.
void NameChangerWC::previousEmbroidery(const Sender&)
{
    const size_t before = m_nameChanger->GetCurrentEmbroideryIndex();
    m_nameChanger->SetCurrentEmbroideryToPrevious();
    if (const size_t after = m_nameChanger->GetCurrentEmbroideryIndex(); after != before)
        updateNamesTextCaretByIndex(after);
}

void NameChangerWC::nextEmbroidery(const Sender&)
{
    const size_t before = m_nameChanger->GetCurrentEmbroideryIndex();
    m_nameChanger->SetCurrentEmbroideryToNext();
    if (const size_t after = m_nameChanger->GetCurrentEmbroideryIndex(); after != before)
        updateNamesTextCaretByIndex(after);
}

// Should the view report this move to textViewDidChangeSelection, a line with contents is found
// again: the widened range takes in its first character and, before that, only the end of the
// previous line.
void NameChangerWC::updateNamesTextCaretByIndex(size_t index)
{
    if (!m_nameTextView)
        return;
    if (const auto start = NameChangerLineStart(m_namesText, index))
        m_nameTextView->SetSelectedRange({*start, 0});
}

// The buttons read these stored answers and not the engine, so they are refreshed with each batch
// of reports and when the window loads.
void NameChangerWC::bumpNextPrevControls()
{
    setProperty("prevDesignButtonEnabled", m_prevEnabled, m_nameChanger->CanChangeCurrentEmbroideryToPrevious());
    setProperty("nextDesignButtonEnabled", m_nextEnabled, m_nameChanger->CanChangeCurrentEmbroideryToNext());
}

// Only records the code. The engine and the run's default change in delimiterPopupDidChange.
void NameChangerWC::setLineDelimiter(int code) { setProperty("lineDelimiter", m_lineDelimiter, code); }

// An unknown code leaves the engine's delimiters as they were.
void NameChangerWC::updateNameChangerLineDelimiters()
{
    if (const auto text = NameChangerDelimiterText(m_lineDelimiter))
        m_nameChanger->SetLineDelimiters(*text);
}

void NameChangerWC::delimiterPopupDidChange(const Sender&)
{
    *lineDelimiterDefault() = m_lineDelimiter;
    // The caret has not moved, so no selection report will come. The timer below therefore picks
    // the caret's line again, 0.2 seconds later.
    updateNameChangerLineDelimiters();
    std::weak_ptr<NameChangerWC> weak = std::static_pointer_cast<NameChangerWC>(shared_from_this());
    // The engine makes the names again first.
    Foundation::Timer::Scheduled(kNameChangerDelimiterRetryDelay, false, [weak](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->changeSelectedEmbroideryIndexAfterSelectedTextChange();
    });
}

// ---- the engine's reports

void NameChangerWC::receiveEvents(const EmbroideryEditing::NameChangerEvents& events)
{
    // Each batch takes a new ticket and starts its own timer, and only the timer with the newest
    // ticket does the full work. Reports at 0 and 0.5 seconds take tickets 1 and 2: the timer due
    // at 0.8 finds 2 and stops, and the one due at 1.3 handles the events of both.
    const uint64_t ticket = ++m_ticket;
    // Added to the events still waiting, so those of an overtaken timer are not lost.
    m_events.events.insert(events.events.begin(), events.events.end());
    preHandleNameChangerEvent();
    std::weak_ptr<NameChangerWC> weak = std::static_pointer_cast<NameChangerWC>(shared_from_this());
    Foundation::Timer::Scheduled(kNameChangerHandlingDelay, false, [weak, ticket](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->handleNameChangerEvents(ticket);
    });
}

// Runs at once for each batch, so that the old design and figures do not pass for the new name's
// during the wait.
void NameChangerWC::preHandleNameChangerEvent()
{
    bumpNextPrevControls();
    setProperty("labelsAreHidden", m_labelsAreHidden, true);
    if (m_previewView)
        m_previewView->setDesignsForPreview(nullopt);
}

void NameChangerWC::handleNameChangerEvents(uint64_t ticket)
{
    // Comes before the ticket test, so Export follows the number of designs even when this timer
    // has been overtaken.
    setProperty("designsAreAvailable", m_designsAreAvailable, m_nameChanger->GetNameEmbroideriesCount() != 0);
    // A later batch has its own handling coming.
    if (ticket != m_ticket.load())
        return;
    // openIsAvailable is worked out on demand and has no field for setProperty to set. This object
    // announces it instead, for the rest of the method and its early returns too.
    Foundation::KeyValueChange open(*this, "openIsAvailable");
    // Takes the gathered events and leaves the set empty for the next batch.
    const auto events = std::exchange(m_events.events, {});
    if (!events.count(EmbroideryEditing::eCurrentEmbroideryChanged))
        return;
    const auto current = m_nameChanger->GetEmbroideryAtIndex(m_nameChanger->GetCurrentEmbroideryIndex());
    if (!current) {
        setProperty("labelsAreHidden", m_labelsAreHidden, true);
        return;
    }
    // Stays empty when no hoop was given, and the preview is then generated without a rectangle to
    // compare with.
    optional<CommonTypes::RectI> hoop;
    if (m_hoop)
        hoop = NameChangerHoopRect(m_hoop->Width, m_hoop->Height);
    auto preview = m_nameChanger->GenerateDesignsForPreview(*current, hoop);
    if (m_previewView)
        m_previewView->setHoopRectIfPreviewDesignIsOutOfHoop(preview.outOfHoop);
    setProperty("hoopWarningIsVisible", m_hoopWarningIsVisible, bool(preview.outOfHoop));
    // The figures are copied out before preview is moved into the view below. Negative sizes
    // become 0 first, since as unsigned they would turn into huge numbers.
    const unsigned width = unsigned(std::max(preview.width, 0)), height = unsigned(std::max(preview.height, 0));
    const int stitches = preview.stitchCount, colours = preview.colourCount;
    if (m_previewView)
        m_previewView->setDesignsForPreview(std::move(preview));
    setSizeInDmm(width, height);
    setProperty("stitchCount", m_stitchCount, stitches);
    setProperty("colourCount", m_colourCount, colours);
    setProperty("labelsAreHidden", m_labelsAreHidden, false);
}

// Sizes are held as numbers in tenths of a millimetre, so that a change of unit can format them
// again.
void NameChangerWC::setSizeInDmm(unsigned width, unsigned height)
{
    m_widthInDmm = width;
    m_heightInDmm = height;
    bumpSizes();
}

void NameChangerWC::setIsMetricNotInches(bool metric)
{
    setProperty("isMetricNotInches", m_isMetric, metric);
    bumpSizes();
}

// A size of 1270 gives 127.0 mm or, at 254 tenths to the inch, 5.000 ". The label shows the chosen
// unit and the tooltip the other one.
void NameChangerWC::bumpSizes()
{
    const auto mm = [](unsigned v) { return NameChangerFormatted("%.1f mm", v * 0.1); };
    const auto inches = [](unsigned v) { return NameChangerFormatted("%.3f \"", v / 254.0); };
    // Neither lambda captures anything, so both branches convert to the same function pointer
    // type; a capture in either would stop this compiling.
    const auto shown = m_isMetric ? mm : inches, other = m_isMetric ? inches : mm;
    setProperty("width", m_width, shown(m_widthInDmm));
    setProperty("height", m_height, shown(m_heightInDmm));
    setProperty("toolTipWidth", m_toolTipWidth, other(m_widthInDmm));
    setProperty("toolTipHeight", m_toolTipHeight, other(m_heightInDmm));
}

// ---- zoom

void NameChangerWC::setZoomValue(float value, bool updateView)
{
    // updateView is false when the figure came from the view, so that it is not sent straight back
    // there.
    setProperty("zoomValue", m_zoomValue, value);
    setProperty("zoomText", m_zoomText, NameChangerFormatted("Zoom: %.0f%%", value));
    if (updateView && m_previewView)
        m_previewView->ZoomPercentOfRealSize(value, true);
}

void NameChangerWC::bumpZoomValueFromZoomView()
{
    if (!m_previewView)
        return;
    const float percent = m_previewView->CurrentPercentOfRealSize();
    // Ends the round trip: after the slider has moved the view, the view's report differs by no
    // more than the tolerance and changes nothing.
    if (std::fabs(percent - m_zoomValue) > kNameChangerZoomTolerance)
        setZoomValue(percent, false);
}

// ---- window

void NameChangerWC::AwakeFromLayout()
{
    if (!m_previewView)
        return;
    std::weak_ptr<NameChangerWC> weak = std::static_pointer_cast<NameChangerWC>(shared_from_this());
    m_previewView->setZoomChanged([weak] {
        if (auto self = weak.lock())
            self->bumpZoomValueFromZoomView();
    });
    // The view may already have a zoom of its own, which the slider and text take over here.
    bumpZoomValueFromZoomView();
}

// The caret is placed before the delegate is set, so this first move is not reported; the last
// call picks the line at the caret directly instead.
void NameChangerWC::WindowDidLoad()
{
    if (m_nameTextView)
        m_nameTextView->SetSelectedRange({0, 0});
    updateAfterNamesTextChange();
    bumpNextPrevControls();
    if (m_nameTextView)
        m_nameTextView->SetDelegate(shared_from_this());
    changeSelectedEmbroideryIndexAfterSelectedTextChange();
}

// With no names the index is not below the count, so no entry is asked for. An entry may also
// exist without a design, and there is then nothing to open.
bool NameChangerWC::openIsAvailable() const
{
    const size_t index = m_nameChanger->GetCurrentEmbroideryIndex();
    if (index >= m_nameChanger->GetNameEmbroideriesCount())
        return false;
    const auto current = m_nameChanger->GetEmbroideryAtIndex(index);
    return current && current->design;
}

// Tested again because the action need not come from the enabled button. The design used below
// relies on this check.
void NameChangerWC::openAction(const Sender&)
{
    if (!openIsAvailable())
        return;
    const auto current = m_nameChanger->GetEmbroideryAtIndex(m_nameChanger->GetCurrentEmbroideryIndex());
    std::vector<unsigned char> bytes;
    // A true result from Save ends the action here, and no document is opened.
    if (current->design->Save(bytes, m_backgroundAndHoop.hoop, m_backgroundAndHoop.background))
        return;
    ApplicationScripting::openDocumentWithQh4FileBytes(bytes);
}

// The delegate is cleared now and not only in the destructor, because the controller may live on
// after its sheet; later caret moves then no longer change the current name.
void NameChangerWC::endSheet(long code)
{
    AppKit::EndSheetOf(GetWindow(), code);
    if (m_nameTextView)
        m_nameTextView->SetDelegate(nullptr);
}

void NameChangerWC::clickQuit(const Sender&) { endSheet(kNameChangerQuitCode); }

// Exports nothing itself: the code tells whoever ran the sheet what was chosen, and makeExporter
// supplies the exporter.
void NameChangerWC::clickExport(const Sender&) { endSheet(kNameChangerExportCode); }

} // namespace QorSoftware::Studio
