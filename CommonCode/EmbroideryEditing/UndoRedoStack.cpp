#include "EmbroideryEditing/UndoRedoStack.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// What the copy of one entry keeps beside the stitch data it shares: a plain embroidery
// element's fields, transforms, thread replacements and texts (about 550 bytes),
// rounded up for the larger kinds. A group counts as one entry: looking inside costs a
// type test per element, a third of the copy itself.
constexpr size_t kEntrySnapshotBytes = 1024;

} // namespace

std::unique_ptr<CDesignElementList> SnapshotTraits<CDesignElementList>::Copy(const CDesignElementList& list)
{
    return list.CloneDesigns(false, false);
}

size_t SnapshotTraits<CDesignElementList>::Bytes(const CDesignElementList& list)
{
    return sizeof(CDesignElementList) + list.DesignCount() * kEntrySnapshotBytes;
}

} // namespace QorSoftware::EmbroideryEditing
