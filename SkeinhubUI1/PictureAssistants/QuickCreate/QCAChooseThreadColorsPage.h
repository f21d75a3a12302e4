#pragma once
// The quick-create page on which the embroidery's thread colours are seen and edited.
// The page keeps its own list (picture colours each with the nearest thread of the
// chosen manufacturer, lightest first after an extraction) and hands a copy to the
// model after every change: picked colours, reordering, remove, edit, the background
// colour, background removal and the picture options sheet.
#include "SkeinhubUI1/PictureAssistants/Common/ChooseThreadColorsPage.h"

#include "QuickDesign/UILogic/QCAThreadColour.h"
#include "QuickDesign/UILogic/ThreadCollection.h"

#include <functional>
#include <memory>
#include <string>

class QCAModel;
class PictureOptionWinController;

// One row of the thread table: a thread colour entry as the table shows it.
class __attribute__((visibility("default"))) QCAThreadColourRow : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QCAThreadColourRow, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAThreadColourRow>& c);
    explicit QCAThreadColourRow(std::shared_ptr<const QorSoftware::QuickDesign::ThreadColour> colour);
    QorSoftware::QuickDesign::QorQCAThreadColour& colour() { return m_colour; }
    const QorSoftware::QuickDesign::QorQCAThreadColour& colour() const { return m_colour; }

private:
    // The row's pictures are made on first use.
    mutable QorSoftware::QuickDesign::QorQCAThreadColour m_colour;
};

class __attribute__((visibility("default"))) QCAChooseThreadColorsPage : public ChooseThreadColorsPage {
    QOR_OBJECT(QCAChooseThreadColorsPage, ChooseThreadColorsPage)
public:
    static constexpr const char* kKey = "QCAChooseThreadColorsPage";
    static constexpr const char* kZoomBuddyIdentifier = "QCAChooseThreadColorsPageZoomBuddy";
    static constexpr const char* kDefaultManufacturer = "Robison-Anton Rayon 40";
    // Thread items handed to the model are made at this size.
    static constexpr double kThreadItemSide = 10;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QCAChooseThreadColorsPage>& c);

    explicit QCAChooseThreadColorsPage(std::shared_ptr<QCAModel> model);
    ~QCAChooseThreadColorsPage() override;

    std::string key() const override { return kKey; }
    std::optional<std::string> helpID() const override { return std::string("ZadurUvoduzAssistant_ChooseThreadColors"); }
    void activatePage() override;

    void onApplyPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onResetPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onManufacturerChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onRemoveColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onEditColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onMoveUpColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onMoveDownColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onSetBgColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onRemoveAllColorsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onPictureOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onRemoveBackgroundChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // A colour not yet listed that has a thread is appended and selected.
    void addThreadWithColor(Color colour) override;

    // A new list from the picture (every colour it recommends, or at most the count),
    // lightest first, the first row selected.
    void autoSetThreads(const QorSoftware::optional<uint32_t>& count);
    // The rows and the model's copy from the list; with no index the selection is kept,
    // -1 or an index past the end selects the last row.
    void updateThreadsFromQCAWithRequestedSelectedIndex(const QorSoftware::optional<int64_t>& index);
    void updateColourCount();
    void updateThreadColorPreviewImage();
    void setupRemoveBackground();
    // The block runs with the first selected row when it is one of the list's.
    void onSelectedThread(const std::function<void(uint32_t index, QCAThreadColourRow& row)>& block);
    std::string tooltipForTableView() const { return {}; }

    bool removeBackground() const { return m_removeBackground; }
    void setRemoveBackground(bool on);
    int64_t removeBackgroundTag() const { return m_removeBackgroundTag; }
    void setRemoveBackgroundTag(int64_t tag);
    bool bgOptionsEnabled() const { return m_bgOptionsEnabled; }
    void setBgOptionsEnabled(bool on);

    const std::shared_ptr<QCAModel>& model() const { return m_model; }
    const QorSoftware::QuickDesign::ThreadCollection& threadCollection() const { return m_collection; }
    const std::vector<std::shared_ptr<QCAThreadColourRow>>& threads() const { return m_threads; }
    // The picture options sheet while it is shown.
    const std::shared_ptr<PictureOptionWinController>& pictureOptions() const { return m_pictureOptions; }

protected:
    const char* zoomBuddyIdentifier() const override { return kZoomBuddyIdentifier; }
    std::string currentManufacturerName() const override;
    void takeManufacturer(const std::shared_ptr<Manufacturer>& manufacturer) override;
    bool isMetric() const override;

private:
    // The preview picture as the colours are found in it; false when it cannot be had.
    bool PreviewBitmap(QorSoftware::Graphics::CColourMap32bit& bitmap) const;
    void SetCollectionManufacturer();

    std::shared_ptr<QCAModel> m_model;
    QorSoftware::QuickDesign::ThreadCollection m_collection;
    std::vector<std::shared_ptr<QCAThreadColourRow>> m_threads;
    bool m_removeBackground = true;
    int64_t m_removeBackgroundTag = 0;
    bool m_bgOptionsEnabled = true;
    std::shared_ptr<PictureOptionWinController> m_pictureOptions;
};
