#pragma once
// The border page of the monogram assistant: border kind, margin, and the appliqué
// stitch options sheet; and the page route back.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAPageBaseVC.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
class Window;
} // namespace QorPlatform::AppKit
namespace QorSoftware {
struct AppliqueOptions;
}
class AppliqueOptions;
class QorMeasurementEditUnbinder;
class AppliqueSelectionWC;

class __attribute__((visibility("default"))) MABorderVC : public MAPageBaseVC {
    QOR_OBJECT(MABorderVC, MAPageBaseVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MABorderVC>& c);
    static constexpr float kMaxMarginMm = 20;

    explicit MABorderVC(std::shared_ptr<MAModel> model = nullptr);
    std::string title() const override;
    std::optional<std::string> helpID() const override { return "MonogramAssistant_Border"; }
    void LoadView() override;
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;
    bool previousPagePressed() override;

    uint32_t stitchTypeTag() const { return m_stitchTypeTag; }
    void setStitchTypeTag(uint32_t tag);
    void onStitchTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onAppliqueOptions(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onStitchOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onChooseAppliqueFabric(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    const std::shared_ptr<AppliqueSelectionWC>& fabricChooser() const { return m_fabricChooser; }
    void onThreadColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    std::shared_ptr<ThreadSelectorViewController> threadSelector() const { return m_threadSheet.selector(); }
    const std::shared_ptr<::AppliqueOptions>& optionsView() const { return m_optionsView; }
    // The sheet open for the appliqué options, null when none.
    std::shared_ptr<QorPlatform::AppKit::Window> sheet() const { return m_sheet ? m_sheet : m_threadSheet.window(); }

    // The stored options shown in the options view (lengths in mm), and back.
    static void FillAppliqueOptions(::AppliqueOptions& view, const QorSoftware::AppliqueOptions& stored);
    static QorSoftware::AppliqueOptions AppliqueOptionsFromView(const ::AppliqueOptions& view);

private:
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_ctrlMarginTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_ctrlMarginST;
    uint32_t m_stitchTypeTag = 1;
    std::shared_ptr<QorPlatform::AppKit::Window> m_sheet;
    std::shared_ptr<::AppliqueOptions> m_optionsView;
    ThreadSelectorSheet m_threadSheet;
    std::shared_ptr<AppliqueSelectionWC> m_fabricChooser;
    // The page's window, where its sheets are shown; null while the page has none.
    std::shared_ptr<QorPlatform::AppKit::Window> sheetParent() const;
};
