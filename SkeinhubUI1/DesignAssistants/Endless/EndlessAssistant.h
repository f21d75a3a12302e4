#pragma once
// The endless assistant: a one-window sheet in which the user turns the designs of an
// embroidery into an endless border (repeats in one direction, alignment marks at the
// ends, sized for one hooping). Its choices are pop-ups with tags from 1; the gap field
// is limited to what the direction and the hoop allow. Done closes with 1, after which
// the caller replaces its designs with endlessDesigns; Quit closes with 0.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/Endless/EAModel.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class __attribute__((visibility("default"))) EndlessAssistant : public QorPlatform::AppKit::WindowController,
                                                                  public QorViewPhotoProtocol {
    QOR_OBJECT(EndlessAssistant, QorPlatform::AppKit::WindowController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using SubDesigns = EAModel::SubDesigns;

    static constexpr const char* kLayoutName = "EndlessAssistant";
    static constexpr const char* kHelpIdentifier = "EndlessAssistant";

    static void Describe(QorPlatform::Foundation::ClassBuilder<EndlessAssistant>& c);
    // No designs, the default alignment thread, no hoop.
    EndlessAssistant();
    EndlessAssistant(const SubDesigns& designs, const QorSoftware::Qh4::CEmbThread& alignmentStitchThread,
                     const std::shared_ptr<const QORHoopIdentifier>& hoop);
    ~EndlessAssistant() override;

    // The model's result; empty without a model.
    SubDesigns endlessDesigns() const;
    const std::shared_ptr<EAModel>& model() const { return m_model; }

    int64_t directionTag() const { return m_directionTag; }
    void setDirectionTag(int64_t tag);
    int64_t endMarkerTag() const { return m_endMarkerTag; }
    void setEndMarkerTag(int64_t tag);
    int64_t markerPositionTag() const { return m_markerPositionTag; }
    void setMarkerPositionTag(int64_t tag);
    // The gap field's limits, mm.
    double minGap() const { return m_minGap; }
    double maxGap() const { return m_maxGap; }
    // Per cent of real size.
    double zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(double percent);
    void setZoomPercentageFromViewScale(float) override;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void onDirectionChanged(const ObjectPtr& sender);
    void onEndMarkerChanged(const ObjectPtr& sender);
    void onMarkerPositionChanged(const ObjectPtr& sender);
    void onQuitPressed(const ObjectPtr& sender);
    void onDonePressed(const ObjectPtr& sender);
    // Nothing while a field refuses to end its edit.
    void closeWithCode(long code);
    void refreshPreview();

    std::weak_ptr<QorViewPhoto> ctrlPreview;
    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlGapTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlGapST;
    std::weak_ptr<QorPlatform::AppKit::Button> ctrlHelpBtn;

private:
    std::shared_ptr<EAModel> m_model;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::ObservationToken m_previewObservation;
    int64_t m_directionTag = 1, m_endMarkerTag = 1, m_markerPositionTag = 1;
    double m_minGap = 0, m_maxGap = 0;
    double m_zoomPercentage = 100;
};

// The assistant's layout, registered with the library once.
void RegisterEndlessAssistantLayout();
