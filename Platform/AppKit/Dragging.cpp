/*
 * Runs one drag at a time, from the first mouse movement to the drop, for drags begun in the
 * program and for drags arriving from another one. Begin and BeginForeign fill the drag pasteboard
 * and store the session in a function-local static. After that, movements reach MovedTo, which
 * finds the destination under the pointer, tells it of entering, updating or leaving, and keeps
 * the agreed operation. Drop acts on what the last movement settled, so a movement must come
 * first. Drop, Cancel and EndedByBackend all finish in End, which releases the static and tells
 * the source.
 */
#include "Platform/AppKit/Dragging.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>

namespace QorPlatform::AppKit {

using Foundation::Object;

namespace {

constexpr const char kDraggedTypesAttachment[] = "draggedTypes";

// Holds the strong reference that keeps a running session alive. It is returned by reference so
// that Begin and BeginForeign can set it and End can clear it; null means no drag is running.
std::shared_ptr<DraggingSession>& CurrentSession()
{
    static std::shared_ptr<DraggingSession> current;
    return current;
}

// Local and foreign drags draw from the same counter, which starts at 1, so two sessions in one
// run do not share a number.
int64_t NextSequenceNumber()
{
    static int64_t next = 0;
    return ++next;
}

// True when at least one registered type is also offered. An object that never registered, or was
// unregistered, has an empty slot and takes nothing.
bool TakesAnyOf(Object& object, const std::vector<std::string>& offered)
{
    const auto& slot = object.Attachment(kDraggedTypesAttachment);
    if (!slot)
        return false;
    // The slot does not carry its type, so whatever is stored under this key must be a vector of
    // strings, as RegisterForDraggedTypes stores it.
    const auto& types = *std::static_pointer_cast<std::vector<std::string>>(slot);
    return std::any_of(types.begin(), types.end(),
                       [&](const std::string& t) { return std::find(offered.begin(), offered.end(), t) != offered.end(); });
}

// The images of the dragged items, drawn where they started relative to one another.
class DraggingImageView : public View {
    QOR_OBJECT(DraggingImageView, View)
public:
    // The rectangles must already be relative to the view's own origin; Begin shifts them before
    // it makes the view.
    DraggingImageView(Rect frame, std::vector<std::pair<Rect, std::shared_ptr<Graphics::Image>>> images)
        : View(frame), m_images(std::move(images))
    {
    }
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        for (const auto& [rect, image] : m_images)
            if (image)
                Theme::DrawImage(ctx, *image, rect, Theme::State{});
    }

private:
    std::vector<std::pair<Rect, std::shared_ptr<Graphics::Image>>> m_images;
};

// Adds the window's frame origin: a point at (30, 40) in a window at (200, 100) becomes (230,
// 140).
Point ToScreen(const Window& window, Point inWindow)
{
    return {window.Frame().origin.x + inWindow.x, window.Frame().origin.y + inWindow.y};
}

} // namespace

// Replaces the types registered before rather than adding to them.
void RegisterForDraggedTypes(Object& viewOrWindow, std::vector<std::string> types)
{
    viewOrWindow.Attachment(kDraggedTypesAttachment) = std::make_shared<std::vector<std::string>>(std::move(types));
}

void UnregisterDraggedTypes(Object& viewOrWindow) { viewOrWindow.Attachment(kDraggedTypesAttachment).reset(); }

std::vector<std::string> RegisteredDraggedTypes(Object& viewOrWindow)
{
    const auto& slot = viewOrWindow.Attachment(kDraggedTypesAttachment);
    return slot ? *std::static_pointer_cast<std::vector<std::string>>(slot) : std::vector<std::string>{};
}

// Answers the destination's hooks, or null once the holder or destination has gone or a holding
// view has left its window. The raw pointer is good only while the caller holds `keep`, which owns
// the destination.
DraggingDestination* DraggingSession::Target::Alive(std::shared_ptr<Object>& keep) const
{
    auto h = holder.lock();
    keep = destination.lock();
    if (!h || !keep)
        return nullptr;
    if (auto view = std::dynamic_pointer_cast<View>(h); view && !view->GetWindow())
        return nullptr;
    return dynamic_cast<DraggingDestination*>(keep.get());
}

