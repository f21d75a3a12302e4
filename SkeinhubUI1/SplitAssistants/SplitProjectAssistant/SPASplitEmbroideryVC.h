/*
 * Declares a wizard page that keeps the user's split settings as observed properties and works
 * over an SPAModel shared with the assistant's other pages. The window drives it through the
 * QorAssistantPage overrides, while the controls reach it through the handlers and the property
 * setters. The controls are held only weakly; the model, the picture, the timer and the hoop
 * picker are held by shared pointers, so they live at least as long as the page keeps them.
 */
#pragma once
// The split page: the hoop (never a multi-position one), the overlap within the hoop's
// limits, the split method and the alignment, compensation and connection options, with
// the layout preview redrawn 0.8 s after the last overlap edit and at once for a method
// or a hoop.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPAModel.h"

#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::AppKit {
class ImageView;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
class HoopPicker;

class __attribute__((visibility("default"))) SPASplitEmbroideryVC : public QorAssistantPage, public QorViewPhotoProtocol {
    QOR_OBJECT(SPASplitEmbroideryVC, QorAssistantPage)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using SPAModel = QorSoftware::SplitAssistants::SPAModel;

    static constexpr const char* kKey = "SPASplitEmbroideryVC";
    static constexpr double kPreviewDelay = 0.8;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SPASplitEmbroideryVC>& c);
    SPASplitEmbroideryVC();
    // The assistant hands the same model to this page, the save page and the print page, so what
    // is changed in it here is what the later pages read.
    explicit SPASplitEmbroideryVC(std::shared_ptr<SPAModel> model);
    ~SPASplitEmbroideryVC() override;

    std::string title() const override;
    std::string key() const override { return kKey; }
    std::optional<std::string> helpID() const override { return "SplitProjectAssistant_SplitEmbroidery"; }
    void initializePage(const ObjectPtr& assistant) override;
    void activatePage() override;
    bool nextPagePressed() override;
    void pageWillBeDeleted() override;

    void onSplitMethodChanged(const ObjectPtr& sender);
    void onChangeHoopPressed(const ObjectPtr& sender);
    // The hoop picker's end: code 1 with a hoop takes it.
    void hoopPickerDidEnd(long code);
    void reloadHoopInfo();
    void refreshPreview(bool immediately);

    // Millimetres.
    double overlap() const;
    void setOverlap(double mm);
    double minOverlap() const { return m_minOverlap; }
    double maxOverlap() const { return m_maxOverlap; }
    void setMinOverlap(double mm);
    void setMaxOverlap(double mm);
    double zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(double percent);
    void setZoomPercentageFromViewScale(float scale) override;

    int64_t splitMethodTag() const { return m_splitMethodTag; }
    // The quoted name is what observers of the property are told about, so it must stay in step
    // with the name used by whoever watches it. Writing m_splitMethodTag directly would change the
    // value without that notice.
    void setSplitMethodTag(int64_t tag) { QorPlatform::Foundation::SetObserved(*this, "splitMethodTag", m_splitMethodTag, tag); }
    int64_t compensationTag() const { return m_compensationTag; }
    void setCompensationTag(int64_t tag)
    {
        QorPlatform::Foundation::SetObserved(*this, "compensationTag", m_compensationTag, tag);
    }
    int64_t connectionTag() const { return m_connectionTag; }
    void setConnectionTag(int64_t tag) { QorPlatform::Foundation::SetObserved(*this, "connectionTag", m_connectionTag, tag); }
    int64_t alignStitchStyleTag() const { return m_alignStitchStyleTag; }
    void setAlignStitchStyleTag(int64_t tag)
    {
        QorPlatform::Foundation::SetObserved(*this, "alignStitchStyleTag", m_alignStitchStyleTag, tag);
    }
    // Read-only from outside: there is no public setter, and the private SetStraightLine is the
    // declared way to change it.
    bool isStraightLineMethodSelected() const { return m_isStraightLineMethodSelected; }

    // Returns a reference to the page's own pointer, so copy it if the model has to be kept beyond
    // the page's life.
    const std::shared_ptr<SPAModel>& model() const { return m_model; }
    // Null until a first preview has been stored.
    const std::shared_ptr<QorPlatform::Graphics::Image>& previewImage() const { return m_previewImage; }
    // How many previews were made (tests).
    int previewCount() const { return m_previewCount; }
    const std::shared_ptr<HoopPicker>& hoopPicker() const { return m_hoopPicker; }

    // Weak, so the page does not keep its controls alive; lock each one and test it before use, as
    // it is empty before the layout connects it and after the window has gone.
    std::weak_ptr<QorPlatform::AppKit::TextField> overlapTF, zoomPercentageTF, hoopInfoTF, hoopSizeTF, hoopsCountTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> overlapST;
    std::weak_ptr<QorViewPhoto> previewV;
    std::weak_ptr<QorPlatform::AppKit::ImageView> hoopPreviewImV;

private:
    void MakePreview();
    void SetStraightLine(bool on);

    std::shared_ptr<SPAModel> m_model;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<QorPlatform::Graphics::Image> m_previewImage;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_refreshPreviewTimer;
    std::shared_ptr<HoopPicker> m_hoopPicker;
    // Mutable so that const methods can take the lock as well.
    mutable std::mutex m_lock;
    // Three of the tags start at 1 and the alignment tag at 0, so a zero tag is not a general sign
    // of an unset option.
    int64_t m_splitMethodTag = 1, m_compensationTag = 1, m_connectionTag = 1, m_alignStitchStyleTag = 0;
    bool m_isStraightLineMethodSelected = false;
    // All three start at 0, so the allowed range is the single value 0 until the limits have been
    // set.
    double m_overlap = 0, m_minOverlap = 0, m_maxOverlap = 0;
    double m_zoomPercentage = 100;
    int m_previewCount = 0;
};

// Whether the split page's hoop picker offers the hoop: never a multi-position one.
bool SplitPageAcceptsHoop(const QorSoftware::Hoops::Hoop& hoop);
void RegisterSPASplitEmbroideryVCLayout();
