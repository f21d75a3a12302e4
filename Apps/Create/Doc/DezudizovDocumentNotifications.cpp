// The document's change announcement: its observers, the object list's notifiers and
// its own reaction to "DezudizovDocBumped".
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/View/DezudizovView.h"
#include "CanFileManager/ObjectTypes.h"

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
void RedrawCanvasOf(const DezudizovDocument& document)
{
    if (auto view = document.dezudizovView())
        view->SetNeedsDisplay(true);
}
} // namespace

void DezudizovDocument::_initSetupNotifications1()
{
    // shared_from_this needs a document already owned by a shared pointer, so this cannot be
    // called from the constructor.
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    const auto token = g_ntfPreferencesForStitchingChanged.AddObserver([weak] {
        auto d = weak.lock();
        if (!d)
            return;
        // The preferences concern the whole design, so each object is marked, selected or not.
        // Nothing is stitched here; the marks and the emptied cache come before the redraw.
        for (const auto& entry : d->m_vodList.items)
            if (entry.object)
                entry.object->SetDirty(true);
        StitchDisplayCache::invalidateCache2(d->m_vodList);
        RedrawCanvasOf(*d);
    });
    // The observer is global and would outlive the document, so its token is given back at
    // dealloc.
    addDoAtDealloc([token](DezudizovDocument&) { g_ntfPreferencesForStitchingChanged.RemoveObserver(token); });
}

void DezudizovDocument::_initSetupNotifications2()
{
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    // The document owns the list and the list holds these notifiers, so they capture the document
    // weakly; a shared pointer would form a cycle that keeps it alive.
    auto notifiers = std::make_shared<VodApp::Notifiers>();
    // The changed object's area only (before its change and after).
    notifiers->invalidateShape = [weak](VodApp::VodItems::iterator entry) {
        if (auto d = weak.lock())
            if (VodApp::IsEntryOfList(d->getVodList(), entry))
                d->invalidateShape2(entry->object);
    };
    notifiers->changed = [weak](VodApp::NotifierContext context, VodApp::NotifyFlags flags) {
        if (auto d = weak.lock()) {
            // The change itself is announced first, then the keys that tell whether a line group
            // can be added.
            BumpForDocumentChange(DocumentFlagsForListFlags(flags), d, context.context);
            d->bumpCanAddMethods();
        }
    };
    notifiers->stitchesCreated = [weak](const VodApp::CVodList* list, bool) {
        if (weak.lock())
            g_ntfVodStitchesCreated.Notify(list);
    };
    m_vodList.SetNotifiers(std::move(notifiers));
}

void DezudizovDocument::docBumped(const Foundation::Notification& note)
{
    const auto flags = BumpFlags(note);
    if (!flags)
        return;
    // DCF_Shapes: the per-object drawing caches arrive with the object commands.
    if (*flags & DCF_UserFills) {
        // Without a fill object nothing is restitched or redrawn. Otherwise the order matters:
        // dirty marks first, then new stitches, then the emptied cache, then the redraw.
        bool any = false;
        for (const auto& entry : m_vodList.items) {
            if (entry.object && entry.object->ObjectName() == ShapeListObjects::ObjectTypes::FillStitch) {
                entry.object->SetDirty(true);
                any = true;
            }
        }
        if (any) {
            m_vodList.CreateStitches(MakeCreateStitchesParams_Normal());
            StitchDisplayCache::invalidateCache2(m_vodList);
            RedrawCanvasOf(*this);
        }
    }
}

} // namespace QorSoftware::Create
