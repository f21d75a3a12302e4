#pragma once
// What a panel's thread table posts while the pointer rests on a colour: the two
// application-wide notices and the identity that travels with them. The design views of
// the same document light that colour; the table itself comes with the panels.
#include "Platform/Foundation/Object.h"

#include <memory>

namespace QorSoftware::Studio {

class EmbroideryDocument;

inline constexpr const char* kHighLightDesignColourNotification = "QorHighLightDesignColour";
inline constexpr const char* kNormalDesignColourNotification = "QorNormalDesignColour";
inline constexpr const char* kColourIndexKey = "QorColourIndex";

// Held weakly, so that a notice never keeps the document alive.
class HoverTableIdentifier : public QorPlatform::Foundation::Object {
    QOR_OBJECT(HoverTableIdentifier, QorPlatform::Foundation::Object)
public:
    static std::shared_ptr<HoverTableIdentifier> makeWithDocument(const std::shared_ptr<EmbroideryDocument>& document);
    std::shared_ptr<EmbroideryDocument> embroideryDocument() const { return m_document.lock(); }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
};

void NotifyShouldHighlightDesignColour(unsigned colourIndex, const std::shared_ptr<HoverTableIdentifier>& identifier);
void NotifyShouldUnhighlightDesignColour(unsigned colourIndex, const std::shared_ptr<HoverTableIdentifier>& identifier);

} // namespace QorSoftware::Studio
