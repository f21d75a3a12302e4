#pragma once
// The project-in-the-hoop assistant, run as a sheet: page 1 offers the categories in a
// gallery and the styles of the chosen one; page 2 shows the chosen style with, as the
// style asks, the dimensions of the user's phone, device or book or the card type and
// orientation. Done asks the engine for the design and keeps the bytes of its Qh4
// container in resultQh4Bytes (return code 1); Quit ends with 0.
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopItem.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class ImageView;
class PopUpButton;
class Stepper;
class TextField;
class View;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;

// The gallery cell of one category: its picture over its name.
class ProjectInTheHoopCategoryItem : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(ProjectInTheHoopCategoryItem, QorPlatform::AppKit::CollectionViewItem)
public:
    static constexpr const char* kLayoutName = "ProjectInTheHoopCategoryItem";
    static void Describe(QorPlatform::Foundation::ClassBuilder<ProjectInTheHoopCategoryItem>& c);
    ProjectInTheHoopCategoryItem() : CollectionViewItem(kLayoutName) {}
    void LoadView() override;
    void ViewDidLoad() override;

    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_nameField;

private:
    void ShowItem();
    QorPlatform::Foundation::ObservationToken m_represented;
};

class ProjectInTheHoopWC : public QorPlatform::AppKit::WindowController, public QorGalleryViewDel_gate {
    QOR_OBJECT(ProjectInTheHoopWC, QorPlatform::AppKit::WindowController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using ItemPtr = std::shared_ptr<ProjectInTheHoopItem>;
    using ImagePtr = std::shared_ptr<QorPlatform::Graphics::Image>;
    using Style = QorSoftware::EmbroideryEditing::ProjectInTheHoop::Style;

    static constexpr const char* kLayoutName = "ProjectInTheHoopWC";
    static constexpr const char* kHelpIdentifier = "ProjectInTheHoop";
    static constexpr const char* kPhonePrompt = "Enter the dimensions of your phone or device.";
    static constexpr const char* kBookPrompt = "Enter the dimensions of your book.";
    static constexpr const char* kGenerationFailed = "Error. Couldn't create the Project-in-the-Hoop.";
    // The dimension fields' limits, millimetres.
    static constexpr float kMinSideMm = 20, kMaxSideMm = 500, kMinThicknessMm = 1, kMaxThicknessMm = 100;
    // Of a burst of card choices only the last loads its picture, this long after it.
    static constexpr double kCardImageDelay = 0.2;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ProjectInTheHoopWC>& c);
    // Documents for generation come from the factory given, else from the installed one.
    explicit ProjectInTheHoopWC(QorSoftware::EmbroideryEditing::WindowlessDocumentFactory documents = {});
    // Over a catalogue controller of the caller's.
    explicit ProjectInTheHoopWC(
        std::unique_ptr<QorSoftware::EmbroideryEditing::ProjectInTheHoop::IProjectInTheHoopController> controller);
    ~ProjectInTheHoopWC() override;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }

    // Lists and selections
    const std::vector<ItemPtr>& categories() const { return m_categories; }
    const ItemPtr& selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const ItemPtr& item);
    const std::vector<ItemPtr>& styles() const { return m_styles; }
    const ItemPtr& selectedStyle() const { return m_selectedStyle; }
    void setSelectedStyle(const ItemPtr& item);
    // The styles' names and the selected one's place, for the style pop-ups.
    QorPlatform::Foundation::Value styleNames() const;
    long selectedStyleIndex() const;
    void setSelectedStyleIndex(long index);
    const ImagePtr& imageForCategory() const { return m_imageForCategory; }
    const ImagePtr& imageForStyle() const { return m_imageForStyle; }
    void setImageForCategory(ImagePtr image);
    void setImageForStyle(ImagePtr image);

    // Dimensions, millimetres
    bool isDimensionsEnabled() const { return m_isDimensionsEnabled; }
    const std::string& stringForDimensionsLabel() const { return m_stringForDimensionsLabel; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    float thickness() const { return m_thickness; }
    void setWidth(float mm);
    void setHeight(float mm);
    void setThickness(float mm);
    bool isMetric() const { return m_isMetric; }
    // Before the window loads.
    void setIsMetric(bool metric) { m_isMetric = metric; }

    // Pages
    int pageCounter() const { return m_pageCounter; }
    bool btn1IsHidden() const { return m_btn1IsHidden; }
    const std::optional<std::vector<uint8_t>>& resultQh4Bytes() const { return m_resultQh4Bytes; }
    // The page view shown now.
    std::shared_ptr<QorPlatform::AppKit::View> shownPage() const;

    // Card variations
    const std::vector<std::string>& cardTypes() const { return m_cardTypes; }
    const std::optional<std::string>& selectedCardType() const { return m_selectedCardType; }
    void setSelectedCardType(std::optional<std::string> type);
    const std::vector<std::string>& cardOrientations() const { return m_cardOrientations; }
    const std::optional<std::string>& selectedCardOrientation() const { return m_selectedCardOrientation; }
    void setSelectedCardOrientation(std::optional<std::string> orientation);
    int counterForCardImageChange() const { return m_counterForCardImageChange; }
    void setupCardTypesFromSelectedStyle();
    void setupCardVariationsFromCardType();
    QorSoftware::optional<Style> selectedStyleAfterSubStyles() const;
    void scheduleStyleImageChangeAfterCardChange();
    // Pictures the delayed refresh has read, for those that check the delay.
    unsigned cardPicturesRead() const { return m_cardPicturesRead; }

    // Actions
    void clickBtn1(const ObjectPtr& sender);
    void clickBtn2(const ObjectPtr& sender);
    void clickBtn3(const ObjectPtr& sender);
    void categoryGalleryItemWasSelected(const ObjectPtr& sender);
    void viewPdf(const ObjectPtr& sender);
    void styleForCardsWasSelected(const ObjectPtr& sender);
    void cardTypeForCardsWasSelected(const ObjectPtr& sender);
    void orientationForCardsWasSelected(const ObjectPtr& sender);
    void clickGoBack();
    void clickContinue();
    void clickOK();
    void clickCancel();

    bool CanBeSelectedInQorGalleryView(QorGalleryView&, const QorGalleryItem&) override { return true; }

    // Outlets
    std::weak_ptr<QorPlatform::AppKit::Button> btnHelp, pithBtn1, pithBtn2, pithBtn3;
    std::weak_ptr<QorPlatform::AppKit::TextField> tfWidth, tfHeight, tfThickness;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stWidth, stHeight, stThickness;
    std::weak_ptr<QorPlatform::AppKit::View> containerView;
    std::weak_ptr<QorGalleryView> categoryGalleryView;
    std::weak_ptr<QorPlatform::AppKit::ImageView> categoryImageView, styleImageView;
    std::shared_ptr<QorPlatform::AppKit::ImageView> m_styleImageHolder;
    std::shared_ptr<QorPlatform::AppKit::View> homePage, finishPageSimple, finishPageDimensions, finishPageCardVariations;

private:
    void setupMeasurementControls();
    void setupCategories();
    void setupStyles();
    void setupCategoryGalleryView();
    void setControlsForPageCounter();
    void showPage(const std::shared_ptr<QorPlatform::AppKit::View>& page);
    void setButton(const std::weak_ptr<QorPlatform::AppKit::Button>& button, const std::string& title,
                   void (ProjectInTheHoopWC::*action)(), std::function<void()>& stored);
    void setDimensionsKind(int32_t kind);
    void refreshStyleImageAfterCardChange(int counter);
    void endSheet(long code);

    std::unique_ptr<QorSoftware::EmbroideryEditing::ProjectInTheHoop::IProjectInTheHoopController> m_controller;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::function<void()> m_btn1Action, m_btn2Action, m_btn3Action;

    std::vector<ItemPtr> m_categories, m_styles;
    ItemPtr m_selectedCategory, m_selectedStyle;
    ImagePtr m_imageForCategory, m_imageForStyle;
    bool m_isDimensionsEnabled = false, m_isMetric = false, m_btn1IsHidden = false;
    std::string m_stringForDimensionsLabel;
    float m_width = 100, m_height = 100, m_thickness = 5;
    int m_pageCounter = 1;
    std::optional<std::vector<uint8_t>> m_resultQh4Bytes;

    std::vector<std::string> m_cardTypes, m_cardOrientations;
    std::optional<std::string> m_selectedCardType, m_selectedCardOrientation;
    int m_counterForCardImageChange = 0;
    unsigned m_cardPicturesRead = 0;
};
