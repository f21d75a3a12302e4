#pragma once
// The fill and line a newly drawn object gets: each document may keep its own pair,
// the others share the application's. A process-wide table keyed by the document,
// behind one lock; the document drops its entry when it goes.
#include "Brushwise/Draw/FillLineProperties.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::Brushwise {

class IDocument;

struct DrawObjectCreateSettings {
    std::shared_ptr<const FillProperties> fill;
    std::shared_ptr<const LineProperties> line;
    // Set by the getters: 1 the document's own pair, 2 the application's.
    std::int32_t source = 0;
};

DrawObjectCreateSettings DrawObjectCreateSettingsForDocument(const IDocument* document);
DrawObjectCreateSettings DrawObjectCreateSettingsForApplication();
void SetDrawObjectCreateSettingsForDocument(const IDocument* document, DrawObjectCreateSettings settings);
void ClearDrawObjectCreateSettingsForDocument(const IDocument* document);
void SetDrawObjectCreateSettingsForApplication(DrawObjectCreateSettings settings);
// Edits copies of the document's current pair (a record is replaced only when its
// function answers true) and stores the pair as the document's own. The functions
// run without the lock.
void UpdateDrawObjectsSettings(const IDocument& document, const std::function<bool(LineProperties&)>& line,
                               const std::function<bool(FillProperties&)>& fill);

class CNode;
// The document's fill and line for new objects given to every path of the tree (a record
// the settings lack leaves the paths' own); groups are left alone.
void ApplyDrawObjectCreateSettings(const IDocument& document, CNode& tree);

} // namespace QorSoftware::Brushwise
