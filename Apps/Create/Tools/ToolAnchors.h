#pragma once
// Points a drawing tool snaps to: the end of the object before the insertion point
// (to continue it) and the start of the one after (to close onto it).
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Cursor;
}

namespace QorSoftware {

struct ToolAnchor {
    enum AnchorType : int32_t { Connect = 0, Close = 1 };
    ToolAnchor(float px, float py, AnchorType anchorType, float r, std::shared_ptr<QorPlatform::AppKit::Cursor> c,
               std::string name)
        : x(px), y(py), radius(r), type(anchorType), cursor(std::move(c)), cursorName(std::move(name))
    {
    }
    double x, y; // design units
    float radius;
    AnchorType type;
    std::shared_ptr<QorPlatform::AppKit::Cursor> cursor;
    std::string cursorName;
};

class IToolAnchors {
public:
    virtual ~IToolAnchors() = default;
    // Appends the anchors offered now.
    virtual void getToolAnchors(std::vector<std::shared_ptr<ToolAnchor>>& anchors) = 0;
};

} // namespace QorSoftware
