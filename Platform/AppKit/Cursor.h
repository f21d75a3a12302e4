#pragma once
// Mouse cursors: the standard set, images with hot spots, a stack, and the current one
// (compared by identity).
#include "Platform/Foundation/Geometry.h"

#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    Cursor(std::string name, std::shared_ptr<Graphics::Image> image, Foundation::Point hotSpot)
        : m_name(std::move(name)), m_image(std::move(image)), m_hotSpot(hotSpot)
    {
    }
    static std::shared_ptr<Cursor> Arrow();
    static std::shared_ptr<Cursor> IBeam();
    static std::shared_ptr<Cursor> Crosshair();
    static std::shared_ptr<Cursor> PointingHand();
    static std::shared_ptr<Cursor> OpenHand();
    static std::shared_ptr<Cursor> ClosedHand();
    static std::shared_ptr<Cursor> ResizeLeftRight();
    static std::shared_ptr<Cursor> ResizeUpDown();
    static std::shared_ptr<Cursor> OperationNotAllowed();
    static std::shared_ptr<Cursor> DragCopy();

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    Foundation::Point HotSpot() const { return m_hotSpot; }

    // Makes this the current cursor (and tells the backend). Cursors are made with
    // std::make_shared.
    void Set();
    // Push saves the current cursor and sets this one; Pop restores the saved one.
    void Push();
    static void Pop();
    static std::shared_ptr<Cursor> Current();
    // Hides until as many Unhide calls as Hide calls (the backend is told on each change).
    static void Hide();
    static void Unhide();
    static bool IsHidden();
    static void ResetForTesting();

private:
    std::string m_name;
    std::shared_ptr<Graphics::Image> m_image;
    Foundation::Point m_hotSpot;
};

} // namespace QorPlatform::AppKit
