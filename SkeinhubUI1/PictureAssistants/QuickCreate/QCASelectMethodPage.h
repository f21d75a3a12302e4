#pragma once
// The quick-create page on which the kind of design is chosen: an embroidery of satin and
// fill areas, a traced design or a border. It describes and shows the chosen method and,
// for a drawing handed over by the caller, skips the picture pages on Continue.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Graphics/Image.h"

#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class Matrix;
} // namespace QorPlatform::AppKit
class QCAModel;

class __attribute__((visibility("default"))) QCASelectMethodPage : public QorAssistantPage {
    QOR_OBJECT(QCASelectMethodPage, QorAssistantPage)
public:
    static constexpr const char* kLayoutName = "QCASelectMethodPage";
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCASelectMethodPage>& c);

    explicit QCASelectMethodPage(std::shared_ptr<QCAModel> model);

    std::string nibName() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_SelectMethod"); }
    void activatePage() override;
    // In the given-picture mode the page jumps to the method's first own page itself and
    // answers false; otherwise the window moves on in order.
    bool nextPagePressed() override;

    // The choice controls' action: describes and shows the model's current type.
    void onTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QCAModel>& model() const { return m_model; }
    std::shared_ptr<QorPlatform::Graphics::Image> typeImage() const;
    std::string typeDescription() const;

    // The description (English) and picture name of a type; empty for an unknown one.
    static const char* DescriptionForType(uint64_t type);
    static const char* PictureNameForType(uint64_t type);
    // The key of the method's first page after the picture pages; none for an unknown type.
    static const char* FirstOwnPageForType(uint64_t type);

    std::weak_ptr<QorPlatform::AppKit::Matrix> ctrlType;
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlTypeImage;

private:
    std::shared_ptr<QCAModel> m_model;
    // Read by bindings; kept behind a lock as the platform's atomic properties are.
    mutable std::mutex m_lock;
    std::shared_ptr<QorPlatform::Graphics::Image> m_typeImage;
    std::string m_typeDescription;
};

void RegisterQCASelectMethodPageLayout();
