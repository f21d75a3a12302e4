#pragma once
// The word sculpt assistant: two pages in a tab view (the outline: shape, colour theme,
// size, border stitch; the words: text, fonts, size, margin), three buttons along the
// bottom and a help button. The parameters live in WordSculptParams; the engine makes
// the border and words designs in the background and the previews follow its
// notifications. Quit and Done keep the choices for the next assistant of the program.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/Value.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class Popover;
class PopUpButton;
class Stepper;
class TabView;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
class HoopPicker;
class QORHoopIdentifier;
class QorFontButton;
class QorGalleryView;
class QorMeasurementEditUnbinder;
class WordSculptBwdOutline;
class WordSculptGalleries;

class __attribute__((visibility("default"))) WordSculpt : public QorPlatform::AppKit::ViewController,
                                                          public IWordSculptParamsHost,
                                                          public QorViewPhotoProtocol {
    QOR_OBJECT(WordSculpt, QorPlatform::AppKit::ViewController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using Value = QorPlatform::Foundation::Value;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    using Controller = QorSoftware::WordSculpt::IWordSculptController;
    using Designs = Controller::Designs;
    using StateRestorer = std::function<void(WordSculpt&, WordSculptParams&)>;

    static constexpr const char* kLayoutName = "WordSculpt";
    static constexpr double kMinimumWidth = 620, kMinimumHeight = 520;
    static constexpr double kRestoreDelay = 0.01;
    // Previews of outdated designs show dimmed.
    static constexpr double kOutdatedOpacity = 0.6;
    // Field limits, millimetres.
    static constexpr float kMinSize = 20, kMaxSize = 1000, kMinFontSize = 3, kMaxFontSize = 200, kMinMargin = 0,
                           kMaxMargin = 20;

    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculpt>& c);
    WordSculpt();
    ~WordSculpt() override;
    static std::shared_ptr<WordSculpt> init();
    // Whatever name and bundle are given, the assistant's own layout loads.
    static std::shared_ptr<WordSculpt> initWithNibName(const std::string& name, const std::string& bundle);
    // Over a given parameter model (tests give one over a controller they watch).
    static std::shared_ptr<WordSculpt> initWithParams(std::shared_ptr<WordSculptParams> params);

    QorPlatform::Foundation::Size suggestedMinimumSize() const { return {kMinimumWidth, kMinimumHeight}; }
    void ViewDidLoad() override;

    const std::shared_ptr<WordSculptParams>& wordSculptParams() const { return m_params; }
    void setWordSculptParams(std::shared_ptr<WordSculptParams> params) { m_params = std::move(params); }
    const std::shared_ptr<QORHoopIdentifier>& hoop() const { return m_hoop; }
    void setHoop(std::shared_ptr<QORHoopIdentifier> hoop) { m_hoop = std::move(hoop); }
    std::optional<SizeI> hoopSize() const { return m_hoopSize; }
    void setHoopSize(std::optional<SizeI> size);
    bool isMetric() const override { return m_isMetric; }
    void setIsMetric(bool on) { m_isMetric = on; }
    const std::shared_ptr<HoopPicker>& hoopPicker() const { return m_hoopPicker; }
    int pageCount() const { return m_pageCount; }
    const std::string& titleForPage() const { return m_titleForPage; }
    bool btn3IsEnabled() const;
    int lifeCycle() const override { return m_lifeCycle; }
    bool isProcessingWordsDesigns() const { return m_isProcessingWordsDesigns; }
    void setIsProcessingWordsDesigns(bool on);
    int32_t realsize() const override;
    std::shared_ptr<QorPlatform::AppKit::Window> hostWindow() const override;

    bool validateControls();
    void trySetPageByDelta(int delta);
    void pageDidChange();
    void continueAction(const ObjectPtr& sender);
    void goBackAction(const ObjectPtr& sender);
    void quitAction(const ObjectPtr& sender);
    void doneAction(const ObjectPtr& sender);
    void fitToHoopAction(const ObjectPtr& sender);
    void fontDidChange(const ObjectPtr& sender);
    void refreshPreview(const ObjectPtr& sender);
    StateRestorer makeStateRestorer() const;
    // The border design first (when the border has a stitch object), then the words
    // designs; empty while they are not current.
    Designs getResultDesigns() const;
    // The state the next assistant of the program starts from; empty at the start.
    static StateRestorer savedState();
    static void forgetSavedState();

    // The shape and colour-theme galleries in their popovers, opened by the two buttons.
    const std::shared_ptr<WordSculptGalleries>& galleries() const { return m_galleries; }
    void viewDidLoad_galleryViewShapes();
    void viewDidLoad_colorThemes();

    // The outline from drawings: the Open BWD File, New Shape and Edit Shape buttons go to
    // the helper made over the parameters when the view loads; the last two are enabled
    // only when the paint-and-draw program is installed.
    const std::shared_ptr<WordSculptBwdOutline>& bwdOutline() const { return m_bwdOutline; }
    bool canEditShapes() const;
    void openShapeAction(const ObjectPtr& sender);
    void newShapeAction(const ObjectPtr& sender);
    void editShapeAction(const ObjectPtr& sender);

    // Previews and design information.
    void notificationFromWordSculptController(Controller::ENotification what, const Controller::Flags& flags);
    void setBorderDesignInfoWithForceNul(bool force);
    void setTotalDesignInfoWithForceNul(bool force);
    void updateBorderPreview();
    void updateWholeDesign();
    Value zoomPercentageBorder() const { return m_zoomPercentageBorder; }
    void setZoomPercentageBorder(Value percent);
    Value zoomPercentageWords() const { return m_zoomPercentageWords; }
    void setZoomPercentageWords(Value percent);
    void setZoomPercentageFromViewScale(float) override;
    const std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>& totalDesign() const { return m_totalDesign; }

    // The design information, nil or empty while the design is not current.
    struct DesignInfo {
        Value stitchCount, colourCount;
        std::string width, height, tipWidth, tipHeight;
    };
    const DesignInfo& borderDesignInfo() const { return m_borderInfo; }
    const DesignInfo& totalDesignInfo() const { return m_totalInfo; }

    // Outlets.
    std::weak_ptr<QorPlatform::AppKit::Button> btn1, btn2, btn3, btnHelp;
    std::weak_ptr<QorPlatform::AppKit::TabView> tabView;
    std::weak_ptr<QorFontButton> fontButton;
    std::weak_ptr<QorViewPhoto> previewWords, previewBorder;
    std::weak_ptr<QorGalleryView> galleryViewShapes, galleryViewColorThemes;
    std::weak_ptr<QorPlatform::AppKit::Button> shapePopupButton, colorThemePopupButton, proportionalButton;
    std::weak_ptr<QorPlatform::AppKit::TextField> tfWidth, tfHeight, tfMargin, tfFontSize;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stWidth, stHeight, stMargin, stFontSize;
    std::vector<Value> shapePopupContents;
    std::shared_ptr<QorPlatform::AppKit::Popover> popoverShapes, popoverColorThemes;

private:
    void commonInit();
    void bindMeasurementFields();
    void registerReceiver();
    // The buttons show the parameters' pictures of the shape, colour theme and padlock.
    void followButtonImages();
    void setPageCount(int page);
    void setTitleForPage(const std::string& title);
    void setButton(const std::weak_ptr<QorPlatform::AppKit::Button>& button, const char* key, const std::string& title,
                   bool hidden, const char* action);
    void fillDesignInfo(DesignInfo& info, const char* prefix, const QorSoftware::Qh4::IEmbSubDesign* design);
    void endSheet(long code);

    std::shared_ptr<WordSculptParams> m_params;
    std::shared_ptr<QORHoopIdentifier> m_hoop;
    std::optional<SizeI> m_hoopSize;
    bool m_isMetric = true;
    std::shared_ptr<HoopPicker> m_hoopPicker;
    int m_pageCount = 0;
    std::string m_titleForPage;
    std::string m_btnTitles[3];
    bool m_btnHidden[3] = {false, false, false};
    int m_lifeCycle = 0;
    bool m_isProcessingWordsDesigns = false;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::optional<Controller::NotificationToken> m_receiverToken;
    // The controller the receiver was registered with; the parameters may be replaced.
    std::shared_ptr<WordSculptParams> m_receiverParams;
    std::vector<QorPlatform::Foundation::ObservationToken> m_imageObservations;
    std::shared_ptr<WordSculptGalleries> m_galleries;
    std::shared_ptr<WordSculptBwdOutline> m_bwdOutline;

    DesignInfo m_borderInfo, m_totalInfo;
    Value m_zoomPercentageBorder, m_zoomPercentageWords;
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> m_totalDesign;
    // The whole-design preview shows the picture of m_totalDesign.
    bool m_totalDesignShown = false;
};

// The preview picture of sub-designs: their realistic rendering with 5 mm (50 points)
// free on each side, one point per 0.1 mm; an empty 100 x 100 picture when nothing
// renders.
std::shared_ptr<QorPlatform::Graphics::Image>
DesignPreviewImage(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs);

void RegisterWordSculptLayout();
