#pragma once
// The letter pages of the monogram assistant: the full letters (font, height, spacings,
// colours, stitch properties) and the small letters (font, colours, stitch properties,
// the height the engine made), one family on the page base; and their page routes.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAPageBaseVC.h"
#include "Platform/Foundation/DistributedNotifications.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class PopUpButton;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QorColorTableView;
class QorFontButton;
class QorMeasurementEditUnbinder;

// What the two letter pages share; `full` chooses the model's full- or small-letter side.
class __attribute__((visibility("default"))) MALetterVC : public MAPageBaseVC {
    QOR_OBJECT(MALetterVC, MAPageBaseVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MALetterVC>& c);
    // Said on the page's window when the chosen font cannot be opened.
    static constexpr const char* kFontNotOpenedMessage = "The font could not be opened.";
    MALetterVC(std::shared_ptr<MAModel> model, bool full);
    ~MALetterVC() override;

    void LoadView() override;
    void AwakeFromLayout() override;
    void uninitializePage() override;
    void activatePage() override;
    void reloadFontProperties();
    void onFontViewerPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onTableColorChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onStitchTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void handleEmbroideryFontsChanged();

    bool isFull() const { return m_full; }
    const char* defaultFont() const;
    std::shared_ptr<QorFontButton> ctrlFontViewerBtn() const { return m_ctrlFontViewerBtn.lock(); }
    std::shared_ptr<QorColorTableView> ctrlColorTable() const { return m_ctrlColorTable.lock(); }
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> ctrlFontStitchProperties() const
    {
        return m_ctrlFontStitchProperties.lock();
    }
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

protected:
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_ctrlLetterHeightTF, m_ctrlLetterSpacing1TF, m_ctrlLetterSpacing2TF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_ctrlLetterHeightST, m_ctrlLetterSpacing1ST, m_ctrlLetterSpacing2ST;

private:
    // The button's font to the model; when it cannot be opened the button goes back to
    // the font the model keeps.
    bool takeButtonFont(QorFontButton& button);
    void tellFontNotOpened();

    bool m_full;
    std::weak_ptr<QorFontButton> m_ctrlFontViewerBtn;
    std::weak_ptr<QorColorTableView> m_ctrlColorTable;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_ctrlFontStitchProperties;
    QorPlatform::Foundation::DistributedObserverId m_fontsObserver = 0;
};

class __attribute__((visibility("default"))) MAFullLetterVC : public MALetterVC {
    QOR_OBJECT(MAFullLetterVC, MALetterVC)
public:
    explicit MAFullLetterVC(std::shared_ptr<MAModel> model = nullptr) : MALetterVC(std::move(model), true) {}
    std::string title() const override;
    std::optional<std::string> helpID() const override { return "MonogramAssistant_FullLetter"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    bool nextPagePressed() override;
};

class __attribute__((visibility("default"))) MASmallLetterVC : public MALetterVC {
    QOR_OBJECT(MASmallLetterVC, MALetterVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<MASmallLetterVC>& c);
    explicit MASmallLetterVC(std::shared_ptr<MAModel> model = nullptr) : MALetterVC(std::move(model), false) {}
    std::string title() const override;
    std::optional<std::string> helpID() const override { return "MonogramAssistant_SmallLetter"; }
    void activatePage() override;
    bool nextPagePressed() override { return true; }
    const std::string& smallLetterHeightStr() const { return m_smallLetterHeightStr; }
    const std::string& smallLetterHeightTooltip() const { return m_smallLetterHeightTooltip; }

private:
    std::string m_smallLetterHeightStr, m_smallLetterHeightTooltip;
};