std::shared_ptr<DraggingSession> DraggingSession::Current() { return CurrentSession(); }

std::shared_ptr<DraggingSession> DraggingSession::Begin(const std::vector<DraggingItem>& items, const Event& event,
                                                        const std::shared_ptr<View>& sourceView,
                                                        const std::shared_ptr<Object>& source)
{
    auto window = sourceView ? sourceView->GetWindow() : nullptr;
    // A second local drag is refused while one runs, whereas BeginForeign cancels the running one.
    if (items.empty() || CurrentSession() || !window)
        return nullptr;
    auto pasteboard = Pasteboard::WithName(kDragPasteboardName);
    pasteboard->ClearContents();
    std::vector<std::shared_ptr<PasteboardItem>> pasteboardItems;
    // An item without pasteboard data still gets an empty entry, so the pasteboard has one entry
    // for each dragged item.
    for (const DraggingItem& item : items)
        pasteboardItems.push_back(item.item ? item.item : Foundation::Make<PasteboardItem>());
    if (!pasteboard->WriteItems(pasteboardItems))
        return nullptr;

    auto session = Foundation::Make<DraggingSession>();
    session->m_items = items;
    // The view the drag starts from stands in as the source when none is given. The session does
    // not own the source, which is why it is locked before each use.
    session->m_source = source ? source : std::static_pointer_cast<Object>(sourceView);
    session->m_info.m_pasteboard = pasteboard;
    session->m_info.m_sequence = NextSequenceNumber();
    session->m_info.m_source = session->m_source;
    session->m_screen = ToScreen(*window, event.locationInWindow);

    // The image window covers the items' frames, placed in screen coordinates.
    Rect cover;
    // Frames are gathered in screen coordinates first, because the shift to the image window's
    // origin needs the finished union.
    std::vector<std::pair<Rect, std::shared_ptr<Graphics::Image>>> images;
    for (const DraggingItem& item : items) {
        if (!item.image)
            continue;
        const Rect inWindow = sourceView->ConvertRectToView(item.draggingFrame, nullptr);
        const Rect onScreen{ToScreen(*window, inWindow.origin), inWindow.size};
        cover = Foundation::Union(cover, onScreen);
        images.emplace_back(onScreen, item.image);
    }
    // With no images, or a cover that can't be used, the drag runs without an image window.
    if (!images.empty() && Foundation::IsUsable(cover)) {
        // With a cover at (100, 200), an image at (110, 220) on screen is drawn at (10, 20). If
        // the pointer is at (130, 230), the offset kept for MoveImage is (-30, -30).
        for (auto& [rect, image] : images)
            rect.origin = {rect.origin.x - cover.origin.x, rect.origin.y - cover.origin.y};
        session->m_imageOffset = {cover.origin.x - session->m_screen.x, cover.origin.y - session->m_screen.y};
        session->m_imageWindow = Foundation::Make<Window>(cover, kBorderlessWindowMask);
        session->m_imageWindow->SetLevel(kDraggingImageWindowLevel);
        session->m_imageWindow->SetContentView(
            Foundation::Make<DraggingImageView>(Foundation::MakeRect(0, 0, cover.size.width, cover.size.height), images));
        session->m_imageWindow->OrderFront();
    }

    // Set before the source's hook runs, so a hook that asks for the current session finds this
    // one.
    CurrentSession() = session;
    if (auto* hooks = dynamic_cast<DraggingSource*>(session->m_source.lock().get()))
        hooks->DraggingSessionWillBeginAt(*session, session->m_screen);
    if (auto* backend = Application::Shared()->GetBackend()) {
        // Set before the call so that RouteEvent leaves alone events arriving while the backend
        // runs the drag. If the backend declines, the flag is cleared and RouteEvent drives the
        // session.
        session->m_byBackend = true;
        if (!backend->RunDraggingSession(*session))
            session->m_byBackend = false;
    }
    return session;
}

