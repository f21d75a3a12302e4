// Undo and redo of the document: whole snapshots registered with its undo manager;
// restoring one registers the state it replaced, so undo and redo are one operation.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/UndoRedoHelper.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/View/DezudizovView.h"

#include <cstdio>

namespace QorSoftware::Create {

using namespace QorPlatform;

std::string DesignElement::description() const
{
    char text[48];
    std::snprintf(text, sizeof text, "Can objs = %d", int(vodList.items.size()));
    return text;
}

std::shared_ptr<const DesignElement> UndoRedoHelper::makeDesignElementWithShapes(
    const VodApp::CVodList& list, std::shared_ptr<const OtherStuffFromDoc> other)
{
    auto element = std::make_shared<DesignElement>();
    element->vodList = list;
    element->otherStuff = std::move(other);
    return element;
}

std::shared_ptr<const OtherStuffFromDoc> UndoRedoHelper::applyDesignElement(const DesignElement& element,
                                                                            VodApp::CVodList& list)
{
    list = element.vodList;
    for (auto& entry : list.items)
        if (entry.object)
            entry.object->SetDirty(true);
    return element.otherStuff;
}

std::shared_ptr<const OtherStuffFromDoc> DezudizovDocument::otherStuffFromDoc(const DezudizovDocument& doc)
{
    auto other = std::make_shared<OtherStuffFromDoc>();
    const auto& picture = doc.m_image;
    other->hasImage = picture && picture->image;
    if (other->hasImage)
        other->image = picture->image;
    other->imageTransform = doc.m_imageTransform;
    if (doc.m_hoopId)
        other->hoopId = doc.m_hoopId->copy();
    if (picture) {
        if (picture->png && !picture->png->empty())
            other->pngImageBytes = picture->png;
        if (picture->bwd)
            other->bwdManager = picture->bwd;
    }
    return other;
}

std::shared_ptr<const DesignElement> DezudizovDocument::MakeSnapshot() const
{
    return UndoRedoHelper::makeDesignElementWithShapes(m_vodList, otherStuffFromDoc(*this));
}

void DezudizovDocument::RegisterSnapshot(std::shared_ptr<const DesignElement> snapshot, const std::string* name)
{
    auto manager = GetUndoManager();
    if (!manager || !snapshot)
        return;
    auto self = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    std::function<void(DezudizovDocument&)> restore = [snapshot](DezudizovDocument& d) { d.setToState(snapshot); };
    // The inverse step registered while undoing keeps the name of the step undone.
    if (name)
        ObjC::RegisterNamedUndoStep(*manager, self, std::move(restore), *name);
    else
        manager->RegisterUndo<DezudizovDocument>(self, std::move(restore));
}

void DezudizovDocument::checkpointWithActionName(const std::string& name) { RegisterSnapshot(MakeSnapshot(), &name); }

ObjC::OneShotCheckpoint DezudizovDocument::deferredOneShotCheckpoint()
{
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    auto snapshot = MakeSnapshot();
    return ObjC::MakeOneShotCheckpoint([weak, snapshot](const std::string& name) {
        if (auto d = weak.lock())
            d->RegisterSnapshot(snapshot, &name);
    });
}

void DezudizovDocument::setToState(const std::shared_ptr<const DesignElement>& snapshot)
{
    if (!snapshot)
        return;
    auto redo = MakeSnapshot();
    m_vodList.items.clear();
    const auto other = UndoRedoHelper::applyDesignElement(*snapshot, m_vodList);
    if (other && other->hasImage && other->bwdManager) {
        setImage(other->image, other->pngImageBytes, other->bwdManager);
    } else if (other && other->hasImage && other->pngImageBytes && !other->pngImageBytes->empty()) {
        // A picture that got its bytes after loading has no manager; dropping it here
        // would lose the background at the next undo of anything.
        setImage(other->image, other->pngImageBytes, std::nullopt);
    } else {
        clearImage();
        // Quick create from the background is disabled here once the tool bars exist.
    }
    m_imageTransform = other && other->imageTransform ? *other->imageTransform : Maths::AffineTransform{};
    if (other && other->hoopId) {
        const auto transform = m_imageTransform;
        setHoopIdEx(other->hoopId->copy(), true);
        // The placement is the snapshot's, not the one fitted to the hoop.
        m_imageTransform = transform;
    }
    StitchDisplayCache::invalidateCache2(m_vodList);
    m_vodList.CreateStitches(MakeCreateStitchesParams_Normal());
    auto self = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    BumpForDocumentChange(DCF_UndoRedo, self, this);
    if (auto view = dezudizovView())
        view->setNeedsDisplay(true);
    RegisterSnapshot(std::move(redo), nullptr);
}

} // namespace QorSoftware::Create
