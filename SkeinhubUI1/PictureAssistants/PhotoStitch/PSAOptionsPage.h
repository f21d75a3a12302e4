#pragma once
// The last pages of the photo-stitch assistant, one per kind of photo stitch, each over
// a preview of the final design: the colour kinds' page, the colour-tile page with its
// tile width and density sheet, and the linear page with its thread colour.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include "Platform/Foundation/Object.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <memory>
#include <string>

class PSAModel;
class PSADensityWC;
class QorMeasurementEditUnbinder;
class QorViewPhoto;
namespace QorPlatform::AppKit {
class Stepper;
class TextField;
class Window;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) PSAOptionsPage : public QorAssistantPage {
    QOR_OBJECT(PSAOptionsPage, QorAssistantPage)
public:
    static constexpr const char* kKey = "PSAOptionsPage";
    static void Describe(QorPlatform::Foundation::ClassBuilder<PSAOptionsPage>& c);

    explicit PSAOptionsPage(std::shared_ptr<PSAModel> model);
    ~PSAOptionsPage() override;

    // Each page's layout has the page's key as its name.
    std::string nibName() const override { return key(); }
    std::string key() const override { return kKey; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZizidUzavevAssistant_EmbroideryOptions"); }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    // False once the page before has been activated.
    bool previousPagePressed() override;
    bool isLastPage() const override { return true; }

    // The final design's picture, made first when the model has none.
    void refreshPreview();

    const std::shared_ptr<PSAModel>& model() const { return m_model; }
    std::shared_ptr<QorViewPhoto> preview() const { return ctrlPreview.lock(); }
    bool isObservingModel() const { return m_observation.IsActive(); }

    std::weak_ptr<QorViewPhoto> ctrlPreview;

protected:
    virtual const char* previousPageKey() const { return "PSAChooseThreadColorsPage"; }
    // The page's window, for its sheets; null when the page is not shown.
    std::shared_ptr<QorPlatform::AppKit::Window> pageWindow();

    std::shared_ptr<PSAModel> m_model;

private:
    void showModelPreview();

    QorPlatform::Foundation::ObservationToken m_observation;
};

class __attribute__((visibility("default"))) PSAColorTileOptionsPage : public PSAOptionsPage {
    QOR_OBJECT(PSAColorTileOptionsPage, PSAOptionsPage)
public:
    static constexpr const char* kKey = "PSAColorTileOptionsPage";
    static constexpr float kMinTileWidthMm = 2.0f, kMaxTileWidthMm = 5.0f;
    // Formatter types of the width field: whole millimetres, or inches with two decimals.
    static constexpr int32_t kMillimetreType = 0, kInchType = 2;
    static void Describe(QorPlatform::Foundation::ClassBuilder<PSAColorTileOptionsPage>& c);

    explicit PSAColorTileOptionsPage(std::shared_ptr<PSAModel> model);
    ~PSAColorTileOptionsPage() override;

    std::string key() const override { return kKey; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZizidUzavevAssistant_ColorTileOptions"); }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;

    // Opens the density sheet; OK hands its density to the model.
    void onStitchTypeOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }
    // The density sheet while it is shown.
    const std::shared_ptr<PSADensityWC>& densityWindow() const { return m_densityWC; }

    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlColorTileWidthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlColorTileWidthST;

private:
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<PSADensityWC> m_densityWC;
};

class __attribute__((visibility("default"))) PSALinearOptionsPage : public PSAOptionsPage {
    QOR_OBJECT(PSALinearOptionsPage, PSAOptionsPage)
public:
    static constexpr const char* kKey = "PSALinearOptionsPage";
    static void Describe(QorPlatform::Foundation::ClassBuilder<PSALinearOptionsPage>& c);

    explicit PSALinearOptionsPage(std::shared_ptr<PSAModel> model);
    ~PSALinearOptionsPage() override;

    std::string key() const override { return kKey; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZizidUzavevAssistant_LinearOptions"); }

    // Opens the thread selector; OK with a chosen thread makes it the linear colour.
    void onChooseColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The thread selector while its sheet is shown.
    std::shared_ptr<ThreadSelectorViewController> threadSelector() const { return m_threadSheet.selector(); }

protected:
    const char* previousPageKey() const override { return "PSADesignSizePage"; }

private:
    ThreadSelectorSheet m_threadSheet;
};
