#pragma once
// The collection view items of the word sculpt shape and colour-theme galleries: each
// loads the library layout of its own name, whatever name it is made with, and shows
// the item's picture with its name (under the swatch, as a tooltip of an outline).
#include "Platform/AppKit/CollectionView.h"
#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class TextField;
}

class __attribute__((visibility("default"))) WordSculptShapeCVI : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(WordSculptShapeCVI, QorPlatform::AppKit::CollectionViewItem)
public:
    static constexpr const char* kLayoutName = "WordSculptShapeCVI";
    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculptShapeCVI>& c);
    // The name given is not used.
    explicit WordSculptShapeCVI(const std::string& layoutName = {});

    void LoadView() override;
    void ViewDidLoad() override;
    std::shared_ptr<QorPlatform::AppKit::ImageView> imageView() const { return m_imageView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> nameField() const { return m_nameField.lock(); }
    std::shared_ptr<QorPlatform::AppKit::View> highlightBox() const { return m_box.lock(); }

protected:
    struct OwnLayout {
        const char* name;
    };
    explicit WordSculptShapeCVI(OwnLayout layout);

private:
    void ShowItem();
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_nameField;
    std::weak_ptr<QorPlatform::AppKit::View> m_box;
    QorGalleryItemObservations m_observations;
};

class __attribute__((visibility("default"))) WordSculptColorThemeCVI : public WordSculptShapeCVI {
    QOR_OBJECT(WordSculptColorThemeCVI, WordSculptShapeCVI)
public:
    static constexpr const char* kLayoutName = "WordSculptColorThemeCVI";
    explicit WordSculptColorThemeCVI(const std::string& layoutName = {});

    // No spacing between items, one point round each section.
    static void adjustFlowLayout(QorCVLeftFlowLayout& layout);
};
