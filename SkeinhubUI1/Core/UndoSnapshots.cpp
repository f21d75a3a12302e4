/*
 * Wraps a registration so that it runs at most once, and logs checkpoint names. Copies of the
 * callback share the counter and the function through shared pointers.
 */
#include "SkeinhubUI1/Core/UndoSnapshots.h"

#include "Platform/Foundation/Log.h"

#include <atomic>

namespace QorSoftware::ObjC {

OneShotCheckpoint MakeOneShotCheckpoint(std::function<void(const std::string& name)> registerStep)
{
    auto calls = std::make_shared<std::atomic<uint64_t>>(0);
    auto step = std::make_shared<std::function<void(const std::string&)>>(std::move(registerStep));
    return [calls, step](const std::string& name) {
        // fetch_add returns the count before the call, so only the first caller sees 0, even when
        // several threads call at once.
        if (calls->fetch_add(1) != 0 || !*step)
            return;
        // The snapshot it holds is needed no more once registered.
        auto run = std::move(*step);
        *step = nullptr;
        // Run from a local, so what the function captured is released on return even if copies of
        // the callback live on.
        run(name);
    };
}

void LogCheckpoint(const std::string& name, const std::string& given)
{
    if (name == given)
        QorPlatform::Foundation::Log("checkpoint - %s", name.c_str());
    else
        QorPlatform::Foundation::Log("checkpoint - %s (%s)", name.c_str(), given.c_str());
}

} // namespace QorSoftware::ObjC
