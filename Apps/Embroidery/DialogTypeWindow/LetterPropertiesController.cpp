/*
 * Runs the sheet that edits one LetteringProperties record. The caller's record has to be set
 * before the window loads, because WindowDidLoad copies it into observed properties and controls,
 * and then attaches the measuring formatters. While the sheet is open, edits live in those
 * properties and controls, not in the record. LetterPropertiesOk gathers them into a copy of the
 * record and stores it; LetterPropertiesCancel leaves the record as it was. Both drop the bindings
 * and the font observer before ending the sheet, with result 1 for OK and 0 for Cancel.
 */
#include "Apps/Embroidery/DialogTypeWindow/LetterPropertiesController.h"

#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::LetteringProperties;
using Localization::ProgramLocalizedString;

namespace {

constexpr double kLetterWidth = 460, kLetterHeight = 560;
// The connection pop-up's entries, by connection value.
constexpr const char* kConnectionTitles[] = {"Separate Letters", "Connected Letters"};
// A title's position is the alignment value stored in the record: 0 for left, 1 for centre, 2 for
// right.
constexpr const char* kAlignmentTitles[] = {"Left", "Centre", "Right"};

// Builds the window from the top down: y is the bottom edge of the current row and drops by one
// step for each new row. The names given to Connect, Bind and SetAction are looked up by text, so
// they have to match those declared in Describe.
void BuildLetterProperties(AppKit::LayoutContext& ctx)
{
    using C = LetterPropertiesController;
    // The cast is unchecked, so this layout can be built only with a LetterPropertiesController as
    // its owner.
    auto owner = std::static_pointer_cast<C>(ctx.Owner());
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kLetterWidth, kLetterHeight));
    auto content = window->ContentView();
    const double step = kSheetRowHeight + kSheetRowGap;
    double y = kLetterHeight - kSheetInset - kSheetRowHeight;
    auto text = AddSheetField(ctx, *content, y, "Text:", "letters");
    text->SetFrameSize({kLetterWidth - 2 * kSheetInset - kSheetLabelWidth - 6, kSheetRowHeight});
    y -= step;
    content->AddSubview(AppKit::TextField::Label("Font:", Foundation::MakeRect(kSheetInset, y + 2, kSheetLabelWidth, 20)));
    // The font button is 42 points high and starts 20 below the row's y, which is why the next row
    // moves down by an extra 20.
    auto font = ctx.Make<QorFontButton>(Foundation::MakeRect(kSheetInset + kSheetLabelWidth + 6, y - 20, 220, 42));
    font->SetIdentifier("ctrlFontBtn");
    content->AddSubview(font);
    ctx.Connect("ctrlFontBtn", font);
    y -= step + 20;
    AddSheetField(ctx, *content, y, "Size:", "letterSizeTF");
    AddSheetStepper(ctx, *content, y, "letterSizeST");
    y -= step;
    content->AddSubview(AppKit::TextField::Label("Shape:", Foundation::MakeRect(kSheetInset, y + 2, kSheetLabelWidth, 20)));
    auto shapes = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kSheetInset + kSheetLabelWidth + 6, y, 220, 24));
    shapes->SetIdentifier("ctrlShapesBtn");
    // The owner's constructor has already filled this list. Items go in by list order because
    // envelopeChosen uses the selected index directly as an index into it.
    for (const auto& entry : owner->trackerSelectorData())
        shapes->AddItemWithTitle(entry->label());
    ctx.SetAction(shapes, "envelopeChosen:", owner);
    content->AddSubview(shapes);
    ctx.Connect("ctrlShapesBtn", shapes);
    // Field and stepper have separate limits: for height and width the field takes values down to
    // 0, while the stepper stops at kLeastScale. The last flag is false for rotation, whose field
    // and stepper have no outlets in the controller.
    const struct {
        const char* label;
        const char* field;
        const char* stepper;
        const char* key;
        SheetIntegerLimits fieldLimits, stepperLimits;
        bool outlets;
    } rows[] = {
        // A height or width below 25 % may be typed: it goes back as 100 %.
        {"Height (%):", "height", "heightStepper", "heightPercent", {0, double(C::kMostScale)},
         {double(C::kLeastScale), double(C::kMostScale)}, true},
        {"Width (%):", "width", "widthStepper", "widthPercent", {0, double(C::kMostScale)},
         {double(C::kLeastScale), double(C::kMostScale)}, true},
        {"Letter gap:", "gap", "gapStepper", "letterGap", {0, double(C::kMostGap)}, {0, double(C::kMostGap)}, true},
        {"Rotation (\u00b0):", "rotationTF", "rotationST", "rotation", {0, double(C::kMostRotation)},
         {0, double(C::kMostRotation)}, false},
    };
    for (const auto& row : rows) {
        y -= step;
        AddBoundIntegerRow(ctx, *content, y, row.label, row.field, row.stepper, row.key, row.fieldLimits, row.outlets);
        // The row helper gets the field's limits, so the stepper's own are set afterwards. The
        // stepper is found as the object last added to the context, so nothing else may be made
        // between the helper call and this line.
        if (auto stepper = std::dynamic_pointer_cast<AppKit::Stepper>(ctx.Objects().back())) {
            stepper->SetMinValue(row.stepperLimits.least);
            stepper->SetMaxValue(row.stepperLimits.most);
        }
    }
    y -= step;
    AddSheetField(ctx, *content, y, "Line spacing:", "lineSpacingTF");
    AddSheetStepper(ctx, *content, y, "lineSpacingST");
    y -= step;
    auto segments = ctx.Make<AppKit::SegmentedControl>(Foundation::MakeRect(kSheetInset, y, 200, 24));
    segments->SetIdentifier("alignment");
    segments->SetSegmentCount(std::size(kAlignmentTitles));
    for (std::size_t i = 0; i < std::size(kAlignmentTitles); ++i)
        segments->SetLabel(i, ProgramLocalizedString(kAlignmentTitles[i]));
    content->AddSubview(segments);
    ctx.Connect("alignment", segments);
    y -= step;
    auto connection = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kSheetInset, y, 200, 24));
    connection->SetIdentifier("connectionPopUp");
    for (const char* title : kConnectionTitles)
        connection->AddItemWithTitle(ProgramLocalizedString(title));
    ctx.SetAction(connection, "connectionChosen:", owner);
    content->AddSubview(connection);
    ctx.Connect("connectionPopUp", connection);
    y -= step;
    AddBoundCheckBox(ctx, *content, y, "Colour sort", "colorSort");
    y -= step;
    AddBoundCheckBox(ctx, *content, y, "Reverse", "reverse");
    y -= step;
    auto stepBox = AddBoundCheckBox(ctx, *content, y, "Step", "step");
    // The box is greyed through its own property, stepEnabled, which both the loaded record and
    // the chosen shape can change. Its tick is separate and survives being disabled.
    ctx.Bind(stepBox, "enabled", owner, "stepEnabled");
    AddSheetButtons(ctx, *content, kLetterWidth, {{"Cancel", "LetterPropertiesCancel:"}, {"OK", "LetterPropertiesOk:"}});
    ctx.Connect("window", window);
}

