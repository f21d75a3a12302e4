#pragma once
// Drag and drop. A source begins a session from a mouse event with items (pasteboard
// items, each with a frame and an image); the items go on the drag pasteboard and the
// image travels as a model window above the others. Views and windows that registered
// for dragged types hear the destination calls, each with the same DraggingInfo; the
// source hears once how the session ended. The model runs the session from the mouse
// events that follow, unless the backend runs it (a desktop drag); drags from other
// programs arrive through BeginForeign.
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Pasteboard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorPlatform::Foundation {
class Timer;
}

namespace QorPlatform::AppKit {

class DraggingSession;
class View;
class Window;

enum DragOperation : unsigned {
    kDragOperationNone = 0, kDragOperationCopy = 1, kDragOperationLink = 2, kDragOperationGeneric = 4,
    kDragOperationPrivate = 8, kDragOperationMove = 16, kDragOperationDelete = 32, kDragOperationEvery = ~0u
};

enum class DraggingContext { OutsideApplication, WithinApplication };

// Near a scroll view's edge a drag scrolls it this far on each tick of the clock.
constexpr double kDragAutoscrollMargin = 16;
constexpr double kDragAutoscrollStep = 10;
constexpr double kDragAutoscrollInterval = 0.05;
// The drag image window's level, above every ordinary window.
constexpr int kDraggingImageWindowLevel = 1000;

struct DraggingItem {
    std::shared_ptr<PasteboardItem> item;
    // In the source view's coordinates: where the image starts.
    Rect draggingFrame;
    std::shared_ptr<Graphics::Image> image;
};

class DraggingInfo {
public:
    std::shared_ptr<Pasteboard> DraggingPasteboard() const { return m_pasteboard; }
    // In the destination window's coordinates.
    Point DraggingLocation() const { return m_location; }
    unsigned DraggingSourceOperationMask() const { return m_mask; }
    // Null for drags from other programs.
    std::shared_ptr<Foundation::Object> DraggingSource() const { return m_source.lock(); }
    int64_t DraggingSequenceNumber() const { return m_sequence; }
    std::shared_ptr<Window> DraggingDestinationWindow() const { return m_window.lock(); }
    uint64_t ModifierFlags() const { return m_modifiers; }

private:
    friend class DraggingSession;
    std::shared_ptr<Pasteboard> m_pasteboard;
    Point m_location;
    unsigned m_mask = kDragOperationNone;
    std::weak_ptr<Foundation::Object> m_source;
    int64_t m_sequence = 0;
    std::weak_ptr<Window> m_window;
    uint64_t m_modifiers = 0;
};

// Mixed into the source object (a view or its controller).
class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    virtual unsigned SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext) = 0;
    virtual void DraggingSessionWillBeginAt(DraggingSession&, Point /*screen*/) {}
    virtual void DraggingSessionMovedTo(DraggingSession&, Point /*screen*/) {}
    virtual void DraggingSessionEndedAt(DraggingSession&, Point /*screen*/, unsigned /*operation*/) {}
};

// Mixed into views and windows (or a window's delegate) that registered types.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;
    virtual unsigned DraggingEntered(DraggingInfo&) { return kDragOperationNone; }
    // By default the answer of the enter.
    virtual unsigned DraggingUpdated(DraggingInfo&) { return kKeepOperation; }
    virtual void DraggingExited(DraggingInfo&) {}
    virtual bool PrepareForDragOperation(DraggingInfo&) { return true; }
    virtual bool PerformDragOperation(DraggingInfo&) { return false; }
    virtual void ConcludeDragOperation(DraggingInfo&) {}

    static constexpr unsigned kKeepOperation = 0x80000000u - 1;
};

// The types a view or window takes; views and windows keep them here so that the model
// classes carry nothing for drags they never take.
void RegisterForDraggedTypes(Foundation::Object& viewOrWindow, std::vector<std::string> types);
void UnregisterDraggedTypes(Foundation::Object& viewOrWindow);
std::vector<std::string> RegisteredDraggedTypes(Foundation::Object& viewOrWindow);

