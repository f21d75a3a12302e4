/*
 * Registers layout builders by name with the user-interface model and keeps its own list of those
 * names. The library's own table goes in first, under a once flag that each public function passes
 * through, and other libraries' layouts follow. Loading checks the list before it asks the model,
 * so a name registered elsewhere is refused here.
 */
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include "Platform/Foundation/Object.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

struct LibraryLayout {
    const char* name;
    QorPlatform::AppKit::LayoutBuilder builder;
};

// One row per layout, added with the class that loads it (the file browser, the player,
// the galleries, the 3D view, the font viewer ...).
std::vector<LibraryLayout> Layouts() { return {}; }

std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

void RegisterQorUIFrameworkLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (LibraryLayout& layout : Layouts()) {
            QorPlatform::AppKit::RegisterLayout(layout.name, std::move(layout.builder));
            Names().push_back(layout.name);
        }
    });
}

void AddQorUIFrameworkLayouts(std::vector<std::pair<std::string, QorPlatform::AppKit::LayoutBuilder>> layouts)
{
    // Done first so that the library's own layouts win over an added one of the same name.
    RegisterQorUIFrameworkLayouts();
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    for (auto& [name, builder] : layouts) {
        // The list grows inside the loop, so a name repeated within one call is skipped too.
        if (std::find(Names().begin(), Names().end(), name) != Names().end())
            continue;
        QorPlatform::AppKit::RegisterLayout(name, std::move(builder));
        Names().push_back(name);
    }
}

const std::vector<std::string>& QorUIFrameworkLayoutNames()
{
    RegisterQorUIFrameworkLayouts();
    // The live list, not a copy: later additions show through the reference.
    return Names();
}

std::vector<std::shared_ptr<QorPlatform::Foundation::Object>>
LoadQorUIFrameworkLayout(const std::string& name, const std::shared_ptr<QorPlatform::Foundation::Object>& owner)
{
    RegisterQorUIFrameworkLayouts();
    for (const std::string& known : Names())
        if (known == name)
            return QorPlatform::AppKit::LoadLayout(name, owner);
    throw QorPlatform::Foundation::ObjectError("the library has no layout named '" + name + "'");
}
