// The document's colour-change commands: adding a colour change after the insertion
// anchor (or editing the anchor when it is one), inserting one before the selection, the
// thread picker sheet, and the quick colours of the tool bar.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/ObjectActionNames.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/ThreadColours.h"
#include "CanFileManager/DesignObjects1.h"
#include "Localization/ProgramStrings.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "VodApp/VodListIterate.h"
#include "VodApp/VodListSelection.h"

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::ObjectTypes;

// Mode 1 works on the single selected object and does nothing without one. Mode 0 starts from the
// insertion anchor and has two outcomes: a colour change there is edited in place, anything else
// gets a new one added. On an empty list the target stays at end(), so mode 0 adds.
void DezudizovDocument::addEditInsertColour(const Qh4::CEmbThread& thread, int32_t mode)
{
    auto& items = m_vodList.items;
    VodApp::VodItems::iterator target = items.end();
    const char* actionName = ActionNames::kAddColor;
    if (mode == 1) {
        const auto selected = VodApp::GetOneSelectedShape(m_vodList);
        if (!selected)
            return;
        target = *selected;
        actionName = ActionNames::kInsertColor;
    } else if (!items.empty()) {
        target = VodApp::GetInsertOrAddPoint(m_vodList, VodApp::IteratorPos::Before, false);
    }
    if (mode == 0 && target != items.end() && target->object && target->object->ObjectName() == ObjectTypes::ColourStitch) {
        // This branch changes the entry directly instead of through a list command, so it takes
        // its checkpoint itself, before the first change.
        checkpointWithActionName(Localization::ProgramLocalizedString(ActionNames::kEditColor, {}));
        // The thread is set on a copy that then replaces the object, so anything still holding the
        // old object keeps the old colour.
        std::shared_ptr<ShapeListObjects::MyObject> copy = target->object->Clone();
        if (auto* colour = dynamic_cast<ShapeListObjects::SColourStitch*>(copy.get()))
            colour->SetEmbThread(thread);
        VodApp::DirtyColourBlockWithColourIterator(m_vodList, target);
        VodApp::Selection::DeselectAll(m_vodList);
        // Must follow DeselectAll, which would otherwise clear the bit again.
        target->flags |= VodApp::SelectedBit;
        target->object = std::move(copy);
        // Dropped before the redraw is requested, so that the redraw does not reuse stitches
        // cached in the old colour.
        StitchDisplayCache::invalidateCache2(m_vodList);
        invalidateAll();
        BumpForDocumentChange(DCF_Shapes, shared_from_this(), this);
        return;
    }
    // A new colour change is placed at the last point of its target, or at the origin when there
    // is none.
    ShapeListObjects::PointI at{0, 0};
    if (target != items.end() && target->object)
        if (const auto* last = target->object->GetLastPoint(nullptr))
            at = *last;
    if (target != items.end())
        VodApp::DirtyColourBlockWithColourIterator(m_vodList, target);
    auto colour = std::make_shared<ShapeListObjects::SColourStitch>(at, thread);
    armCheckpointer(actionName, false);
    if (mode == 0)
        VodApp::AddCanObjectWithObject(m_vodList, std::move(colour), VodApp::AddCanGrouping::JoinSurrounding, true);
    else
        VodApp::AddCanObjectAtIterator(m_vodList, target, std::move(colour), VodApp::AddCanGrouping::JoinSurrounding, true);
}

void DezudizovDocument::clickAddColourForMode(int32_t mode)
{
    auto window = WindowForSheet();
    // Without a parent window there is nothing to attach to, and a picker that is already open is
    // left alone.
    if (!window || (m_colourSheet && m_colourSheet->isOpen()))
        return;
    // The design's last colour, wherever the selection is.
    Qh4::CEmbThread initial = ThreadColours::fallbackColour();
    // Going backwards, the first colour change met is the last in the design. The cast of a null
    // object gives null, so entries without one are passed over.
    for (auto it = m_vodList.items.rbegin(); it != m_vodList.items.rend(); ++it) {
        if (const auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(it->object.get())) {
            initial = colour->GetEmbThread();
            break;
        }
    }
    if (!m_colourSheet)
        m_colourSheet = std::make_shared<ThreadSelectorSheet>();
    // The document holds the sheet and the sheet gets this callback, so a weak pointer avoids a
    // cycle. The mode is captured by value and stays the one the picker was opened for.
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    m_colourSheet->begin(window, true, isMetric(), initial, [weak, mode](const Qh4::CEmbThread& thread) {
        if (auto d = weak.lock())
            d->colourPickerEnded(thread, mode);
    });
}

// Null until the picker has been opened for the first time.
std::shared_ptr<ThreadSelectorViewController> DezudizovDocument::colourPicker() const
{
    return m_colourSheet ? m_colourSheet->selector() : nullptr;
}

void DezudizovDocument::colourPickerEnded(const Qh4::CEmbThread& thread, int32_t mode)
{
    QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&thread);
    addEditInsertColour(thread, mode);
}

// Red is in the lowest byte, then green, then blue: 0x0080FF gives red 255, green 128 and blue 0.
// The colour is matched to a real thread and then follows the same path as a picked one.
void DezudizovDocument::changeColorByCOLORREF(int64_t colourWord)
{
    const auto red = uint8_t(colourWord & 0xFF), green = uint8_t((colourWord >> 8) & 0xFF),
               blue = uint8_t((colourWord >> 16) & 0xFF);
    // The preferred chart is tried first and the fallback colour's chart second. The first match
    // ends the search; if neither has one, nothing changes.
    const std::string charts[] = {QORConfigureSettingsBase::ThreadManufacturerForNewColours(),
                                  ThreadColours::fallbackColour().manufacturerName};
    for (const auto& chart : charts) {
        Qh4::CEmbThread thread = Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
        if (!ThreadColours::nearestColourWithRed(red, green, blue, chart, thread))
            continue;
        QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&thread);
        addEditInsertColour(thread, 0);
        return;
    }
}

} // namespace QorSoftware::Create
