#include "EmbroideryEditing/UndoRedoStack.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// What the copy of one element keeps beside the stitch data it shares: its fields,
// transforms, thread replacements and texts (measured on plain embroidery elements).
constexpr size_t kElementSnapshotBytes = 2048;

} // namespace

std::unique_ptr<CDesignElementList> SnapshotTraits<CDesignElementList>::Copy(const CDesignElementList& list)
{
    return list.CloneDesigns(false, false);
}

size_t SnapshotTraits<CDesignElementList>::Bytes(const CDesignElementList& list)
{
    // The leaves, and the groups at the top that hold them.
    size_t elements = 0;
    for (size_t i = 0; i < list.DesignCount(); ++i)
        if (dynamic_cast<const CElementsContainer*>(list.GetAt(i).get()))
            ++elements;
    list.EnumerateLeafNodes([&](const std::shared_ptr<IBaseElement>&) {
        ++elements;
        return true;
    });
    return sizeof(CDesignElementList) + elements * kElementSnapshotBytes;
}

} // namespace QorSoftware::EmbroideryEditing
