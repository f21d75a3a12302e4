/*
 * Looks up, edits and stores the fill and line for new objects, and copies them onto the paths of
 * a tree. Lookups try the document's entry first and fall back to the application's pair; they
 * return a copy, so callers go on without the lock. An update is a locked read, an unlocked edit
 * and a locked store.
 */
#include "Brushwise/Application/ObjectCreateSettings.h"

#include "Brushwise/Draw/PathBase.h"

#include <map>
#include <mutex>

namespace QorSoftware::Brushwise {

namespace {

DrawObjectCreateSettings MakeApplicationCreateSettings()
{
    auto fill = std::make_shared<FillProperties>();
    fill->kind = 1;
    fill->color = 0xFFD18EE5;
    auto line = std::make_shared<LineProperties>();
    line->color = 0xFFA43CAC;
    return {fill, line, 0};
}

struct CreateSettingsTable {
    std::mutex lock;
    std::map<const IDocument*, DrawObjectCreateSettings> documents;
    DrawObjectCreateSettings application = MakeApplicationCreateSettings();
};

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds a finished table.
CreateSettingsTable& CreateSettings()
{
    static CreateSettingsTable table;
    return table;
}

} // namespace

DrawObjectCreateSettings DrawObjectCreateSettingsForDocument(const IDocument* document)
{
    {
        // The inner block releases the lock before the fallback below, which takes the same
        // non-recursive mutex and would otherwise deadlock.
        CreateSettingsTable& t = CreateSettings();
        const std::lock_guard<std::mutex> hold(t.lock);
        const auto found = t.documents.find(document);
        if (found != t.documents.end()) {
            DrawObjectCreateSettings own = found->second;
            own.source = 1;
            return own;
        }
    }
    return DrawObjectCreateSettingsForApplication();
}

DrawObjectCreateSettings DrawObjectCreateSettingsForApplication()
{
    CreateSettingsTable& t = CreateSettings();
    const std::lock_guard<std::mutex> hold(t.lock);
    DrawObjectCreateSettings shared = t.application;
    shared.source = 2;
    return shared;
}

void SetDrawObjectCreateSettingsForDocument(const IDocument* document, DrawObjectCreateSettings settings)
{
    CreateSettingsTable& t = CreateSettings();
    const std::lock_guard<std::mutex> hold(t.lock);
    t.documents[document] = std::move(settings);
}

void ClearDrawObjectCreateSettingsForDocument(const IDocument* document)
{
    CreateSettingsTable& t = CreateSettings();
    const std::lock_guard<std::mutex> hold(t.lock);
    t.documents.erase(document);
}

void SetDrawObjectCreateSettingsForApplication(DrawObjectCreateSettings settings)
{
    CreateSettingsTable& t = CreateSettings();
    const std::lock_guard<std::mutex> hold(t.lock);
    t.application = std::move(settings);
}

// A document without an entry starts from the application's pair. The store runs even when both
// functions answer false, so from then on the document has its own entry and later application
// changes no longer reach it.
void UpdateDrawObjectsSettings(const IDocument& document, const std::function<bool(LineProperties&)>& line,
                               const std::function<bool(FillProperties&)>& fill)
{
    DrawObjectCreateSettings settings = DrawObjectCreateSettingsForDocument(&document);
    if (settings.line) {
        // The record may be shared with the application's pair or other holders, so a changed copy
        // replaces the pointer and they keep the old values.
        LineProperties copy = *settings.line;
        if (line(copy))
            settings.line = std::make_shared<const LineProperties>(std::move(copy));
    }
    if (settings.fill) {
        FillProperties copy = *settings.fill;
        if (fill(copy))
            settings.fill = std::make_shared<const FillProperties>(std::move(copy));
    }
    SetDrawObjectCreateSettingsForDocument(&document, std::move(settings));
}

void ApplyDrawObjectCreateSettings(const IDocument& document, CNode& tree)
{
    // One snapshot serves the whole tree, so every path gets the same pair even if the settings
    // change meanwhile.
    const DrawObjectCreateSettings settings = DrawObjectCreateSettingsForDocument(&document);
    for (CNode& node : NodeRange(tree)) {
        auto* path = node.IsPathNode() ? dynamic_cast<CPathBase*>(&node) : nullptr;
        if (!path)
            continue;
        if (settings.fill)
            path->fill = *settings.fill;
        if (settings.line)
            path->line = *settings.line;
    }
}

} // namespace QorSoftware::Brushwise