// Takes a drag from outside the program. It has no source object and no image window, so the
// operations allowed come from `sourceMask` alone.
std::shared_ptr<DraggingSession> DraggingSession::BeginForeign(const std::shared_ptr<ForeignContents>& contents,
                                                               unsigned sourceMask)
{
    if (CurrentSession())
        CurrentSession()->Cancel();
    auto pasteboard = Pasteboard::WithName(kDragPasteboardName);
    pasteboard->TakeForeignContents(contents);
    auto session = Foundation::Make<DraggingSession>();
    session->m_foreign = true;
    session->m_foreignMask = sourceMask;
    session->m_info.m_pasteboard = pasteboard;
    session->m_info.m_sequence = NextSequenceNumber();
    CurrentSession() = session;
    return session;
}

// A foreign drag uses the mask it came with and a local one asks its source. A source without the
// hooks allows everything inside the application and only copying outside it.
unsigned DraggingSession::SourceMask(DraggingContext context)
{
    if (m_foreign)
        return m_foreignMask;
    auto source = m_source.lock();
    if (auto* hooks = dynamic_cast<DraggingSource*>(source.get()))
        return hooks->SourceOperationMaskForDraggingContext(*this, context);
    return context == DraggingContext::WithinApplication ? kDragOperationEvery : kDragOperationCopy;
}

// Walks from the deepest view under the point up through its superviews and takes the first that
// has the hooks and a matching type. The window comes last, and an empty target means nobody there
// wants the drag.
DraggingSession::Target DraggingSession::FindDestination(const std::shared_ptr<Window>& window, Point inWindow) const
{
    Target target;
    // The image window travels with the pointer and must not be taken for the window underneath.
    if (!window || !window->IsVisible() || window == m_imageWindow)
        return target;
    const auto offered = m_info.m_pasteboard->Types();
    auto content = window->ContentView();
    for (auto v = content ? content->HitTest(inWindow) : nullptr; v; v = v->Superview()) {
        if (dynamic_cast<DraggingDestination*>(v.get()) && TakesAnyOf(*v, offered)) {
            target.holder = target.destination = v;
            return target;
        }
    }
    if (TakesAnyOf(*window, offered)) {
        // A registered window without the hooks passes the drag to its delegate. The window stays
        // the holder, so the target lapses with the window even if the delegate lives on.
        std::shared_ptr<Object> destination = window;
        if (!dynamic_cast<DraggingDestination*>(window.get()))
            destination = window->Delegate();
        if (destination && dynamic_cast<DraggingDestination*>(destination.get())) {
            target.holder = window;
            target.destination = destination;
        }
    }
    return target;
}

unsigned DraggingSession::MovedTo(const std::shared_ptr<Window>& window, Point inWindow, uint64_t modifiers)
{
    if (m_ended)
        return kDragOperationNone;
    // A hook may end the session, and End drops the static's reference; this one keeps the object
    // alive until the method returns.
    auto self = std::static_pointer_cast<DraggingSession>(shared_from_this());
    if (window)
        m_screen = ToScreen(*window, inWindow);
    m_pointerWindow = window;
    m_pointerInWindow = inWindow;
    MoveImage();
    if (auto* hooks = dynamic_cast<DraggingSource*>(m_source.lock().get()))
        hooks->DraggingSessionMovedTo(*this, m_screen);

    // The info is brought up to date before any destination hears of the movement, as the hooks
    // read position, modifiers and mask from it.
    m_info.m_location = inWindow;
    m_info.m_window = window;
    m_info.m_modifiers = modifiers;
    const unsigned mask = SourceMask(m_foreign ? DraggingContext::OutsideApplication : DraggingContext::WithinApplication);
    m_info.m_mask = mask;

    const Target target = FindDestination(window, inWindow);
    std::shared_ptr<Object> keep;
    DraggingDestination* current = m_target.Alive(keep);
    unsigned answer = kDragOperationNone;
    if (current && m_target.Is(target)) {
        // A destination may answer that its earlier choice stands, which brings back the operation
        // stored by the last movement.
        answer = current->DraggingUpdated(m_info);
        if (answer == DraggingDestination::kKeepOperation)
            answer = m_operation;
    } else {
        // A destination that has gone hears nothing more; a live one hears it was left.
        if (current)
            current->DraggingExited(m_info);
        // The old destination has heard its exit before the new one is stored and entered. The
        // operation is reset so that nothing agreed with the old one carries over.
        m_target = target;
        m_operation = kDragOperationNone;
        std::shared_ptr<Object> keepNew;
        if (DraggingDestination* entered = m_target.Alive(keepNew))
            answer = entered->DraggingEntered(m_info);
        else
            m_target = {};
    }
    // On entering there is no earlier choice to keep, so this answer counts as none.
    if (answer == DraggingDestination::kKeepOperation)
        answer = kDragOperationNone;
    // Only what both sides allow survives: a destination answering copy and move to a source that
    // allows only copy leaves copy.
    m_operation = answer & mask;
    Autoscroll(window, inWindow);
    return m_operation;
}

