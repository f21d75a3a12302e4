#pragma once
// The freehand tools' shared drawing: the connection markers where a new object would
// join the one before the insertion point and the one after it.
#include "Apps/Create/Tools/BaseTool.h"

#include <memory>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Create {

class DezudizovDocument;

class FreehandTool : public BaseToolWithCP {
    QOR_OBJECT(FreehandTool, BaseToolWithCP)
public:
    // The marker pictures, read by name once per process.
    struct MarkerPictures {
        std::shared_ptr<QorPlatform::Graphics::Image> last, lastAtEnd, next;
    };
    static const MarkerPictures& markerPictures();
    // In the current context: the "next" marker on the start of the object after the
    // insertion point, then the "last" marker on the end of the one before it (its own
    // picture when that is the list's last object), each of its screen size at any zoom.
    static void drawLastNextMarkersWithDocument(DezudizovDocument& doc, bool wantsLast, bool wantsNext);
};

} // namespace QorSoftware::Create
