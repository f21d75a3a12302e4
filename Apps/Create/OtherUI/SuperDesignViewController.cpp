#include "Apps/Create/OtherUI/SuperDesignViewController.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/OtherUI/SettingsPanelBase.h"
#include "Apps/Create/SharedData.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"

#include <mutex>

using namespace QorPlatform;

namespace {

constexpr const char* kGenericFloatingPanelLayout = "GenericFloatingPanel";

// The layout's owner only takes the panel.
class FloatingPanelOwner : public Foundation::Object {
    QOR_OBJECT(FloatingPanelOwner, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<FloatingPanelOwner>& c) { c.Outlet("panel", &FloatingPanelOwner::panel); }
    std::shared_ptr<AppKit::Panel> panel;
};

} // namespace

std::shared_ptr<AppKit::Panel> LoadGenericFloatingPanel()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(kGenericFloatingPanelLayout, [](AppKit::LayoutContext& ctx) {
            auto panel = ctx.Make<AppKit::Panel>(Foundation::MakeRect(0, 0, 300, 520),
                                                 AppKit::kTitledWindowMask | AppKit::kClosableWindowMask |
                                                     AppKit::kResizableWindowMask);
            ctx.Connect("panel", panel);
        });
    });
    auto owner = Foundation::Make<FloatingPanelOwner>();
    AppKit::LoadLayout(kGenericFloatingPanelLayout, owner);
    return owner->panel;
}

SuperDesignViewController::SuperDesignViewController() = default;

SuperDesignViewController::~SuperDesignViewController() = default;

void SuperDesignViewController::ViewDidLoad()
{
    QorSuperDesignViewController::ViewDidLoad();
    // The unit is watched from here on: the controller is shared by now.
    if (!m_metric.IsActive()) {
        std::weak_ptr<SuperDesignViewController> weak = std::static_pointer_cast<SuperDesignViewController>(shared_from_this());
        m_metric = Foundation::Observe(QorSoftware::Create::SharedData::configureSettings(), "isMetric", 0,
                                       [weak](const Foundation::ObservedChange&) {
                                           if (auto self = weak.lock())
                                               self->bumpIsMetric();
                                       });
    }
    bumpIsMetric();
    setApplyButtonEnabled(true);
}

void SuperDesignViewController::bumpIsMetric()
{
    const bool metric = QorSoftware::Create::SharedData::configureSettings()->IsMetricAsBool();
    if (metric != isMetric())
        setIsMetric(metric);
}

void SuperDesignViewController::applyChangesWithSuperDesign(const ItemPtr& item)
{
    const auto controller = AppKit::DocumentController::Shared();
    const auto document = controller ? controller->CurrentDocument() : nullptr;
    const auto selector = Foundation::Sel(kInsertSuperDesignSelector);
    if (!document || !item || !document->RespondsTo(selector))
        return;
    document->Perform(selector, Foundation::Value(Foundation::ValueArray{
                                    Foundation::Value(std::shared_ptr<Foundation::Object>(item)),
                                    Foundation::Value(float(lettersSize())),
                                    Foundation::Value(int64_t(selectedStyleIndex()))}));
}

void SuperDesignViewController::help(const ObjectPtr&) { DezudizovSettingsPanel::ShowHelpWithIdentifier(kHelpIdentifier); }
