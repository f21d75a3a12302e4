#pragma once
// The photo-stitch page on which the photo's thread colours are seen and edited: the
// colours the model extracts (behind the progress sheet), colours picked in the photo,
// a manufacturer whose threads every colour is matched to again, and remove, edit and
// remove all. The rows are the model's own thread list. Continue leads to the option
// page of the kind of photo stitch.
#include "SkeinhubUI1/PictureAssistants/Common/ChooseThreadColorsPage.h"

#include <memory>
#include <string>

class I2DThreadItem;
class PSAModel;

class __attribute__((visibility("default"))) PSAChooseThreadColorsPage : public ChooseThreadColorsPage {
    QOR_OBJECT(PSAChooseThreadColorsPage, ChooseThreadColorsPage)
public:
    static constexpr const char* kKey = "PSAChooseThreadColorsPage";
    static constexpr const char* kZoomBuddyIdentifier = "PSAChooseThreadColorsPageZoomBuddy";
    static void Describe(QorPlatform::Foundation::ClassBuilder<PSAChooseThreadColorsPage>& c);

    explicit PSAChooseThreadColorsPage(std::shared_ptr<PSAModel> model);
    ~PSAChooseThreadColorsPage() override;

    std::string key() const override { return kKey; }
    std::optional<std::string> helpID() const override { return std::string("ZizidUzavevAssistant_ChooseThreadColors"); }
    // The first activation without a thread colours picture extracts the colours.
    void activatePage() override;
    // Types 1 to 3 go to "PSAOptionsPage", type 4 to "PSAColorTileOptionsPage".
    bool nextPagePressed() override;

    void onApplyPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onResetPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // So spelled: the pop-up's action.
    void onManufactererChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onRemoveColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onEditColorPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onRemoveAllColorsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // A colour already listed selects its row; another adds its nearest thread.
    void addThreadWithColor(Color colour) override;

    // The row when exactly one is selected.
    std::shared_ptr<I2DThreadItem> selectedThread() const;
    // The thread colours picture remapped to the list, and the controls after it.
    void updateOutputImage();

    const std::shared_ptr<PSAModel>& model() const { return m_model; }

protected:
    const char* zoomBuddyIdentifier() const override { return kZoomBuddyIdentifier; }
    std::string currentManufacturerName() const override;
    void takeManufacturer(const std::shared_ptr<Manufacturer>& manufacturer) override;
    bool isMetric() const override;

private:
    // The model's work behind the progress sheet, then the results on this thread.
    void ResetThreadsInBackground(int64_t count, const char* infoText);
    void ShowList(const IndexSet& selection);
    void AfterListChange();

    std::shared_ptr<PSAModel> m_model;
};
