/*
 * Keeps the current cursor, a stack of saved ones and a hide count for the whole process, and
 * tells the application's backend when what is shown changes. Push and Pop both go through Set, so
 * the backend hears of them the same way. The state is shared without a lock, so callers must not
 * change it from several threads at once.
 */
#include "Platform/AppKit/Cursor.h"

#include "Platform/AppKit/Application.h"

#include <vector>

namespace QorPlatform::AppKit {

namespace {
std::shared_ptr<Cursor> Standard(const char* name, Foundation::Point hotSpot)
{
    return std::make_shared<Cursor>(name, nullptr, hotSpot);
}
struct CursorState {
    // Null until a cursor has been set; Current then answers with the arrow.
    std::shared_ptr<Cursor> current;
    std::vector<std::shared_ptr<Cursor>> stack;
    int hidden = 0;
};
CursorState& State()
{
    static CursorState state;
    return state;
}
} // namespace

// The static pointer makes each standard cursor one object for the life of the process, which
// comparison by identity depends on. #Name turns the method's name into the cursor's name.
#define QOR_STANDARD_CURSOR(Name, x, y)                              \
    std::shared_ptr<Cursor> Cursor::Name()                           \
    {                                                                \
        static const auto cursor = Standard(#Name, {x, y});          \
        return cursor;                                               \
    }
QOR_STANDARD_CURSOR(Arrow, 0, 0)
QOR_STANDARD_CURSOR(IBeam, 4, 9)
QOR_STANDARD_CURSOR(Crosshair, 8, 8)
QOR_STANDARD_CURSOR(PointingHand, 5, 0)
QOR_STANDARD_CURSOR(OpenHand, 8, 8)
QOR_STANDARD_CURSOR(ClosedHand, 8, 8)
QOR_STANDARD_CURSOR(ResizeLeftRight, 8, 8)
QOR_STANDARD_CURSOR(ResizeUpDown, 8, 8)
QOR_STANDARD_CURSOR(OperationNotAllowed, 0, 0)
QOR_STANDARD_CURSOR(DragCopy, 0, 0)
#undef QOR_STANDARD_CURSOR

void Cursor::Set()
{
    // Cursors are held by shared pointers; the current one stays alive while current.
    State().current = shared_from_this();
    if (auto* b = Application::Shared()->GetBackend())
        b->CursorChanged(*this);
}

void Cursor::Push()
{
    // Current gives the arrow when nothing was set, so the stack holds no null and Pop can call
    // Set directly.
    State().stack.push_back(Current());
    Set();
}

void Cursor::Pop()
{
    auto& s = State();
    if (s.stack.empty())
        return;
    // Copied out first, since pop_back may release the last other reference.
    auto c = s.stack.back();
    s.stack.pop_back();
    c->Set();
}

std::shared_ptr<Cursor> Cursor::Current()
{
    auto& s = State();
    return s.current ? s.current : Arrow();
}

void Cursor::Hide()
{
    if (State().hidden++ == 0)
        if (auto* b = Application::Shared()->GetBackend())
            b->CursorHidden(true);
}

void Cursor::Unhide()
{
    auto& s = State();
    // Surplus calls are ignored and the count stays at zero. After two Hide calls the first Unhide
    // goes from 2 to 1 and returns; the second reaches 0 and tells the backend.
    if (s.hidden == 0 || --s.hidden > 0)
        return;
    if (auto* b = Application::Shared()->GetBackend())
        b->CursorHidden(false);
}

bool Cursor::IsHidden() { return State().hidden > 0; }

void Cursor::ResetForTesting() { State() = CursorState{}; }

} // namespace QorPlatform::AppKit
