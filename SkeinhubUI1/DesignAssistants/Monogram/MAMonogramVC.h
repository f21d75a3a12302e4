#pragma once
// The first page of the monogram assistant: the monogram type from a pop-up, the
// envelope from a gallery of the type's envelopes grouped by category, and the letters;
// with the gallery's item model and item and the one-character text field.
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAPageBaseVC.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
} // namespace QorPlatform::AppKit
class QorGalleryView;

// One envelope of the gallery.
class __attribute__((visibility("default"))) MAEnvelopeItemModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(MAEnvelopeItemModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MAEnvelopeItemModel>& c);
    std::string category, name;
    std::shared_ptr<QorPlatform::Graphics::Image> image;
};

class __attribute__((visibility("default"))) MAMonogramCVI : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(MAMonogramCVI, QorPlatform::AppKit::CollectionViewItem)
public:
    static constexpr const char* kLayoutName = "MAMonogramCVI";
    static void Describe(QorPlatform::Foundation::ClassBuilder<MAMonogramCVI>& c);
    MAMonogramCVI() : CollectionViewItem(kLayoutName) {}
    void LoadView() override;
    // The picture follows the represented envelope.
    void ViewDidLoad() override;
    std::shared_ptr<QorPlatform::AppKit::ImageView> imageView() const { return m_imageView.lock(); }

private:
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    QorPlatform::Foundation::ObservationToken m_represented;
};

// Keeps the first character of what is typed, so a binding receives at most one.
class __attribute__((visibility("default"))) MASingleCharTextField : public QorPlatform::AppKit::TextField {
    QOR_OBJECT(MASingleCharTextField, QorPlatform::AppKit::TextField)
public:
    using TextField::TextField;
    void TextDidChange() override;
};

class __attribute__((visibility("default"))) MAMonogramVC : public MAPageBaseVC {
    QOR_OBJECT(MAMonogramVC, MAPageBaseVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MAMonogramVC>& c);
    static constexpr double kItemSide = 75;
    // The type flags of the pop-up's tags 0 to 10.
    static constexpr int32_t kTypeFlags[] = {1, 2, 18, 34, 4, 20, 36, 68, 52, 84, 100};
    static constexpr uint32_t kThreeLettersTag = 4;

    using MAPageBaseVC::MAPageBaseVC;
    std::string title() const override;
    std::optional<std::string> helpID() const override { return "MonogramAssistant_Monogram"; }
    void LoadView() override;
    void AwakeFromLayout() override;
    void activatePage() override;

    uint32_t monogramTypeTag() const { return m_monogramTypeTag; }
    void setMonogramTypeTag(uint32_t tag);
    int32_t selectedTypeFlag() const;
    void selectTypeByFlag(int32_t flags);
    void onMonogramTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void reloadEnvelopes();
    void onEnvelopeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::shared_ptr<QorPlatform::AppKit::PopUpButton> ctrlMonogramType() const { return m_ctrlMonogramType.lock(); }
    std::shared_ptr<QorGalleryView> ctrlEnvelopesGallery() const { return m_ctrlEnvelopesGallery.lock(); }

private:
    uint32_t m_monogramTypeTag = 0;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_ctrlMonogramType;
    std::weak_ptr<QorGalleryView> m_ctrlEnvelopesGallery;
};
