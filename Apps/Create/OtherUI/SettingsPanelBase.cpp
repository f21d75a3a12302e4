/*
 * Keeps one property view per object type for a settings sheet and moves values between those
 * views and the settings objects. The settings map is filled first; asking for a type then builds
 * a view from its object and files it in a record with its view data. On OK a sheet commits the
 * open field, calls setObjectsFromViews to write the view data back, and ends. Views must be told
 * they are done with before their data is freed, an order that both Replace and the destructor
 * keep. Free helpers fit the window to a view, make sheet buttons and open help.
 */
#include "Apps/Create/OtherUI/SettingsPanelBase.h"

#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/Doc/CanSettings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

using namespace QorPlatform;
using DezudizovSettingsPanel::ObjType2ShMyObj;

namespace DezudizovSettingsPanel {

void Views::Replace(CanObjViewsData* newData, std::shared_ptr<AppKit::ViewController> controller)
{
    // The earlier view is done with: its field bindings, which hold it, go with it.
    if (viewController && viewController != controller)
        SetViewIsDoneWith(viewController);
    // The same pointer handed in again must survive, or the record would keep freed data. Stay
    // below the call above, so that the data outlasts the old view's bindings.
    if (data != newData)
        FreeCanObjViewsData(data);
    data = newData;
    viewController = std::move(controller);
}

void ResizeWindowForView(const std::shared_ptr<AppKit::Window>& window, const std::shared_ptr<AppKit::View>& placeholder,
                         const std::shared_ptr<AppKit::View>& view)
{
    if (!window)
        return;
    const Foundation::Rect none{};
    const Foundation::Rect viewFrame = view ? view->Frame() : none;
    const Foundation::Rect placeFrame = placeholder ? placeholder->Frame() : none;
    // Differences may be negative, and then the window shrinks. A 340 by 260 view over a 300 by
    // 200 placeholder adds 40 and 60; with no view the placeholder's whole size is taken off.
    const float dx = float(viewFrame.size.width - placeFrame.size.width);
    const float dy = float(viewFrame.size.height - placeFrame.size.height);
    Foundation::Rect frame = window->Frame();
    frame.size.width += dx;
    frame.size.height += dy;
    window->SetFrame(frame);
    if (!view)
        return;
    const auto content = window->ContentView();
    // The placeholder stays where it is, and a view shown earlier is not taken out here; that is
    // up to the caller.
    content->AddSubview(view);
    // Where the placeholder is after the refit, in the content view's terms (it may sit in a box).
    Foundation::Rect place = placeholder ? placeholder->Frame() : none;
    if (placeholder && placeholder->Superview())
        place = placeholder->Superview()->ConvertRectToView(place, content.get());
    const float left = float(place.origin.x);
    const float top = float(place.origin.y + place.size.height);
    // y counts upwards, so lining up the top edges means taking the view's height off the top: a
    // top at 310 and a height of 260 give y 50.
    view->SetFrameOrigin({left, double(float(top - viewFrame.size.height))});
}

std::shared_ptr<AppKit::Button> SheetButton(AppKit::LayoutContext& ctx, AppKit::View& in, Foundation::Rect frame,
                                            const char* title, const char* action)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    // The title is a lookup key that gets localized here, so callers pass it untranslated.
    button->SetTitle(QorSoftware::Localization::ProgramLocalizedString(title));
    in.AddSubview(button);
    ctx.SetAction(button, action, ctx.Owner());
    return button;
}

void ShowHelpWithIdentifier(const char* identifier)
{
    if (!identifier)
        return;
    auto app = AppKit::Application::Shared();
    // With no application, or a delegate of another class, the cast gives null and the request is
    // dropped.
    if (auto delegate = std::dynamic_pointer_cast<QorSoftware::Create::AppDelegate>(app ? app->Delegate() : nullptr))
        delegate->actnShowHelpWithIdentifier(identifier);
}

} // namespace DezudizovSettingsPanel

void SettingsPanelBase::Describe(Foundation::ClassBuilder<SettingsPanelBase>& c)
{
    c.Property("isMetric", &SettingsPanelBase::isMetric, &SettingsPanelBase::setIsMetric)
        .Property("realsize", &SettingsPanelBase::realsize, &SettingsPanelBase::setRealsize);
}

