#pragma once
// The filmstrip's rows of a document: read from the document's design list each time,
// through a fresh engine reader that is kept until the next read, so the rows of the last
// read stay backed by their reader.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"

#include <memory>

namespace QorSoftware::Studio {

class EmbroideryDocument;

// The document is held weakly: once it has gone, or while it has no design list, a read
// gives no rows.
std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> MakeFilmstripDesignReader(
    const std::shared_ptr<EmbroideryDocument>& document);

} // namespace QorSoftware::Studio
