/*
 * Runs container changes strictly one at a time. A change begun inside another is queued, and the
 * outermost call empties the queue in order before it returns, so a nested call returns before its
 * own change has run.
 */
#include "Platform/AppKit/ContainerChanges.h"

#include "Platform/Foundation/ExceptionReport.h"

#include <deque>

namespace QorPlatform::AppKit {

namespace {
struct Changes {
    bool running = false;
    std::deque<std::function<void()>> waiting;
};
Changes& State()
{
    static Changes changes;
    return changes;
}
} // namespace

bool IsInContainerChange() { return State().running; }

void PerformContainerChange(std::function<void()> change)
{
    Changes& s = State();
    if (s.running) {
        s.waiting.push_back(std::move(change));
        return;
    }
    s.running = true;
    Foundation::RunGuarded("container change", change);
    // Each waiting change runs whole before the next; those it begins queue behind it.
    while (!s.waiting.empty()) {
        // Taken off the queue before it runs, since it may add changes itself.
        auto next = std::move(s.waiting.front());
        s.waiting.pop_front();
        Foundation::RunGuarded("container change", next);
    }
    s.running = false;
}

} // namespace QorPlatform::AppKit
