#pragma once
// The page on which the width and height of the design to be made from the picture are
// set, in millimetres or inches, next to a preview. The model decides how the two values
// depend on each other; the quick-create and photo-stitch size pages derive from it.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include <memory>

class QorMeasurementEditUnbinder;
class QorViewPhoto;
namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

// What the page needs of its model; the model is also an object whose
// "outputDesignWidth" and "outputDesignHeight" (millimetres) are observable properties.
class QorDesignSizeModelProtocol {
public:
    virtual ~QorDesignSizeModelProtocol() = default;
    virtual std::shared_ptr<QorPlatform::Graphics::Image> designSizePreviewImage() = 0;
    virtual double outputDesignWidth() const = 0;
    virtual void setOutputDesignWidth(double mm) = 0;
    virtual double outputDesignHeight() const = 0;
    virtual void setOutputDesignHeight(double mm) = 0;
    virtual bool isMetric() const = 0;
};

class __attribute__((visibility("default"))) QorPageDesignSize : public QorAssistantPage {
    QOR_OBJECT(QorPageDesignSize, QorAssistantPage)
public:
    static constexpr float kMinSideMm = 10, kMaxSideMm = 1000;
    // Formatter types of the length fields: millimetres with one decimal, inches with three.
    static constexpr int32_t kMillimetreType = 1, kInchType = 3;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPageDesignSize>& c);
    // The model answers QorDesignSizeModelProtocol.
    explicit QorPageDesignSize(std::shared_ptr<QorPlatform::Foundation::Object> model);
    ~QorPageDesignSize() override;

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "AssistantCommon_DesignSize"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;
    void activatePage() override;

    const std::shared_ptr<QorPlatform::Foundation::Object>& model() const { return m_model; }
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlWidthTF, ctrlHeightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlWidthST, ctrlHeightST;
    std::weak_ptr<QorViewPhoto> ctrlPreview;

private:
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<QorPlatform::Foundation::Object> m_model;
    QorDesignSizeModelProtocol* m_protocol = nullptr;
};
