/*
 * Registers the item's picture, name, enabled flag and index as properties under string names; the
 * picture gets only a getter, the other three can also be written.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeItem.h"

#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/Image.h"

using QorPlatform::Foundation::Value;

void WordSculptShapeItem::Describe(QorPlatform::Foundation::ClassBuilder<WordSculptShapeItem>& c)
{
    c.Property("image",
               [](const WordSculptShapeItem& m) {
                   // An item without a picture gives an empty Value, not an ImageValue holding
                   // null.
                   return m.image() ? Value(std::make_shared<QorPlatform::AppKit::ImageValue>(m.image())) : Value();
               })
        .Property("name", [](const WordSculptShapeItem& m) { return m.name(); },
                  [](WordSculptShapeItem& m, const std::string& v) { m.setName(v); })
        .Property("isEnabled", &WordSculptShapeItem::isEnabled, &WordSculptShapeItem::setIsEnabled)
        .Property("index", [](const WordSculptShapeItem& m) { return int64_t(m.index()); },
                  [](WordSculptShapeItem& m, int64_t v) { m.setIndex(int(v)); });
}