// Picks the window under a screen point. The highest level wins; at equal level the key window
// wins, and without one the later in the application's list. With levels 0, 3 and 0 under the
// point, the window at 3 is chosen.
unsigned DraggingSession::MovedToScreenPoint(Point screen, uint64_t modifiers)
{
    std::shared_ptr<Window> best;
    const auto app = Application::Shared();
    for (const auto& w : app->Windows()) {
        if (!w->IsVisible() || w == m_imageWindow || !Foundation::Contains(w->Frame(), screen))
            continue;
        if (!best || w->Level() > best->Level() || (w->Level() == best->Level() && w->IsKeyWindow()) ||
            (w->Level() == best->Level() && !best->IsKeyWindow()))
            best = w;
    }
    // Over no window, the image still follows the pointer, but the destination is left and nothing
    // is agreed.
    if (!best) {
        m_screen = screen;
        m_pointerWindow.reset();
        MoveImage();
        Exit();
        return kDragOperationNone;
    }
    return MovedTo(best, {screen.x - best->Frame().origin.x, screen.y - best->Frame().origin.y}, modifiers);
}

// Leaves the current destination without ending the session, so a later movement can enter it
// again.
void DraggingSession::Exit()
{
    std::shared_ptr<Object> keep;
    if (DraggingDestination* current = m_target.Alive(keep))
        current->DraggingExited(m_info);
    m_target = {};
    m_operation = kDragOperationNone;
    StopAutoscroll();
}

void DraggingSession::ExitedWindow(const Window& window)
{
    const auto pointer = m_pointerWindow.lock();
    // A notice from a window the pointer has already left for another is ignored; otherwise it
    // would make the new window's destination lose the drag.
    if (pointer.get() == &window || !pointer) {
        Exit();
        m_pointerWindow.reset();
    }
}

// Answers the operation carried out, or none. The destination must accept both the preparation and
// the drop itself before it is told to conclude.
unsigned DraggingSession::Drop()
{
    if (m_ended)
        return kDragOperationNone;
    auto self = std::static_pointer_cast<DraggingSession>(shared_from_this());
    StopAutoscroll();
    std::shared_ptr<Object> keep;
    DraggingDestination* destination = m_target.Alive(keep);
    unsigned done = kDragOperationNone;
    if (destination && m_operation != kDragOperationNone) {
        const unsigned operation = m_operation;
        // A destination that goes on the way did nothing that counts.
        if (destination->PrepareForDragOperation(m_info) && m_target.Alive(keep) &&
            destination->PerformDragOperation(m_info) && m_target.Alive(keep)) {
            done = operation;
            destination->ConcludeDragOperation(m_info);
        }
    } else if (destination) {
        destination->DraggingExited(m_info);
    }
    m_target = {};
    End(done);
    return done;
}