// An empty identifier counts as not installed and is never looked up.
bool FontInstalled(const std::string& uuid) { return !uuid.empty() && QorFontFromUUID(uuid) != nullptr; }

} // namespace

// ---- envelope entries

LetterEnvelopeType::LetterEnvelopeType(std::string label, std::optional<LetterLib::EnvelopeValue> envelope, bool stepEnabled)
    : isStepEnabled(stepEnabled), m_label(std::move(label)), m_envVal(envelope)
{
}

// Returns a copy made under the lock, so the caller holds no reference into a string that setLabel
// may be replacing.
std::string LetterEnvelopeType::label() const
{
    std::lock_guard guard(m_lock);
    return m_label;
}

void LetterEnvelopeType::setLabel(std::string label)
{
    std::lock_guard guard(m_lock);
    m_label = std::move(label);
}

std::optional<LetterLib::EnvelopeValue> LetterEnvelopeType::envVal() const
{
    std::lock_guard guard(m_lock);
    return m_envVal;
}

void LetterEnvelopeType::setEnvVal(std::optional<LetterLib::EnvelopeValue> envelope)
{
    std::lock_guard guard(m_lock);
    m_envVal = envelope;
}

// ---- the sheet

void LetterPropertiesController::Describe(Foundation::ClassBuilder<LetterPropertiesController>& c)
{
    using C = LetterPropertiesController;
    // These names are the keys that bindings, the layout and SetObserved share, so renaming one
    // means changing each place that spells it. Rotation is unsigned inside but crosses as
    // int64_t: a negative value is raised to 0 first, since -1 cast straight to uint64_t would
    // become huge and end up at kMostRotation.
    c.Property("lettersSize", &C::lettersSize, &C::setLettersSize)
        .Property("lineSpacing", &C::lineSpacing, &C::setLineSpacing)
        .Property("heightPercent", &C::heightPercent, &C::setHeightPercent)
        .Property("widthPercent", &C::widthPercent, &C::setWidthPercent)
        .Property("letterGap", &C::letterGap, &C::setLetterGap)
        .Property("connectionType", &C::connectionType, &C::setConnectionType)
        .Property("colorSort", &C::colorSort, &C::setColorSort)
        .Property("reverse", &C::reverse, &C::setReverse)
        .Property("step", &C::step, &C::setStep)
        .Property("stepEnabled", &C::stepEnabled, &C::setStepEnabled)
        .Property("rotation", [](const C& w) { return int64_t(w.rotation()); },
                  [](C& w, int64_t v) { w.setRotation(uint64_t(std::max<int64_t>(v, 0))); })
        .Outlet("letters", &C::letters)
        .Outlet("letterSizeTF", &C::letterSizeTF)
        .Outlet("letterSizeST", &C::letterSizeST)
        .Outlet("height", &C::height)
        .Outlet("heightStepper", &C::heightStepper)
        .Outlet("width", &C::width)
        .Outlet("widthStepper", &C::widthStepper)
        .Outlet("gap", &C::gap)
        .Outlet("gapStepper", &C::gapStepper)
        .Outlet("lineSpacingTF", &C::lineSpacingTF)
        .Outlet("lineSpacingST", &C::lineSpacingST)
        .Outlet("alignment", &C::alignment)
        .Outlet("connectionPopUp", &C::connectionPopUp)
        .Outlet("ctrlFontBtn", &C::ctrlFontBtn)
        .Outlet("ctrlShapesBtn", &C::ctrlShapesBtn)
        .Action("LetterPropertiesOk:", &C::LetterPropertiesOk)
        .Action("LetterPropertiesCancel:", &C::LetterPropertiesCancel)
        .Action("handleEmbroideryFontsChanged:", &C::handleEmbroideryFontsChanged)
        .Action("envelopeChosen:", &C::envelopeChosen)
        .Action("connectionChosen:", &C::connectionChosen);
}