SettingsPanelBase::SettingsPanelBase(std::string nibName)
    : WindowController(std::move(nibName)), m_maps(std::make_unique<Maps>())
{
}

SettingsPanelBase::~SettingsPanelBase()
{
    // Views are retired while their records still exist; the reset then destroys the records,
    // which free the view data.
    cleanupViews();
    m_maps.reset();
}

std::shared_ptr<AppKit::ViewController> SettingsPanelBase::viewControllerForObjectName(int32_t type)
{
    const auto object = m_maps->settings.access(type);
    if (!object)
        return nullptr;
    auto& record = m_maps->views[type];
    if (!record)
        record = std::make_unique<DezudizovSettingsPanel::Views>();
    // The test below asks whether the option was ever set, not whether it is true. An unset option
    // is stored as false, so after the first view is made the getter no longer returns an empty
    // value.
    CanObjViewsFlags flags;
    if (!m_showConvertToSatinArea)
        m_showConvertToSatinArea = false;
    else if (*m_showConvertToSatinArea)
        flags += ECanObjViewsFlags::ShowConvertToSatinArea;
    // The pane lives as long as its views; the delegate is the pane itself.
    std::shared_ptr<CanObjViewsDelegate> delegate(std::static_pointer_cast<SettingsPanelBase>(shared_from_this()),
                                                  static_cast<CanObjViewsDelegate*>(this));
    CanObjViewsData* data = nullptr;
    auto controller = MakeFromCanObject(object.get(), m_isMetric, m_realsize, delegate, flags, &data);
    // The new view already exists when the old one is retired. If none could be made, the record
    // still lets go of the old one and holds null.
    record->Replace(data, controller);
    record->type = type;
    return controller;
}

// Builds a new view on each call and retires the type's earlier one, so edits not yet written back
// are lost with it. Use viewRecord just to look.
std::shared_ptr<AppKit::View> SettingsPanelBase::viewForObjectName(int32_t type)
{
    const auto controller = viewControllerForObjectName(type);
    return controller ? controller->GetView() : nullptr;
}

// The object is looked up at this moment, so a view writes into whatever object the map holds now,
// even if it was replaced after the view was made. Using find keeps missing types from gaining
// empty entries.
void SettingsPanelBase::setObjectsFromViews()
{
    for (auto& [type, record] : m_maps->views)
        if (record && record->viewController)
            if (const auto object = m_maps->settings.find(record->type))
                ChangeCanObject(object.get(), record->data, 0);
}

// Records keep their controllers and data afterwards, so a later call, such as the destructor's,
// goes through the same views again.
void SettingsPanelBase::cleanupViews()
{
    if (!m_maps)
        return;
    for (auto& [type, record] : m_maps->views)
        if (record && record->viewController) {
            SetViewIsDoneWith(record->viewController);
            // A view that was never loaded has no superview to leave, so it is not asked for.
            if (record->viewController->IsViewLoaded())
                record->viewController->GetView()->RemoveFromSuperview();
        }
}

const DezudizovSettingsPanel::Views* SettingsPanelBase::viewRecord(int32_t type) const
{
    const auto it = m_maps->views.find(type);
    return it == m_maps->views.end() ? nullptr : it->second.get();
}

void SettingsPanelBase::storeSettingsFromPanel(SettingsPanelBase*, ObjType2ShMyObj& map, const int32_t* types,
                                               std::size_t typesCount,
                                               const std::shared_ptr<QorSoftware::Create::ICanSettings>& canSettings)
{
    if (!canSettings || !types)
        return;
    for (std::size_t i = 0; i < typesCount; ++i) {
        // Cloning keeps edits made in the sheet away from the defaults. The map is touched only
        // after the null test, so a type without a default gains no empty entry.
        const auto defaults = canSettings->GetObject(ShapeListObjects::ObjectTypes(uint32_t(types[i])));
        if (defaults)
            map.access(types[i]) = std::shared_ptr<ShapeListObjects::MyObject>(defaults->Clone());
    }
}

bool SettingsPanelBase::CommitEditing()
{
    // The window itself takes first responder: a field being edited commits or refuses.
    auto window = GetWindow();
    // Unlike the block sheet's helper, a missing window counts as failure here.
    return window && window->MakeFirstResponder(window);
}

void SettingsPanelBase::EndSheetWith(long code)
{
    if (auto window = GetWindow())
        AppKit::EndSheetOrOrderOut(window, code);
}
