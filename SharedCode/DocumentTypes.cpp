/*
 * Groups the suite's file kinds by type identifier into document types and registers them with the
 * controller, the program's own type ahead of the viewers. Types are gathered completely before
 * any is registered, because a later kind can still add an ending to an earlier type.
 */
#include "SharedCode/DocumentTypes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace QorSoftware::Services {

using namespace QorPlatform;

void RegisterDocumentTypesFromFileKinds(AppKit::DocumentController& dc, const std::string& ownType,
                                        const std::function<std::shared_ptr<AppKit::Document>()>& make,
                                        const std::function<bool(const FileKind&)>& opens)
{
    // One type per identifier, its endings gathered from the kinds.
    std::vector<AppKit::DocumentType> types;
    // Holds positions in types, not pointers, because the vector moves its elements as it grows.
    std::map<std::string, size_t> byName;
    for (const auto& kind : FileKinds()) {
        const std::string name = kind.typeIdentifier;
        const bool own = name == ownType;
        // The program's own kinds are taken without asking opens.
        if (!own && !opens(kind))
            continue;
        auto [it, added] = byName.emplace(name, types.size());
        if (added) {
            AppKit::DocumentType t;
            t.name = name;
            t.role = own ? AppKit::DocumentRole::Editor : AppKit::DocumentRole::Viewer;
            t.make = make;
            types.push_back(std::move(t));
        }
        auto& t = types[it->second];
        t.extensions.push_back(kind.extension);
        if (kind.mimeType && *kind.mimeType)
            t.mimeTypes.push_back(kind.mimeType);
    }
    // Stable, so the viewer types keep the order of the file kinds.
    std::stable_partition(types.begin(), types.end(), [](const auto& t) { return t.role == AppKit::DocumentRole::Editor; });
    for (auto& t : types)
        dc.RegisterType(std::move(t));
}

} // namespace QorSoftware::Services