LetterPropertiesController::LetterPropertiesController()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    static std::once_flag once;
    // The layout is registered once per process, however many sheets are made. The builder
    // captures nothing and takes its owner from the context, so one registration serves them all.
    std::call_once(once, [] { AppKit::RegisterLayout(kLayoutName, BuildLetterProperties); });
    _setupTrackerSelectorData();
}

LetterPropertiesController::~LetterPropertiesController() { StopObserving(); }

// An observer id of 0 means not observing. Resetting it lets this run again without removing the
// observer twice, as happens when the sheet is closed by a button and then destroyed.
void LetterPropertiesController::StopObserving()
{
    if (m_fontsObserver != 0)
        Foundation::RemoveDistributedNotificationObserver(m_fontsObserver);
    m_fontsObserver = 0;
    m_unbinder->UnbindAll();
}

void LetterPropertiesController::_setupTrackerSelectorData()
{
    using LetterLib::EnvelopeValue;
    // An envelope of its kind alone, no block preset.
    auto kind = [](uint32_t k) { return EnvelopeValue{k, false, 0}; };
    // The first entry carries no envelope, so leaving it selected keeps the envelope the record
    // already has. The last member says whether the step box is usable with that shape.
    const struct {
        const char* label;
        std::optional<EnvelopeValue> envelope;
        bool step;
    } entries[] = {
        {"Change Shape...", std::nullopt, true},
        {"Horizontal Block", EnvelopeValue{22, true, 0}, false},
        {"Vertical Block", kind(1), false},
        {"Circle Clockwise", kind(2), false},
        {"Circle Counter-clockwise", kind(3), false},
        {"Full Circle", kind(4), false},
        {"Fit to Straight Line", kind(19), true},
        {"Fit to Wavy Line", kind(20), true},
    };
    // Emptied first, so a second call would replace the entries instead of doubling them.
    m_trackers.clear();
    for (const auto& e : entries)
        m_trackers.push_back(Foundation::Make<LetterEnvelopeType>(ProgramLocalizedString(e.label), e.envelope, e.step));
    // This also sets stepEnabled to true, from the first entry; WindowDidLoad later overrides that
    // from the record.
    setSelectedTracker(m_trackers.front());
}

