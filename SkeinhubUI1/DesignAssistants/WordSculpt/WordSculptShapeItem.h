#pragma once
// The item models of the word sculpt assistant's shape and colour-theme galleries: the
// picture and name shown, and the position of the shape or theme in the engine
// controller's list, which is what a choice sets on the parameters.
#include "Platform/Foundation/Object.h"
#include "WordSculpt/Shape.h"

#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) WordSculptShapeItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(WordSculptShapeItem, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculptShapeItem>& c);

    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image) { m_image = std::move(image); }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // Never set by the assistant; the item views do not show it.
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool on) { m_isEnabled = on; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    std::string m_name;
    bool m_isEnabled = false;
    int m_index = 0;
};

// The same with the shape it stands for (a copy); the galleries do not make it.
class __attribute__((visibility("default"))) WordSculptColorThemeItem : public WordSculptShapeItem {
    QOR_OBJECT(WordSculptColorThemeItem, WordSculptShapeItem)
public:
    QorSoftware::WordSculpt::Shape shape() const { return m_shape; }
    void setShape(const QorSoftware::WordSculpt::Shape& shape) { m_shape = shape; }

private:
    QorSoftware::WordSculpt::Shape m_shape;
};
