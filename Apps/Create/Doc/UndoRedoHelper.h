#pragma once
// Whole-document snapshots for undo and redo: a copy of the object list (its objects
// shared, never changed in place) and the rest of the undoable state: the background
// picture with its placement, and the hoop.
#include "Apps/Create/Doc/DezudizovDocument.h"

#include <memory>
#include <optional>
#include <string>

namespace QorSoftware::Create {

// The undoable state outside the object list; the keys of the snapshot dictionary are
// its fields ("image", "hasImage", "imageTransform", "hoopId").
struct OtherStuffFromDoc {
    std::shared_ptr<QorPlatform::Graphics::Image> image;
    bool hasImage = false;
    std::optional<Maths::AffineTransform> imageTransform;
    std::shared_ptr<QORHoopIdentifier> hoopId;
    std::shared_ptr<const std::vector<uint8_t>> pngImageBytes;
    std::optional<VodApp::CBwdManager> bwdManager;
};

struct DesignElement {
    VodApp::CVodList vodList;
    std::shared_ptr<const OtherStuffFromDoc> otherStuff;
    // "Can objs = %d".
    std::string description() const;
};

struct UndoRedoHelper {
    static std::shared_ptr<const DesignElement> makeDesignElementWithShapes(const VodApp::CVodList& list,
                                                                            std::shared_ptr<const OtherStuffFromDoc> other);
    // The list overwritten by a copy of the snapshot's, every object marked dirty; the
    // snapshot's other state returned.
    static std::shared_ptr<const OtherStuffFromDoc> applyDesignElement(const DesignElement& element,
                                                                       VodApp::CVodList& list);
};

} // namespace QorSoftware::Create
