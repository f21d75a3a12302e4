#include "Apps/Embroidery/Filmstrip/FilmstripDocumentReader.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"

namespace QorSoftware::Studio {

namespace {

class DocumentFilmstripReader final : public EmbroideryEditing::IFilmstripDesignReader {
public:
    explicit DocumentFilmstripReader(const std::shared_ptr<EmbroideryDocument>& document) : m_document(document) {}

    std::vector<Item> ReadSubdesignsAndGroups(EmbroideryEditing::IDrawContext& context) override
    {
        auto document = m_document.lock();
        if (!document)
            return {};
        auto list = document->getDesignsList();
        if (!list)
            return {};
        // The engine reader reads the list it is given: keep both until the next read.
        auto reader = EmbroideryEditing::MakeFilmstripDesignReader(list.get());
        m_reader = std::move(reader);
        m_list = std::move(list);
        return m_reader->ReadSubdesignsAndGroups(context);
    }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> m_reader;
    std::shared_ptr<EmbroideryEditing::CDesignElementList> m_list;
};

} // namespace

std::unique_ptr<EmbroideryEditing::IFilmstripDesignReader> MakeFilmstripDesignReader(
    const std::shared_ptr<EmbroideryDocument>& document)
{
    return std::make_unique<DocumentFilmstripReader>(document);
}

} // namespace QorSoftware::Studio
