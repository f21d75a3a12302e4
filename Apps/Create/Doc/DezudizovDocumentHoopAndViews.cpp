// The document's own commands: the hoop (directly and through the hoop picker, with
// its effect on the background picture), the grid and the three draw modes, the
// document's menu validators and the window's action menu.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Brushwise/Draw/Node.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/MenuHelpers.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "VodApp/CanObj/HitTester.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
using AppKit::Menu;
using AppKit::MenuItem;
using Foundation::Sel;

// An equal hoop returns before anything is announced, so observers of "hoopId" hear of real
// changes. A null hoop passes the test: clearing the hoop is announced too, but stops before the
// defaults, the canvas size and the picture, which all need a hoop to work from.
void DezudizovDocument::setHoopIdEx(const std::shared_ptr<QORHoopIdentifier>& hoop, bool saveToDefaults)
{
    if (hoop && m_hoopId && hoop->isEqual(m_hoopId.get()))
        return;
    {
        // The braces end this object's life right after the assignment, so the change is complete
        // for observers before the canvas work below starts.
        Foundation::KeyValueChange change(*this, "hoopId");
        m_hoopId = hoop;
    }
    if (!hoop)
        return;
    if (saveToDefaults)
        SharedData::configureSettings()->setDefaultHoop(hoop.get());
    StitchDisplayCache::invalidateCache2(m_vodList);
    auto view = dezudizovView();
    if (view) {
        // The addition is made once to each dimension, not once per side: the canvas is the hoop's
        // width and height, each plus kDocumentAreaAddition.
        const auto size = hoop->hoopSize();
        view->setDocumentSize({size.width + kDocumentAreaAddition, size.height + kDocumentAreaAddition});
    }
    // Needs m_hoopId to be the new hoop already, and comes before the redraw so the picture is not
    // painted with its old fit. It runs without a view as well.
    setImageTransformToFillHoop();
    if (view)
        view->setNeedsDisplay(true);
}

void DezudizovDocument::setDrawMode(int32_t mode)
{
    // The mode is stored without a range check. The cached stitch drawings belong to the previous
    // mode, so they are dropped before the view is asked to draw again.
    m_drawMode = mode;
    StitchDisplayCache::invalidateCache2(m_vodList);
    if (auto view = dezudizovView()) {
        // The flat mode alone asks for its own interpolation of the background picture; the other
        // modes go back to 0.
        view->setImageInterpolationForDrawMode(mode == kDrawMode2D ? kFlatModeImageInterpolation : 0);
        view->setNeedsDisplay(true);
    }
}

void DezudizovDocument::clickViewGrid()
{
    // The stitch drawings do not depend on the grid, so the cache stays and a redraw is enough.
    m_gridOn = !m_gridOn;
    if (auto view = dezudizovView())
        view->setNeedsDisplay(true);
}

void DezudizovDocument::toggleToolbarEx(const std::shared_ptr<Foundation::Object>&)
{
    // Forwarded to the tool bar manager once the digitizer's tool bars exist.
}

// ---- hoop picker

void DezudizovDocument::clickHoop()
{
    auto window = WindowForSheet();
    // A picker held in m_hoopPicker means its sheet is still open, so a second click does nothing.
    // hoopPickerDidEnd empties the member and so allows the next one.
    if (!window || m_hoopPicker)
        return;
    m_hoopPicker = Foundation::Make<HoopPicker>();
    m_hoopPicker->setIsMetric(SharedData::configureSettings()->IsMetricAsBool());
    m_hoopPicker->setHoopDb(SharedData::hoopDatabase());
    m_hoopPicker->setHoopId(m_hoopId, true);
    // The sheet's callback must not keep the document alive; if the document has gone by the time
    // the sheet ends, the choice is dropped.
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    window->BeginSheet(m_hoopPicker->GetWindow(), [weak](long code) {
        if (auto d = weak.lock())
            d->hoopPickerDidEnd(code);
    });
}

namespace {
// Whether the drawing holds a path: its nodes in pre-order from the root, without
// recursion (a drawing nests as deep as its file says).
bool DrawingHoldsPathNode(const VodApp::CBwdManager& manager)
{
    const auto document = manager.GetDocument();
    if (!document)
        return false;
    // The vector serves as a stack of nodes still to visit. A null root is pushed like any other
    // node and skipped in the loop, which then ends with false.
    std::vector<const Brushwise::CNode*> pending{document->RootNode().Get()};
    while (!pending.empty()) {
        const Brushwise::CNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (node->IsPathNode())
            return true;
        const auto& children = node->Children();
        // Pushed in reverse so the first child is popped first: for children A, B, C the stack
        // receives C, B, A, and the whole of A's subtree is visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(it->get());
    }
    return false;
}
} // namespace

// The drawing is asked first because its walk can stop at the first path node, while the picture
// has to be converted to pixels. A drawing without paths falls through to the pixel test.
bool DezudizovDocument::KeepsPictureOnHoopChange() const
{
    if (const auto* manager = getBwdManager(); manager && DrawingHoldsPathNode(*manager))
        return true;
    if (!m_image || !m_image->image)
        return false;
    Graphics::CColourMap32bit pixels;
    // One pixel that is not fully transparent is enough to keep the picture. A failed conversion
    // counts as nothing to keep.
    return Graphics::NSImageToCM32LimitSize(*m_image->image, pixels, 0, int32_t(kKeepPictureTestPixels)) &&
           !pixels.IsFullyTransparent();
}

