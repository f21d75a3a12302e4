#pragma once
// The last page of a border in the quick-create assistant: the preview of the border,
// its thread colour, the stitch options of the border method (the object editor, or the
// appliqué properties sheet), and the appliqué fabric and appliqué options.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAExpressOptionsPage.h"

class AppliqueOptions;
class AppliquePropertiesWC;
class AppliqueSelectionWC;

class __attribute__((visibility("default"))) QCABorderOptionsPage : public QCAExpressOptionsPage {
    QOR_OBJECT(QCABorderOptionsPage, QCAExpressOptionsPage)
public:
    static constexpr const char* kKey = "QCABorderOptionsPage";

    static void Describe(QorPlatform::Foundation::ClassBuilder<QCABorderOptionsPage>& c);
    explicit QCABorderOptionsPage(std::shared_ptr<QCAModel> model);
    ~QCABorderOptionsPage() override;

    std::string key() const override { return kKey; }
    std::string title() const override;
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_BorderOptions"); }
    // A handed-over picture goes back to the method page, else to the black-and-white
    // picture; false once that page has been activated.
    bool previousPagePressed() override;

    void onOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    // The fabric sheet; OK makes its choice the border's appliqué.
    void chooseAppliqueFabric(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The appliqué options sheet: method, piece margin and placement line.
    void appliqueOptions(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // The sheets while they are shown.
    const std::shared_ptr<AppliqueSelectionWC>& fabricSheet() const { return m_fabricWC; }
    const std::shared_ptr<AppliqueOptions>& appliqueOptionsView() const { return m_appliqueOptions; }
    const std::shared_ptr<AppliquePropertiesWC>& appliquePropertiesSheet() const { return m_propertiesWC; }

private:
    std::shared_ptr<AppliqueSelectionWC> m_fabricWC;
    std::shared_ptr<AppliqueOptions> m_appliqueOptions;
    std::shared_ptr<QorPlatform::AppKit::Window> m_appliqueOptionsWindow;
    std::shared_ptr<AppliquePropertiesWC> m_propertiesWC;
};
