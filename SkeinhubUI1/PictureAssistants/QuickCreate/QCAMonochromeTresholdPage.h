#pragma once
// The quick-create page of the trace and border methods that shows the picture reduced to
// black and white at the model's threshold, beside the picture it is made from, and leads
// each method on to its own options page.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
}
class QCAModel;

class __attribute__((visibility("default"))) QCAMonochromeTresholdPage : public QorAssistantPage {
    QOR_OBJECT(QCAMonochromeTresholdPage, QorAssistantPage)
public:
    static constexpr const char* kLayoutName = "QCAMonochromeTresholdPage";
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAMonochromeTresholdPage>& c);

    explicit QCAMonochromeTresholdPage(std::shared_ptr<QCAModel> model);

    std::string nibName() const override { return kLayoutName; }
    std::string title() const override;
    std::optional<std::string> helpID() const override
    {
        return std::string("ZadurUvoduzAssistant_MonochromeThreshold");
    }
    // Shows the source picture, then the black-and-white one; a new black-and-white
    // picture of the model (a moved threshold) is shown while the page is up.
    void activatePage() override;
    void deactivatePage() override;
    // A handed-over drawing goes back to the method page; otherwise trace to its outline
    // page and border to the design size. Each jump answers false.
    bool previousPagePressed() override;
    // Trace to its options, border to its own; any other type steps on.
    bool nextPagePressed() override;

    void refreshPreview();

    const std::shared_ptr<QCAModel>& model() const { return m_model; }

    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlThresholdSource, ctrlThresholdPreview;

private:
    std::shared_ptr<QCAModel> m_model;
    QorPlatform::Foundation::ObservationToken m_observation;
    bool m_refreshScheduled = false;
};

void RegisterQCAMonochromeTresholdPageLayout();