void DezudizovDocument::hoopPickerDidEnd(long returnCode)
{
    // Moved out first, so each return below leaves the member empty and clickHoop can open a
    // picker again. The local keeps the picker alive while its hoop is read.
    auto picker = std::move(m_hoopPicker);
    const auto hoop = picker ? picker->currentHoop() : nullptr;
    // Any code other than 1, or a picker without a hoop, leaves the document as it was and makes
    // no checkpoint.
    if (returnCode != 1 || !hoop)
        return;
    // Made before setHoopIdEx, so the checkpoint is taken while the document still has its
    // previous hoop.
    checkpointWithActionName(kSetHoopSizeActionName);
    setHoopIdEx(hoop, true);
    if (KeepsPictureOnHoopChange())
        return;
    // An empty drawing of the new size takes the place of the picture once the
    // background picture commands can set one from drawing bytes; until then none.
    clearImage();
}

// ---- validators

ODValidateState DezudizovDocument::validateMenuItem_Doc(DezudizovDocument& doc, const MenuItem& item)
{
    const auto action = item.Action();
    if (action == Sel("rotate45:")) {
        for (const auto& entry : doc.getVodList().items)
            if (entry.flags & VodApp::SelectedBit)
                return ODVSYes;
        return ODVSNo;
    }
    // One convertible object in a mixed selection enables the command, as OnConvertToX passes over
    // the objects its converter refuses.
    if (action == Sel("clickConvertToBezierLine:")) {
        for (const auto& entry : doc.getVodList().items)
            if ((entry.flags & VodApp::SelectedBit) && entry.object &&
                VodApp::VBC_IsObjectConvertibleToQorBezierCurves(*entry.object))
                return ODVSYes;
        return ODVSNo;
    }
    if (action == Sel("SendToSkeinhub:"))
        // Asks the running watcher only: validating menus starts no thread.
        return SendToMachine::DiviviredMachinesReportConnected() ? ODVSYes : ODVSNo;
    return ODVSNotHandled;
}

// Sets tick marks only. The answer stays ODVSNotHandled even for the items it knows, so whether
// they are enabled is decided elsewhere.
ODValidateState DezudizovDocument::validateUserInterfaceItem_DrawMode(DezudizovDocument& doc,
                                                                      const Foundation::Object& object)
{
    const auto* item = dynamic_cast<const MenuItem*>(&object);
    if (!item)
        return ODVSNotHandled;
    auto& mutableItem = const_cast<MenuItem&>(*item);
    const auto action = item->Action();
    if (action == Sel("clickViewGrid:")) {
        mutableItem.SetState(doc.gridOn() ? AppKit::kOnState : AppKit::kOffState);
        return ODVSNotHandled;
    }
    // Stays -1 for an action that is none of the three draw modes; the comparison below then
    // decides the tick with that value.
    int32_t mode = -1;
    if (action == Sel("clickViewMode_outline:"))
        mode = kDrawModeOutline;
    else if (action == Sel("clickViewMode_3d:"))
        mode = kDrawMode3D;
    else if (action == Sel("clickViewMode_2d:"))
        mode = kDrawMode2D;
    mutableItem.SetState(mode == doc.drawMode() ? AppKit::kOnState : AppKit::kOffState);
    return ODVSNotHandled;
}

// ---- action menu

std::shared_ptr<Menu> DezudizovDocument::handlePopupMenu() const
{
    auto view = dezudizovView();
    // An empty event stands in for a real click. Without a view there is no context menu, and the
    // action menu is built from the document's own items alone.
    const auto context = view ? view->MenuForEvent(AppKit::Event{}) : nullptr;
    return ActionMenuWithContextItems(m_actionMenu.get(), context.get());
}

std::shared_ptr<Menu> DezudizovDocument::ActionMenuWithContextItems(const Menu* actionMenu, const Menu* context)
{
    // Works on a copy: inserting into the document's own menu would add the context items again at
    // each opening.
    auto menu = actionMenu ? ObjC::CopyMenu(*actionMenu) : Foundation::Make<Menu>();
    std::size_t at = 0;
    for (std::size_t i = 0; i < menu->Items().size(); ++i)
        if (menu->Items()[i]->Tag() == kActionMenuCanvasItemsTag) {
            // The context items go right behind the tagged item. With the tag at index 2 they land
            // at 3, 4, 5 and so on, in their own order because the position advances with each
            // insertion. Without a tagged item they start at 0, the top of the menu.
            at = i + 1;
            break;
        }
    if (context)
        for (const auto& item : context->Items())
            menu->InsertItem(ObjC::CopyMenuItem(*item), at++);
    // The removals come after the merge because both menus can bring the same command, and an item
    // has to go whichever of the two it came from.
    ObjC::RemoveMenuItemsWithDuplicateActions(*menu, Sel("sendExpress:"));
    ObjC::RemoveMenuItemsWithSelector(*menu, Sel("SendToSkeinhub:"));
    ObjC::RemoveMenuItemsWithSubmenuItemTag(*menu, kSendToMachineSubmenuTag);
    return menu;
}

} // namespace QorSoftware::Create
