#pragma once
// The sheet with one slider that sets how strongly the document's background picture
// shows; every change of value is announced at once, so the document redraws live. Its
// one button ends the sheet with 1: the last value stays in effect.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>

// Posted with the controller as object, without user information.
inline constexpr const char* kFadeBackgroundNotification = "VornStudioFadeBackgroundNfy";

class __attribute__((visibility("default"))) FadeBackgroundController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(FadeBackgroundController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "FadeBackground";
    static void Describe(QorPlatform::Foundation::ClassBuilder<FadeBackgroundController>& c);
    FadeBackgroundController();

    // The background's opacity in percent.
    int32_t sliderPct() const { return m_sliderPct; }
    // Posts the notice when the value changes; an equal value posts nothing.
    void setSliderPct(int32_t pct);
    void fadeBackgroundClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    int32_t m_sliderPct = 0;
};

void RegisterFadeBackgroundLayout();
