/*
 * Makes the identity that ties a thread table to its document, and posts the notices to light a
 * colour or return it to normal, with that identity as the notice's object and the colour index in
 * its dictionary.
 */
#include "Apps/Embroidery/ControlPanels/HoverThreadTable.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Value.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

std::shared_ptr<HoverTableIdentifier> HoverTableIdentifier::makeWithDocument(const std::shared_ptr<EmbroideryDocument>& document)
{
    auto identifier = Foundation::Make<HoverTableIdentifier>();
    identifier->m_document = document;
    return identifier;
}

namespace {

void PostHoverColourNotice(const char* name, unsigned colourIndex, const std::shared_ptr<HoverTableIdentifier>& identifier)
{
    // The index is widened to a signed 64-bit value before posting, so an observer should read
    // kColourIndexKey as an int64_t.
    Foundation::NotificationCenter::Default().Post(
        name, identifier, Foundation::Value(Foundation::ValueDictionary{{kColourIndexKey, Foundation::Value(int64_t(colourIndex))}}));
}

} // namespace

void NotifyShouldHighlightDesignColour(unsigned colourIndex, const std::shared_ptr<HoverTableIdentifier>& identifier)
{
    PostHoverColourNotice(kHighLightDesignColourNotification, colourIndex, identifier);
}

void NotifyShouldUnhighlightDesignColour(unsigned colourIndex, const std::shared_ptr<HoverTableIdentifier>& identifier)
{
    PostHoverColourNotice(kNormalDesignColourNotification, colourIndex, identifier);
}

} // namespace QorSoftware::Studio