// Hands out a snapshot taken under the lock. Changing it has no effect on the sheet until it is
// passed to setOptions.
LetteringProperties LetterPropertiesController::options() const
{
    std::lock_guard guard(m_optionsLock);
    return m_options;
}

void LetterPropertiesController::setOptions(const LetteringProperties& options)
{
    std::lock_guard guard(m_optionsLock);
    m_options = options;
}

// Choosing a shape also switches the step box: "Full Circle" disables it and "Fit to Wavy Line"
// enables it. A null entry clears the selection and leaves the box as it is.
void LetterPropertiesController::setSelectedTracker(const std::shared_ptr<LetterEnvelopeType>& entry)
{
    m_selectedTracker = entry;
    if (entry)
        setStepEnabled(entry->isStepEnabled);
}

// Each setter goes through SetObserved under its property's key; a direct write to the member
// would bypass that. None of them limits its value except setRotation, which caps it at
// kMostRotation.
void LetterPropertiesController::setLettersSize(int32_t v) { Foundation::SetObserved(*this, "lettersSize", m_lettersSize, v); }
void LetterPropertiesController::setLineSpacing(float v) { Foundation::SetObserved(*this, "lineSpacing", m_lineSpacing, v); }
void LetterPropertiesController::setHeightPercent(int32_t v) { Foundation::SetObserved(*this, "heightPercent", m_height, v); }
void LetterPropertiesController::setWidthPercent(int32_t v) { Foundation::SetObserved(*this, "widthPercent", m_width, v); }
void LetterPropertiesController::setLetterGap(int32_t v) { Foundation::SetObserved(*this, "letterGap", m_gap, v); }
void LetterPropertiesController::setConnectionType(int64_t v)
{
    Foundation::SetObserved(*this, "connectionType", m_connection, v);
}
void LetterPropertiesController::setColorSort(bool on) { Foundation::SetObserved(*this, "colorSort", m_colorSort, on); }
void LetterPropertiesController::setReverse(bool on) { Foundation::SetObserved(*this, "reverse", m_reverse, on); }
void LetterPropertiesController::setStep(bool on) { Foundation::SetObserved(*this, "step", m_step, on); }
void LetterPropertiesController::setStepEnabled(bool on) { Foundation::SetObserved(*this, "stepEnabled", m_stepEnabled, on); }
void LetterPropertiesController::setRotation(uint64_t degrees)
{
    Foundation::SetObserved(*this, "rotation", m_rotation, std::min<uint64_t>(degrees, kMostRotation));
}

