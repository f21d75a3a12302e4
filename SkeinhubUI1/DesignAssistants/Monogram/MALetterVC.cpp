/*
 * Runs the two letter pages of the monogram assistant on a shared base, where m_full picks the
 * full- or small-letter side of the model. LoadView registers the layouts, whose controls reach
 * the page through outlets matched by name. activatePage brings the model's values into the
 * controls, and the action handlers carry the user's choices back. A font change from the button
 * or from the system goes through takeButtonFont and then reloadFontProperties, because the colour
 * table and stitch menu have to follow the font the model holds. Measurement bindings are made in
 * initializePage and released in uninitializePage.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MALetterVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"
#include "SkeinhubUI1/Viewers/ColorTableView.h"
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr uint64_t kUserFontLocation = 2;
// Limits for the measurement fields of the full-letter page. The spacing limit is used with both
// signs, so spacings run from -51 to 51.
constexpr float kMinLetterHeight = 3, kMaxLetterHeight = 200, kMaxSpacing = 51;

// Builds both pages from one description. The names given to Connect must equal the outlet names
// in MALetterVC::Describe, and the action names those registered there.
void BuildLetterPage(AppKit::LayoutContext& ctx, bool full)
{
    auto owner = ctx.Owner();
    AppKit::View& root = MAPageBaseVC::BuildPageFrame(ctx);
    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Font:"), Foundation::MakeRect(16, 444, 60, 20)));
    auto font = ctx.Make<QorFontButton>(Foundation::MakeRect(80, 430, 250, 40));
    font->SetIdentifier("ctrlFontViewerBtn");
    root.AddSubview(font);
    ctx.Connect("ctrlFontViewerBtn", font);
    ctx.SetAction(font, "onFontViewerPressed:", owner);

    const struct {
        const char* title;
        const char* field;
        const char* stepper;
        double y;
    } rows[] = {{"Height:", "ctrlLetterHeightTF", "ctrlLetterHeightST", 398},
                {"Spacing 1:", "ctrlLetterSpacing1TF", "ctrlLetterSpacing1ST", 366},
                {"Spacing 2:", "ctrlLetterSpacing2TF", "ctrlLetterSpacing2ST", 334}};
    for (const auto& r : rows) {
        // The row is recognised by its y position, so moving the height row means changing this
        // number as well. The small-letter page keeps that row alone.
        if (!full && r.y != 398)
            continue;
        root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(r.title), Foundation::MakeRect(16, r.y + 2, 70, 20)));
        auto field = ctx.Make<AppKit::TextField>(Foundation::MakeRect(90, r.y, 80, 24));
        field->SetIdentifier(r.field);
        root.AddSubview(field);
        ctx.Connect(r.field, field);
        if (!full) {
            // The small letters' height is the engine's: shown, not edited.
            field->SetEditable(false);
            // These two properties are declared only by MASmallLetterVC, which is why the bindings
            // belong to the branch for the small letters.
            ctx.Bind(field, "value", owner, "smallLetterHeightStr");
            ctx.Bind(field, "toolTip", owner, "smallLetterHeightTooltip");
            continue;
        }
        // Reached only for the full letters; on the small-letter page the stepper outlets and both
        // spacing fields stay unconnected.
        auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(172, r.y, 20, 24));
        stepper->SetIdentifier(r.stepper);
        root.AddSubview(stepper);
        ctx.Connect(r.stepper, stepper);
    }
    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Width (%):"), Foundation::MakeRect(200, 400, 70, 20)));
    auto width = ctx.Make<AppKit::TextField>(Foundation::MakeRect(270, 398, 60, 24));
    width->SetIdentifier("widthTF");
    root.AddSubview(width);
    // Bound straight to the model by key path on both pages, so the width needs no outlet and no
    // action handler.
    ctx.Bind(width, "value", owner, full ? "self.model.fullLetterWidthPercent" : "self.model.smallLetterWidthPercent");

    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 110, MAPageBaseVC::kControlsWidth - 16, 210));
    auto table = ctx.Make<QorColorTableView>(Foundation::MakeRect(0, 0, MAPageBaseVC::kControlsWidth - 16, 210));
    table->SetIdentifier("ctrlColorTable");
    ctx.SetAction(table, "onTableColorChanged:", owner);
    scroll->SetDocumentView(table);
    root.AddSubview(scroll);
    ctx.Connect("ctrlColorTable", table);

    auto properties = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(16, 72, MAPageBaseVC::kControlsWidth - 16, 26));
    properties->SetIdentifier("ctrlFontStitchProperties");
    root.AddSubview(properties);
    ctx.Connect("ctrlFontStitchProperties", properties);
    ctx.SetAction(properties, "onStitchTypeChanged:", owner);
}

void RegisterLetterLayouts()
{
    static std::once_flag once;
    // LoadView comes here for every page it loads, but the layouts are registered once per
    // process.
    std::call_once(once, [] {
        AppKit::RegisterLayout("MAFullLetterVC", [](AppKit::LayoutContext& ctx) { BuildLetterPage(ctx, true); });
        AppKit::RegisterLayout("MASmallLetterVC", [](AppKit::LayoutContext& ctx) { BuildLetterPage(ctx, false); });
    });
}

} // namespace

// Both pages share this list, although the small-letter layout connects only some of the outlets.
// Code that uses an outlet must therefore expect its weak pointer to be empty.
void MALetterVC::Describe(Foundation::ClassBuilder<MALetterVC>& c)
{
    c.Outlet("ctrlFontViewerBtn", &MALetterVC::m_ctrlFontViewerBtn)
        .Outlet("ctrlColorTable", &MALetterVC::m_ctrlColorTable)
        .Outlet("ctrlFontStitchProperties", &MALetterVC::m_ctrlFontStitchProperties)
        .Outlet("ctrlLetterHeightTF", &MALetterVC::m_ctrlLetterHeightTF)
        .Outlet("ctrlLetterHeightST", &MALetterVC::m_ctrlLetterHeightST)
        .Outlet("ctrlLetterSpacing1TF", &MALetterVC::m_ctrlLetterSpacing1TF)
        .Outlet("ctrlLetterSpacing1ST", &MALetterVC::m_ctrlLetterSpacing1ST)
        .Outlet("ctrlLetterSpacing2TF", &MALetterVC::m_ctrlLetterSpacing2TF)
        .Outlet("ctrlLetterSpacing2ST", &MALetterVC::m_ctrlLetterSpacing2ST)
        .Action("onFontViewerPressed:", &MALetterVC::onFontViewerPressed)
        .Action("onTableColorChanged:", &MALetterVC::onTableColorChanged)
        .Action("onStitchTypeChanged:", &MALetterVC::onStitchTypeChanged);
}

// The unbinder is made once and kept for the life of the page, so that it can be filled and
// emptied again on each pass through the assistant.
MALetterVC::MALetterVC(std::shared_ptr<MAModel> model, bool full)
    : MAPageBaseVC(std::move(model)), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()), m_full(full)
{
}

MALetterVC::~MALetterVC()
{
    // Zero means that AwakeFromLayout never registered an observer, as with a page that was
    // created but not loaded.
    if (m_fontsObserver != 0)
        Foundation::RemoveDistributedNotificationObserver(m_fontsObserver);
}

const char* MALetterVC::defaultFont() const { return m_full ? MAModel::kDefaultFullFont : MAModel::kDefaultSmallFont; }

void MALetterVC::LoadView()
{
    // Comes before the base's loading, which needs the layouts to be registered already.
    RegisterLetterLayouts();
    QorAssistantPage::LoadView();
}

void MALetterVC::AwakeFromLayout()
{
    // The unit is read from the settings each time the viewer is about to open, so a change of
    // unit made in the meantime is picked up.
    if (auto button = ctrlFontViewerBtn())
        button->SetViewerWillShow([](QorFontButton& b) {
            auto settings = Foundation::Make<QORConfigureSettingsBase>();
            b.SetIsMetric(settings->IsMetricAsBool());
        });
    // Observed while the page lives, so that it follows the fonts also while hidden.
    std::weak_ptr<MALetterVC> weak = std::static_pointer_cast<MALetterVC>(shared_from_this());
    // The callback holds the page weakly. A strong pointer would keep the page alive through its
    // own registration, and the destructor that ends the registration would not run.
    m_fontsObserver = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(),
                                                                     [weak](const std::string&) {
                                                                         if (auto page = weak.lock())
                                                                             page->handleEmbroideryFontsChanged();
                                                                     });
}

void MALetterVC::uninitializePage()
{
    QorAssistantPage::uninitializePage();
    // Releases the measurement bindings that MAFullLetterVC::initializePage recorded; for the
    // small letters none were recorded there.
    m_unbinder->UnbindAll();
}

void MALetterVC::activatePage()
{
    MAPageBaseVC::activatePage();
    if (!model())
        return;
    // Set on each activation, because the model may have changed while another page was showing.
    if (auto button = ctrlFontViewerBtn())
        button->SetFontUUID(m_full ? model()->fullFontUUID() : model()->smallFontUUID());
    if (auto table = ctrlColorTable())
        table->setIsMetric(model()->isMetric());
    reloadFontProperties();
}

// Must run after each change of the model's font, since the colours, the menu and its enabled
// state all belong to that font.
void MALetterVC::reloadFontProperties()
{
    if (!model())
        return;
    // The table is given the address of the model's own colour list, so the list has to stay valid
    // while the table shows it.
    if (auto table = ctrlColorTable())
        table->setColors(m_full ? &model()->fullFontColors() : &model()->smallFontColors());
    auto popup = ctrlFontStitchProperties();
    if (!popup)
        return;
    popup->RemoveAllItems();
    // The tag -1 marks the title entry, which onStitchTypeChanged turns away; the tags of real
    // entries are property indices from 0 up.
    popup->AddItemWithTitle(ProgramLocalizedString("Stitch Type"))->SetTag(-1);
    popup->SetMenu(m_full ? model()->fullFontPropertyMenu() : model()->smallFontPropertyMenu());
    popup->SetEnabled((m_full ? model()->fullFontPropertiesCount() : model()->smallFontPropertiesCount()) != 0);
}

// The model must exist; both callers check it first. On false the button already shows the model's
// font again, so the caller has nothing to restore.
bool MALetterVC::takeButtonFont(QorFontButton& button)
{
    // A button without font information counts as not being a user font.
    const bool user = button.FontInfo() && button.FontInfo()->Location() == kUserFontLocation;
    if (m_full ? model()->setFullFont(button.FontUUID(), user) : model()->setSmallFont(button.FontUUID(), user))
        return true;
    button.SetFontUUID(m_full ? model()->fullFontUUID() : model()->smallFontUUID());
    return false;
}

void MALetterVC::tellFontNotOpened()
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    // The alert is a sheet and needs a window to hang on, so a page outside a window says nothing.
    if (!window)
        return;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString(kFontNotOpenedMessage));
    alert->AddButton(ProgramLocalizedString("OK"));
    alert->BeginSheetModal(window, nullptr);
}

void MALetterVC::onFontViewerPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto button = ctrlFontViewerBtn();
    if (!button || !model())
        return;
    const bool taken = takeButtonFont(*button);
    // Reloaded even when the font was refused, and before the alert, so that the page behind the
    // sheet already matches the font the model keeps.
    reloadFontProperties();
    if (!taken)
        tellFontNotOpened();
}

void MALetterVC::onTableColorChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    auto table = std::dynamic_pointer_cast<QorColorTableView>(sender);
    if (!table || !model())
        return;
    const int64_t index = table->lastModifiedColorIndex();
    const auto* colours = table->colors();
    // With three colours the indices 0 to 2 pass. The negative test comes first, before the value
    // is turned into an unsigned one.
    if (index < 0 || size_t(index) >= colours->size())
        return;
    m_full ? model()->setFullFontColor((*colours)[size_t(index)], index)
           : model()->setSmallFontColor((*colours)[size_t(index)], index);
}

void MALetterVC::onStitchTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    auto popup = ctrlFontStitchProperties();
    if (!popup || !model() || popup->SelectedTag() < 0)
        return;
    // The tag of the chosen entry is used directly as the index into the model's properties.
    const int64_t index = popup->SelectedTag();
    const auto object = m_full ? model()->fullFontPropertyAtIndex(index) : model()->smallFontPropertyAtIndex(index);
    if (!object)
        return;
    // The sheet's answer comes through a callback, so it captures the side and index by value and
    // the model weakly. It neither touches the page nor keeps the model alive, and a result that
    // arrives after the model is gone is dropped.
    std::weak_ptr<MAModel> weakModel = model();
    const bool full = m_full;
    showStitchPropertiesSheet(*object, CanObjViewsFlags(), [weakModel, full, index](std::shared_ptr<ShapeListObjects::MyObject> result) {
        if (auto m = weakModel.lock())
            full ? m->setFullFontProperty(result, index) : m->setSmallFontProperty(result, index);
    });
}

void MALetterVC::handleEmbroideryFontsChanged()
{
    auto button = ctrlFontViewerBtn();
    if (!button || !model())
        return;
    // A font that can still be opened needs no change. An empty UUID or a font that has
    // disappeared goes on to the default.
    if (!button->FontUUID().empty() && QorFontFromUUID(button->FontUUID()))
        return;
    // Nobody chose here: a default font that cannot be opened either is not told.
    button->SetFontUUID(defaultFont());
    // The result is not needed: if the default is refused too, the button falls back to the
    // model's font, and the reload follows in either case.
    takeButtonFont(*button);
    reloadFontProperties();
}

std::string MAFullLetterVC::title() const { return ProgramLocalizedString("Full Letter"); }

void MAFullLetterVC::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    MAPageBaseVC::initializePage(assistant);
    if (!model())
        return;
    // The same two codes are used as MmFormatterType in MASmallLetterVC::activatePage: 0 for
    // metric, 2 otherwise.
    const int32_t type = model()->isMetric() ? 0 : 2;
    const struct {
        std::weak_ptr<AppKit::TextField> field;
        std::weak_ptr<AppKit::Stepper> stepper;
        const char* keyPath;
        float minimum, maximum;
    } rows[] = {{m_ctrlLetterHeightTF, m_ctrlLetterHeightST, "self.model.fullLetterHeight", kMinLetterHeight, kMaxLetterHeight},
                {m_ctrlLetterSpacing1TF, m_ctrlLetterSpacing1ST, "self.model.fullLetterSpacing1", -kMaxSpacing, kMaxSpacing},
                {m_ctrlLetterSpacing2TF, m_ctrlLetterSpacing2ST, "self.model.fullLetterSpacing2", -kMaxSpacing, kMaxSpacing}};
    // A row whose field is not connected is skipped. m_unbinder is passed along so that
    // uninitializePage can undo the bindings.
    for (const auto& r : rows)
        if (auto field = r.field.lock())
            QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), field, r.stepper.lock(), r.keyPath,
                                                         r.minimum, r.maximum, m_unbinder, true);
}

// Chooses where Next leads. The alternative style with small letters returns true. The alternative
// style without small letters goes to the border page even when no border is used, and so does the
// normal style with a border. The normal style without a border returns true.
bool MAFullLetterVC::nextPagePressed()
{
    if (!model())
        return true;
    const bool alternative = model()->useAlternativeSmallStyle();
    if (alternative && model()->hasSmallLetters())
        return true;
    if (alternative || model()->useBorder()) {
        auto assistant = parentAssistant();
        // False is returned only when the jump to the border page succeeded. Without an assistant,
        // or when the jump is refused, the result is true as in the ordinary case.
        return !(assistant && assistant->activatePageByKey("MABorderVC"));
    }
    return true;
}

void MASmallLetterVC::Describe(Foundation::ClassBuilder<MASmallLetterVC>& c)
{
    // The names must match the bindings made in BuildLetterPage for the height field's value and
    // tooltip.
    c.Property("smallLetterHeightStr", &MASmallLetterVC::smallLetterHeightStr)
        .Property("smallLetterHeightTooltip", &MASmallLetterVC::smallLetterHeightTooltip);
}

std::string MASmallLetterVC::title() const { return ProgramLocalizedString("Small Letter"); }

void MASmallLetterVC::activatePage()
{
    // The shared part runs first and brings the font, colours and stitch menu up to date before
    // the height is read.
    MALetterVC::activatePage();
    if (!model())
        return;
    using QorSoftware::EmbroideryEditing::MmFormatterType;
    using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;
    const float height = float(model()->smallLetterHeight());
    const bool metric = model()->isMetric();
    // The field shows the height in the page's unit and the tooltip in the other one: metric uses
    // type 0 for the field and 2 for the tooltip, otherwise they are swapped. SetObserved is used
    // in place of a plain assignment because the layout binds to these properties.
    Foundation::SetObserved(*this, "smallLetterHeightStr", m_smallLetterHeightStr,
                            QorMeasurementGetValueString(height, MmFormatterType(metric ? 0 : 2), false));
    Foundation::SetObserved(*this, "smallLetterHeightTooltip", m_smallLetterHeightTooltip,
                            QorMeasurementGetValueString(height, MmFormatterType(metric ? 2 : 0), false));
}
