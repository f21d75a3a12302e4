#include "Apps/Create/OtherUI/EditContinuousColumnSettings.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace ColumnSheetLayout {

using AppKit::LayoutContext;
using Foundation::MakeRect;

constexpr double kWidth = 420, kHeight = 330;
constexpr double kPlaceholderY = 56, kPlaceholderHeight = 200;

struct ColumnType {
    int32_t type;
    const char* title;
    const char* help;
};
constexpr ColumnType kColumnTypes[] = {
    {29, "Satin Column", "EditSatinColumn"},
    {31, "Tapered Motifs", "EditTaperedMotifs"},
    {32, "Richelieu Bars", "EditRichelieuBar"},
    {35, "Feathered Satin", "EditFeatheredSatin"},
};

// Window, placeholder and the bottom buttons; the pop-up when the sheet switches types.
std::shared_ptr<AppKit::Window> BuildSheet(LayoutContext& ctx, const char* title, bool typePopUp, bool convert,
                                           bool helpOutlet)
{
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, kWidth, kHeight), AppKit::kTitledWindowMask);
    window->SetTitle(ProgramLocalizedString(title));
    auto& content = *window->ContentView();
    auto owner = ctx.Owner();
    if (typePopUp) {
        auto popup = ctx.Make<AppKit::PopUpButton>(MakeRect(16, kHeight - 42, 220, 26));
        for (const auto& t : kColumnTypes)
            popup->AddItemWithTitle(ProgramLocalizedString(t.title))->SetTag(t.type);
        popup->SetIdentifier("columnType");
        popup->SetAutoresizingMask(AppKit::kViewMinYMargin);
        content.AddSubview(popup);
        ctx.Bind(popup, "selectedTag", owner, "selectedType");
        AppKit::BindingOptions negate;
        negate.transformerName = Foundation::kNegateBooleanTransformerName;
        ctx.Bind(popup, "enabled", owner, "disableTypeChanger", negate);
        ctx.SetAction(popup, "typeChanged:", owner);
        ctx.Connect("dummyTypePopup", popup);
    }
    auto placeholder = ctx.Make<AppKit::View>(MakeRect(16, kPlaceholderY, kWidth - 32, kPlaceholderHeight));
    placeholder->SetIdentifier("placeholderView");
    placeholder->SetAutoresizingMask(AppKit::kViewMinYMargin);
    content.AddSubview(placeholder);
    ctx.Connect("placeholderView", placeholder);
    auto help = DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(16, 12, 28, 28), "?", "clickHelp:");
    help->SetIdentifier("help");
    if (helpOutlet)
        ctx.Connect("helpButton", help);
    if (convert)
        DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(52, 12, 150, 28), "Convert to Satin Area",
                                            "clickConvertToSatinArea:");
    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 200, 12, 90, 28), "Cancel", "clickCancel:");
    DezudizovSettingsPanel::SheetButton(ctx, content, MakeRect(kWidth - 104, 12, 90, 28), "OK", "clickOK:");
    ctx.Connect("window", window);
    return window;
}

} // namespace ColumnSheetLayout

void RegisterColumnSettingsLayouts()
{
    using namespace ColumnSheetLayout;
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(EditContinuousColumnSettings::kLayoutName,
                               [](LayoutContext& ctx) { BuildSheet(ctx, "Column Options", true, false, false); });
        AppKit::RegisterLayout(EditContinuousColumnProperties::kLayoutName,
                               [](LayoutContext& ctx) { BuildSheet(ctx, "Column Properties", true, true, false); });
        AppKit::RegisterLayout(EditAlignmentSettings::kLayoutName,
                               [](LayoutContext& ctx) { BuildSheet(ctx, "Stitch Options", false, false, true); });
    });
}