void LetterPropertiesController::AwakeFromLayout()
{
    WindowController::AwakeFromLayout();
    // The unit is read each time the viewer is about to show, so a settings change made while the
    // sheet is open still reaches it.
    if (auto font = ctrlFontBtn.lock())
        font->SetViewerWillShow([](QorFontButton& button) {
            button.SetIsMetric(SharedData::Shared().configureSettings().isMetricAsBool());
        });
    // The id check keeps a second call from registering twice. This can't move to the constructor,
    // because shared_from_this needs an object already owned by a shared_ptr.
    if (m_fontsObserver == 0) {
        // The callback holds the sheet weakly. A strong pointer would keep it alive for as long as
        // it observes, and the destructor, which ends the observing, would not run.
        std::weak_ptr<LetterPropertiesController> weak = std::static_pointer_cast<LetterPropertiesController>(shared_from_this());
        m_fontsObserver = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(),
                                                                         [weak](const std::string&) {
                                                                             if (auto sheet = weak.lock())
                                                                                 sheet->handleEmbroideryFontsChanged(nullptr);
                                                                         });
    }
}

void LetterPropertiesController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    const LetteringProperties o = options();
    if (auto font = ctrlFontBtn.lock()) {
        const std::string uuid = Utf16ToUtf8(o.fontUUID);
        // A font that is no longer installed is replaced by the default in the button. OK stores
        // whatever the button holds, so the replacement then goes into the record.
        font->SetFontUUID(FontInstalled(uuid) ? uuid : kDefaultLetteringFontUUID);
    }
    if (auto field = letters.lock())
        field->SetStringValue(Utf16ToUtf8(o.letters));
    setHeightPercent(o.height);
    setWidthPercent(o.width);
    setLetterGap(o.letterGap);
    // An alignment with no matching segment, such as 5 with three segments, selects nothing. OK
    // then finds no selection and keeps the stored value.
    if (auto segments = alignment.lock())
        segments->SetSelectedSegment(o.alignment >= 0 && std::size_t(o.alignment) < segments->SegmentCount() ? long(o.alignment) : -1);
    setConnectionType(o.connection);
    // A connection outside the titles shows as no selection, but the property set above still
    // holds it, so OK writes it back unless another entry is chosen.
    if (auto popUp = connectionPopUp.lock())
        popUp->SelectItemAtIndex(o.connection >= 0 && std::size_t(o.connection) < std::size(kConnectionTitles) ? long(o.connection) : -1);
    setColorSort(o.colourSort);
    setReverse(o.reverseLetters);
    // The record decides here, overriding what the constructor's default shape set. Without a step
    // setting the box starts disabled and its tick is not loaded.
    if (o.hasStepSetting) {
        setStep(o.stepped);
        setStepEnabled(true);
    } else {
        setStepEnabled(false);
    }
    // A turn of a full circle or more is the same turn.
    const int64_t turn = ((int64_t(o.rotation) % 360) + 360) % 360;
    // The remainder of a negative number is negative in C++, hence the added 360 and the second
    // remainder: -90 becomes 270, and 725 becomes 5.
    setRotation(uint64_t(turn));
    // The record holds the size in tenths and the field shows whole units with the fraction
    // dropped: 255 shows as 25. Reshown comes after the setter because it passes on the whole
    // number now in m_lettersSize, beside the value Show returned.
    const float shown = m_lengths.Show("lettersSize", o.letterSize);
    setLettersSize(int32_t(std::trunc(float(o.letterSize) / 10.0f)));
    m_lengths.Reshown("lettersSize", shown, float(m_lettersSize));
    setLineSpacing(o.lineSpacing);
    const bool metric = SharedData::Shared().configureSettings().isMetricAsBool();
    auto self = shared_from_this();
    // The formatter type depends on the unit setting as read at load, so these two fields don't
    // follow a later change. Passing m_unbinder lets StopObserving undo the bindings. The
    // properties already hold their loaded values at this point.
    if (auto field = lineSpacingTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(metric ? 1 : 3, self, field, lineSpacingST.lock(), "lineSpacing",
                                                     kLeastLineSpacing, kMostLineSpacing, m_unbinder);
    if (auto field = letterSizeTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(metric ? 0 : 2, self, field, letterSizeST.lock(), "lettersSize",
                                                     kLeastLetterSize, kMostLetterSize, m_unbinder);
}

// With no pop-up or no selected item the index is -1, and the earlier choice stands.
void LetterPropertiesController::envelopeChosen(const Sender&)
{
    auto popUp = ctrlShapesBtn.lock();
    const long index = popUp ? popUp->IndexOfSelectedItem() : -1;
    if (index >= 0 && std::size_t(index) < m_trackers.size())
        setSelectedTracker(m_trackers[std::size_t(index)]);
}

// Copies the pop-up's index into the property, which is what OK reads. With nothing selected the
// property keeps its value, which may be one the pop-up can't show.
void LetterPropertiesController::connectionChosen(const Sender&)
{
    auto popUp = connectionPopUp.lock();
    if (popUp && popUp->IndexOfSelectedItem() >= 0)
        setConnectionType(popUp->IndexOfSelectedItem());
}

void LetterPropertiesController::LetterPropertiesOk(const Sender&)
{
    // Text still being edited has to reach the properties before they are read below. If it can't
    // be committed, the sheet stays open and nothing is stored.
    if (!CommitSheetEditing(*this))
        return;
    const LetteringProperties loaded = options();
    // Starting from a copy of the loaded record carries through the members this sheet doesn't
    // edit, and those whose control is gone or has no selection.
    LetteringProperties o = loaded;
    if (m_selectedTracker)
        if (const auto envelope = m_selectedTracker->envVal())
            o.envelope = *envelope;
    if (auto font = ctrlFontBtn.lock())
        o.fontUUID = ExpandUtf8(font->FontUUID());
    if (auto field = letters.lock())
        o.letters = ExpandUtf8(field->StringValue());
    // Uses the same key that WindowDidLoad gave to Show and Reshown, so the size goes back through
    // the entry made at load.
    o.letterSize = m_lengths.Store<int32_t>("lettersSize", m_lettersSize);
    // A scale that is too small becomes 100, not the nearest limit: a typed 0 or 10 is stored as
    // 100. The properties themselves are left as typed.
    o.height = m_height < kLeastScale ? 100 : m_height;
    o.width = m_width < kLeastScale ? 100 : m_width;
    o.letterGap = m_gap;
    o.lineSpacing = m_lineSpacing;
    if (auto segments = alignment.lock(); segments && segments->SelectedSegment() >= 0)
        o.alignment = int32_t(segments->SelectedSegment());
    // The property is 64 bits wide and the record's member 32, so a value out of range is brought
    // to the nearest limit before the cast.
    o.connection = int32_t(std::clamp<int64_t>(m_connection, INT32_MIN, INT32_MAX));
    o.colourSort = m_colorSort;
    o.reverseLetters = m_reverse;
    // The tick is stored only if the record came with a step setting; otherwise its old stepped
    // value is carried through.
    if (loaded.hasStepSetting)
        o.stepped = m_step;
    o.rotation = int32_t(m_rotation);
    // Stored before the sheet ends, so code that acts on result 1 already finds the new values in
    // options().
    setOptions(o);
    // The bindings and the notice observer go with the sheet.
    StopObserving();
    AppKit::EndSheetOf(GetWindow(), 1);
}

void LetterPropertiesController::LetterPropertiesCancel(const Sender&)
{
    StopObserving();
    // With no window loaded, null is passed and GetWindow is not called. The record needs no
    // restoring, since edits reach it only through OK.
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, 0);
}

// Runs when the installed fonts change while the sheet is observing. The chosen font is kept if it
// is still installed; otherwise the button falls back to the default. The sender is not used, and
// the observer passes null for it.
void LetterPropertiesController::handleEmbroideryFontsChanged(const Sender&)
{
    auto font = ctrlFontBtn.lock();
    if (font && !FontInstalled(font->FontUUID()))
        font->SetFontUUID(kDefaultLetteringFontUUID);
}

} // namespace QorSoftware::Studio
