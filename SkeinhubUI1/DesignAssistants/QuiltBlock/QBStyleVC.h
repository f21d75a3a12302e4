#pragma once
// The first page of the quilt block assistant: one of the five styles, with a picture of
// the chosen one. The style decides the route through the rest of the assistant.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class Matrix;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) QBStyleVC : public QorAssistantPage {
    QOR_OBJECT(QBStyleVC, QorAssistantPage)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QBStyleVC>& c);
    QBStyleVC() = default;
    explicit QBStyleVC(std::shared_ptr<QBModel> model);

    // The picture resource of a style; empty outside 1 ... 5.
    static std::string StylePictureName(int style);

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_SelectQuiltBlockStyle"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;

    void onStyleChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QBModel>& model() const { return m_model; }
    std::shared_ptr<QorPlatform::Graphics::Image> styleImage() const { return m_styleImage; }
    void setStyleImage(std::shared_ptr<QorPlatform::Graphics::Image> image);

    std::weak_ptr<QorPlatform::AppKit::Matrix> ctrlStyles;
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlStyleImage;

private:
    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QorPlatform::Graphics::Image> m_styleImage;
};

// The page's layout, registered once.
void RegisterQBStyleVCLayout();
