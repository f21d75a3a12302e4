#pragma once
// The photo-stitch page on which one of the five kinds of photo stitch is chosen: colour,
// sepia, monochrome, colour tiles or linear. It describes and shows the chosen kind.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Graphics/Image.h"

#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class Matrix;
} // namespace QorPlatform::AppKit
class PSAModel;

class __attribute__((visibility("default"))) PSAChooseTypePage : public QorAssistantPage {
    QOR_OBJECT(PSAChooseTypePage, QorAssistantPage)
public:
    static constexpr const char* kLayoutName = "PSAChooseTypePage";
    static void Describe(QorPlatform::Foundation::ClassBuilder<PSAChooseTypePage>& c);

    explicit PSAChooseTypePage(std::shared_ptr<PSAModel> model);

    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZizidUzavevAssistant_ChooseType"); }
    void activatePage() override;

    // The type control's action: describes and shows the model's current type; a type
    // outside 1 to 5 changes nothing.
    void onTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<PSAModel>& model() const { return m_model; }
    std::shared_ptr<QorPlatform::Graphics::Image> typeImage() const;
    void setTypeImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    std::string typeDescription() const;
    void setTypeDescription(std::string text);
    std::shared_ptr<QorPlatform::AppKit::Matrix> typeSelection() const { return m_typeSelection.lock(); }
    void setTypeSelection(const std::shared_ptr<QorPlatform::AppKit::Matrix>& matrix) { m_typeSelection = matrix; }

    // The description (English) and picture name of a type; empty for an unknown one.
    static const char* DescriptionForType(uint64_t type);
    static const char* PictureNameForType(uint64_t type);

    // Shows typeImage.
    std::weak_ptr<QorPlatform::AppKit::ImageView> typeImageView;

private:
    std::shared_ptr<PSAModel> m_model;
    std::weak_ptr<QorPlatform::AppKit::Matrix> m_typeSelection;
    // Read by bindings; kept behind a lock as the platform's atomic properties are.
    mutable std::mutex m_lock;
    std::shared_ptr<QorPlatform::Graphics::Image> m_typeImage;
    std::string m_typeDescription;
};

void RegisterPSAChooseTypePageLayout();
