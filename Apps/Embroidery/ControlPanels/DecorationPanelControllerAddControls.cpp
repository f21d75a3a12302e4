// The Embellish tab's four add states, their buttons and the window-update hook.
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

// Keeps one add state chosen and works out from it which adding controls are available. A flag's
// place in this list is its state value, which toggleAddState relies on when it turns one flag on
// and the others off. Button clicks go through PostAddState, which queues the state change and
// then backs out of stacked embellishment tools. Window updates arrive through the observer set in
// hookupWindowsUpdates and run a list of callbacks, one of which works the availability out again.
std::array<std::pair<const char*, bool*>, kAddStateCount> DecorationPanelController::AddStateFlags()
{
    return {{{"isAddRibbon", &isAddRibbon},
             {"isAddYarn", &isAddYarn},
             {"isAddPearls", &isAddPearls},
             {"isAddDecorations", &isAddDecorations}}};
}

void DecorationPanelController::toggleAddState(int64_t value)
{
    setNumber("isAddValue", isAddValue, int(value));
    int i = 0;
    for (auto [key, flag] : AddStateFlags()) {
        // The counter runs in step with the list, so value 2 turns on isAddPearls alone. A value
        // outside 0 to 3 matches no flag and clears all four.
        const bool on = i++ == value;
        // Only the flags that change announce it.
        if (*flag != on)
            setFlag(key, *flag, on);
    }
    if (auto label = addStateLabel.lock())
        label->SetStringValue(AddStateName(int(value)));
    enableDisableAddControls();
}

void DecorationPanelController::selectInitialAddState() { toggleAddState(0); }

void DecorationPanelController::enableDisableAddControls()
{
    // Individual placing follows the decorations state alone; the four flags below follow any
    // chosen state, so with none chosen all five are off.
    setFlag("canPlaceIndividual", canPlaceIndividual, isAddDecorations);
    const bool any = isAddRibbon || isAddDecorations || isAddPearls || isAddYarn;
    setFlag("canDrawLines", canDrawLines, any);
    setFlag("canPlaceShape", canPlaceShape, any);
    setFlag("canMakePointLine", canMakePointLine, any);
    setFlag("canInsertGallery", canInsertGallery, any);
}

// After the button's own event handling.
void DecorationPanelController::PostAddState(int value)
{
    // The queued block holds the panel weakly, so a pending click does not keep the panel alive;
    // if it is gone by then, nothing runs.
    std::weak_ptr<DecorationPanelController> weak = std::static_pointer_cast<DecorationPanelController>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, value] {
        if (auto self = weak.lock()) {
            self->toggleAddState(value);
            self->finishDecorationAddTools();
        }
    });
}

void DecorationPanelController::clickAddRibbon(const std::shared_ptr<Foundation::Object>&) { PostAddState(0); }
void DecorationPanelController::clickAddYarn(const std::shared_ptr<Foundation::Object>&) { PostAddState(1); }
void DecorationPanelController::clickAddPearls(const std::shared_ptr<Foundation::Object>&) { PostAddState(2); }
void DecorationPanelController::clickAddDecorations(const std::shared_ptr<Foundation::Object>&) { PostAddState(3); }

void DecorationPanelController::finishDecorationAddTools()
{
    auto view = getEmbroideryView();
    if (!view)
        return;
    // A reset can bring back an earlier tool that is itself an embellishment tool, so the check
    // repeats. It ends at a selection tool, another tool id or no tool, and the pass limit ends it
    // if the tool never changes.
    for (int pass = 0; pass < kFinishAddToolPasses; ++pass) {
        auto tool = view->GetCurrentTool();
        if (!tool || dynamic_cast<EmbroideryEditing::IEmbellishmentSelectionToolBase*>(tool.get()))
            return;
        if (view->GetCurrentToolID() != View::kEmbellishmentToolId)
            return;
        view->ResetToolToPreviousOrSelection(false);
        if (auto doc = document())
            if (auto wc = doc->mainWindowController())
                wc->updateView();
    }
}

void DecorationPanelController::updateButtonLayouts()
{
    if (!ribbonButtonX)
        return;
    const std::shared_ptr<AddButtonPosition> positions[kAddStateCount] = {ribbonButtonX, yarnButtonX, pearlsButtonX,
                                                                          decorationsButtonX};
    // Slots 0 to 3 give the offsets 0, 43, 86 and 129.
    for (int slot = 0; slot < kAddStateCount; ++slot)
        if (positions[slot])
            positions[slot]->setConstant(double(slot * kAddButtonSpacing));
}

void DecorationPanelController::hookupWindowsUpdates()
{
    std::weak_ptr<DecorationPanelController> weak = std::static_pointer_cast<DecorationPanelController>(shared_from_this());
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    m_windowUpdates = Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kWindowDidUpdateNotification, window, [weak](const Foundation::Notification& n) {
            if (auto self = weak.lock())
                self->windowDidUpdate(n);
        });
    // Each call appends one more callback, so hooking up twice would repeat the work on each
    // window update.
    m_windowDidUpdateFns.emplace_back([weak] {
        if (auto self = weak.lock())
            self->windowDidUpdate_AddControls();
    });
}

void DecorationPanelController::windowDidUpdate(const Foundation::Notification& notification)
{
    // The window is looked up afresh, so updates from another window, or while the view has none,
    // are dropped.
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!notification.object || !window || notification.object != window)
        return;
    // A callback may add another while the list runs.
    const auto fns = m_windowDidUpdateFns;
    for (const auto& fn : fns)
        fn();
}

} // namespace QorSoftware::Studio