void DraggingSession::Cancel()
{
    if (m_ended)
        return;
    auto self = std::static_pointer_cast<DraggingSession>(shared_from_this());
    Exit();
    End(kDragOperationNone);
}

void DraggingSession::EndedByBackend(unsigned operation)
{
    if (!m_ended) {
        auto self = std::static_pointer_cast<DraggingSession>(shared_from_this());
        Exit();
        End(operation);
    }
}

void DraggingSession::End(unsigned operation)
{
    if (m_ended)
        return;
    m_ended = true;
    m_operation = operation;
    StopAutoscroll();
    if (m_imageWindow) {
        m_imageWindow->Close();
        m_imageWindow.reset();
    }
    if (CurrentSession().get() == this)
        CurrentSession().reset();
    if (auto source = m_source.lock())
        if (auto* hooks = dynamic_cast<DraggingSource*>(source.get()))
            hooks->DraggingSessionEndedAt(*this, m_screen, operation);
}

void DraggingSession::MoveImage()
{
    if (m_imageWindow)
        m_imageWindow->SetFrameOrigin({m_screen.x + m_imageOffset.x, m_screen.y + m_imageOffset.y});
}

void DraggingSession::Autoscroll(const std::shared_ptr<Window>& window, Point inWindow)
{
    std::shared_ptr<ClipView> clip;
    auto content = window ? window->ContentView() : nullptr;
    for (auto v = content ? content->HitTest(inWindow) : nullptr; v && !clip; v = v->Superview())
        clip = std::dynamic_pointer_cast<ClipView>(v);
    Point delta;
    if (clip && clip->DocumentView()) {
        const Point p = clip->ConvertPointFromView(inWindow, nullptr);
        const Rect b = clip->Bounds();
        if (p.x < b.MinX() + kDragAutoscrollMargin)
            delta.x = -kDragAutoscrollStep;
        else if (p.x > b.MaxX() - kDragAutoscrollMargin)
            delta.x = kDragAutoscrollStep;
        if (p.y < b.MinY() + kDragAutoscrollMargin)
            delta.y = -kDragAutoscrollStep;
        else if (p.y > b.MaxY() - kDragAutoscrollMargin)
            delta.y = kDragAutoscrollStep;
    }
    if (delta.x == 0 && delta.y == 0) {
        StopAutoscroll();
        return;
    }
    m_autoscrollClip = clip;
    m_autoscrollDelta = delta;
    if (m_autoscroll)
        return;
    std::weak_ptr<DraggingSession> weak = std::static_pointer_cast<DraggingSession>(shared_from_this());
    m_autoscroll = Foundation::Timer::Scheduled(kDragAutoscrollInterval, true, [weak](Foundation::Timer& timer) {
        auto session = weak.lock();
        auto clipView = session ? std::dynamic_pointer_cast<ClipView>(session->m_autoscrollClip.lock()) : nullptr;
        if (!session || session->m_ended || !clipView) {
            timer.Invalidate();
            return;
        }
        const Rect b = clipView->Bounds();
        clipView->ScrollToPoint({b.origin.x + session->m_autoscrollDelta.x, b.origin.y + session->m_autoscrollDelta.y});
        // What lies under the pointer has moved: the destinations hear it.
        session->MovedTo(session->m_pointerWindow.lock(), session->m_pointerInWindow, session->m_info.m_modifiers);
    });
}

void DraggingSession::StopAutoscroll()
{
    if (m_autoscroll)
        m_autoscroll->Invalidate();
    m_autoscroll.reset();
    m_autoscrollClip.reset();
}

bool DraggingSession::RouteEvent(const Event& e)
{
    auto session = CurrentSession();
    if (!session || session->m_byBackend || session->m_foreign)
        return false;
    if (e.type != EventType::LeftMouseDragged && e.type != EventType::LeftMouseUp)
        return false;
    if (auto window = e.window.lock())
        session->MovedToScreenPoint(ToScreen(*window, e.locationInWindow), e.modifierFlags);
    if (e.type == EventType::LeftMouseUp)
        session->Drop();
    return true;
}

} // namespace QorPlatform::AppKit
