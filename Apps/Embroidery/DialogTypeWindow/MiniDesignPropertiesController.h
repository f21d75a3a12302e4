#pragma once
// The sheet of a lettering element that holds a super design (style 0) or a frame
// (style 1): its size, width, height and rotation. The owner sets options and style,
// shows the sheet and applies options after OK.
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

class MiniDesignPropertiesController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(MiniDesignPropertiesController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "MiniDesignProperties";
    static constexpr float kLeastSize = 5, kMostSuperDesignSize = 200, kMostFrameSize = 500;
    // The width and height fields' range in percent, and the rotation's in degrees.
    static constexpr int32_t kLeastPercent = 25, kMostPercent = 400, kMostRotation = 359;
    static void Describe(QorPlatform::Foundation::ClassBuilder<MiniDesignPropertiesController>& c);
    MiniDesignPropertiesController();
    ~MiniDesignPropertiesController() override;
    bool AcceptsFirstResponder() const override { return true; }

    int style = 0;
    EmbroideryEditing::LetteringProperties options() const;
    void setOptions(const EmbroideryEditing::LetteringProperties& options);

    int32_t size() const { return m_size; }
    void setSize(int32_t millimetres);
    int32_t width() const { return m_width; }
    void setWidth(int32_t percent);
    int32_t height() const { return m_height; }
    void setHeight(int32_t percent);
    int32_t rotationAngle() const { return m_rotation; }
    void setRotationAngle(int32_t degrees);
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

    void WindowDidLoad() override;
    void MiniDesignPropertiesOk(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void MiniDesignPropertiesCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void MiniDesignPropertiesHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // The help page of the style, null for none.
    const char* HelpIdentifier() const;

    std::weak_ptr<QorPlatform::AppKit::TextField> title, sizeText;
    std::weak_ptr<QorPlatform::AppKit::Stepper> sizeStepper;

private:
    mutable std::mutex m_optionsLock;
    EmbroideryEditing::LetteringProperties m_options;
    int32_t m_size = 0, m_width = 100, m_height = 100, m_rotation = 0;
    int32_t m_loadedWidth = 100, m_loadedHeight = 100, m_loadedRotation = 0;
    QorLengthsShown m_lengths;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

} // namespace QorSoftware::Studio