class DraggingSession : public Foundation::Object {
    QOR_OBJECT(DraggingSession, Foundation::Object)
public:
    // Begun by `sourceView` from a mouse-down or drag event; `source` is told how it
    // ended (a DraggingSource, else the view if it is one). Null when no item is given
    // or a session runs already.
    static std::shared_ptr<DraggingSession> Begin(const std::vector<DraggingItem>& items, const Event& event,
                                                  const std::shared_ptr<View>& sourceView,
                                                  const std::shared_ptr<Foundation::Object>& source);
    // A drag from another program: its contents on the drag pasteboard and its mask.
    static std::shared_ptr<DraggingSession> BeginForeign(const std::shared_ptr<ForeignContents>& contents,
                                                         unsigned sourceMask);
    static std::shared_ptr<DraggingSession> Current();

    // The pointer over a window (in its coordinates) or, with none, over the screen:
    // destinations are entered, updated and exited as it moves. The operation answered.
    unsigned MovedTo(const std::shared_ptr<Window>& window, Point inWindow, uint64_t modifiers = 0);
    unsigned MovedToScreenPoint(Point screen, uint64_t modifiers = 0);
    // The pointer left the window (a desktop leave).
    void ExitedWindow(const Window& window);
    // Dropped where the pointer is now: prepare, perform and conclude; the operation done.
    unsigned Drop();
    void Cancel();
    // For model-run sessions: mouse-dragged and mouse-up events end here.
    static bool RouteEvent(const Event& e);

    std::shared_ptr<Pasteboard> DraggingPasteboard() const { return m_info.m_pasteboard; }
    int64_t SequenceNumber() const { return m_info.m_sequence; }
    bool IsForeign() const { return m_foreign; }
    bool IsRunByBackend() const { return m_byBackend; }
    unsigned SourceMask(DraggingContext context);
    unsigned CurrentOperation() const { return m_operation; }
    std::shared_ptr<Window> ImageWindow() const { return m_imageWindow; }
    const std::vector<DraggingItem>& Items() const { return m_items; }
    Point ImageOffset() const { return m_imageOffset; }
    Point ScreenLocation() const { return m_screen; }
    bool HasEnded() const { return m_ended; }
    // Backends: the desktop ran the drag and it ended with this operation outside.
    void EndedByBackend(unsigned operation);

private:
    struct Target {
        std::weak_ptr<Foundation::Object> holder;      // the view or window that registered
        std::weak_ptr<Foundation::Object> destination; // it, or the window's delegate
        // Gone, or a view no longer in the window: no more calls.
        DraggingDestination* Alive(std::shared_ptr<Foundation::Object>& keep) const;
        bool Is(const Target& other) const
        {
            return !holder.owner_before(other.holder) && !other.holder.owner_before(holder) && !holder.expired();
        }
    };
    Target FindDestination(const std::shared_ptr<Window>& window, Point inWindow) const;
    void Exit();
    void End(unsigned operation);
    void MoveImage();
    void Autoscroll(const std::shared_ptr<Window>& window, Point inWindow);
    void StopAutoscroll();

    std::vector<DraggingItem> m_items;
    std::weak_ptr<Foundation::Object> m_source;
    DraggingInfo m_info;
    Target m_target;
    unsigned m_operation = kDragOperationNone;
    unsigned m_foreignMask = kDragOperationNone;
    bool m_foreign = false, m_byBackend = false, m_ended = false;
    Point m_screen, m_imageOffset;
    std::shared_ptr<Window> m_imageWindow;
    std::shared_ptr<Foundation::Timer> m_autoscroll;
    std::weak_ptr<Window> m_pointerWindow;
    Point m_pointerInWindow;
    std::weak_ptr<View> m_autoscrollClip;
    Point m_autoscrollDelta;
};

} // namespace QorPlatform::AppKit
