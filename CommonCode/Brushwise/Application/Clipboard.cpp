/*
 * Keeps one read and one write function for the whole process and hands out copies of them, so
 * callers run a function outside the lock. A getter first makes sure the stand-by functions are
 * set, then copies its slot. Registering the general pasteboard simply sets both slots to
 * functions that talk to it.
 */
#include "Brushwise/Application/Clipboard.h"

#include "Platform/AppKit/Pasteboard.h"

#include <mutex>
#include <string>

namespace QorSoftware::Brushwise {

namespace {

struct ClipboardRegistry {
    std::recursive_mutex mutex;
    std::once_flag standBy;
    ClipboardReadFunction read;
    ClipboardWriteFunction write;
};

ClipboardRegistry& TheClipboardRegistry()
{
    static ClipboardRegistry registry;
    return registry;
}

void SetupDummyClipImplementationsIfNeeded(ClipboardRegistry& r)
{
    // Slots filled before the first get keep their function. After this has run, an emptied slot
    // stays empty, and calling the function got from it throws std::bad_function_call.
    std::call_once(r.standBy, [&r]() {
        std::lock_guard<std::recursive_mutex> lock(r.mutex);
        if (!r.read)
            r.read = []() { return optional<std::vector<std::uint8_t>>(); };
        if (!r.write)
            r.write = [](const std::vector<std::uint8_t>&) { return false; };
    });
}

} // namespace

ClipboardReadFunction GetClipboardReadFunction()
{
    ClipboardRegistry& r = TheClipboardRegistry();
    // Must come before the lock: with the mutex held, this thread could wait for the once-flag
    // while the thread running the set-up waits for the mutex.
    SetupDummyClipImplementationsIfNeeded(r);
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    return r.read;
}

ClipboardWriteFunction GetClipboardWriteFunction()
{
    ClipboardRegistry& r = TheClipboardRegistry();
    SetupDummyClipImplementationsIfNeeded(r);
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    return r.write;
}

void SetClipboardReadFunction(ClipboardReadFunction fn)
{
    ClipboardRegistry& r = TheClipboardRegistry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.read = std::move(fn);
}

void SetClipboardWriteFunction(ClipboardWriteFunction fn)
{
    ClipboardRegistry& r = TheClipboardRegistry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.write = std::move(fn);
}

void RegisterClipboardFunctions(EClipboardTarget target)
{
    if (target != EClipboardTarget::GeneralPasteboard)
        return;
    const auto type = std::make_shared<const std::string>(kBwdClipboardType);
    // The pasteboard's own answer is passed on: bytes beyond its cap are not stored,
    // and a copy that did not reach the clipboard must not report success.
    SetClipboardWriteFunction([type](const std::vector<std::uint8_t>& bytes) {
        QorPlatform::AppKit::Pasteboard& board = QorPlatform::AppKit::Pasteboard::General();
        // Declaring the type comes first, as an AppKit pasteboard takes data for declared types.
        board.DeclareTypes({*type}, nullptr);
        return board.SetData(bytes, *type);
    });
    SetClipboardReadFunction([type]() {
        std::optional<std::vector<std::uint8_t>> data = QorPlatform::AppKit::Pasteboard::General().DataForType(*type);
        if (!data)
            return optional<std::vector<std::uint8_t>>();
        return optional<std::vector<std::uint8_t>>(std::move(*data));
    });
}

} // namespace QorSoftware::Brushwise