void EditContinuousColumnSettings::Describe(Foundation::ClassBuilder<EditContinuousColumnSettings>& c)
{
    c.Property("selectedType", &EditContinuousColumnSettings::selectedType, &EditContinuousColumnSettings::setSelectedType)
        .Property("disableTypeChanger", &EditContinuousColumnSettings::disableTypeChanger,
                  &EditContinuousColumnSettings::setDisableTypeChanger)
        .Outlet("placeholderView", &EditContinuousColumnSettings::placeholderView)
        .Outlet("dummyTypePopup", &EditContinuousColumnSettings::dummyTypePopup)
        .Action("typeChanged:", [](EditContinuousColumnSettings& p, const ObjectPtr& s) { p.typeChanged(s); })
        .Action("clickOK:", &EditContinuousColumnSettings::clickOK)
        .Action("clickCancel:", &EditContinuousColumnSettings::clickCancel)
        .Action("clickHelp:", &EditContinuousColumnSettings::clickHelp);
}

EditContinuousColumnSettings::EditContinuousColumnSettings(std::string nibName) : SettingsPanelBase(std::move(nibName))
{
    RegisterColumnSettingsLayouts();
    setShowConvertToSatinArea(false);
}

void EditContinuousColumnSettings::AwakeFromLayout() { typeChanged(nullptr); }

void EditContinuousColumnSettings::typeChanged(const ObjectPtr&)
{
    if (!CommitEditing()) {
        setSelectedType(m_lastType);
        return;
    }
    m_lastType = m_selectedType;
    const auto view = viewForObjectName(m_selectedType);
    if (!view)
        return; // the old view stays
    if (m_currentView)
        m_currentView->RemoveFromSuperview();
    m_currentView = view;
    const auto placeholder = placeholderView.lock();
    DezudizovSettingsPanel::ResizeWindowForView(GetWindow(), placeholder, view);
    // The placeholder takes the view's place, so the next view's refit is measured
    // against this one and switching back and forth does not keep growing the window.
    if (placeholder)
        placeholder->SetFrame(view->Frame());
    view->SetAutoresizingMask(AppKit::kViewMinYMargin);
}

void EditContinuousColumnSettings::clickOK(const ObjectPtr&)
{
    if (!CommitEditing())
        return;
    setObjectsFromViews();
    EndSheetWith(1);
}

void EditContinuousColumnSettings::clickCancel(const ObjectPtr&) { EndSheetWith(0); }

const char* EditContinuousColumnSettings::HelpIdentifierForType(int32_t type)
{
    for (const auto& t : ColumnSheetLayout::kColumnTypes)
        if (t.type == type)
            return t.help;
    return nullptr;
}

void EditContinuousColumnSettings::clickHelp(const ObjectPtr&)
{
    DezudizovSettingsPanel::ShowHelpWithIdentifier(HelpIdentifierForType(m_selectedType));
}

void EditContinuousColumnProperties::Describe(Foundation::ClassBuilder<EditContinuousColumnProperties>& c)
{
    c.Property("userHasChangedType", &EditContinuousColumnProperties::userHasChangedType)
        .Action("clickConvertToSatinArea:", &EditContinuousColumnProperties::clickConvertToSatinArea);
}

void EditContinuousColumnProperties::typeChanged(const ObjectPtr& sender)
{
    const int32_t before = lastAcceptedType();
    EditContinuousColumnSettings::typeChanged(sender);
    if (selectedType() != before)
        ++m_changes;
}

void EditContinuousColumnProperties::clickConvertToSatinArea(const ObjectPtr&)
{
    if (!CommitEditing())
        return;
    EndSheetWith(kConvertToSatinAreaCode);
}

void EditAlignmentSettings::Describe(Foundation::ClassBuilder<EditAlignmentSettings>& c)
{
    c.Outlet("helpButton", &EditAlignmentSettings::helpButton);
}

void EditSingleStitchSettings::WindowDidLoad()
{
    if (auto help = helpButton.lock())
        help->SetIdentifier(kHelpIdentifier);
}
