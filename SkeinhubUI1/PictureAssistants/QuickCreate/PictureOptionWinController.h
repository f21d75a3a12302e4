#pragma once
// The small sheet of the quick-create assistant's thread colour page in which the two
// picture options of the embroidery method are chosen: how black lines are treated and
// how small the colour areas searched for may be. It only holds the two choices; the
// opener fills them in and reads them back when the sheet ends.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>

class __attribute__((visibility("default"))) PictureOptionWinController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(PictureOptionWinController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "PictureOptionWinController";
    static constexpr uint64_t kDefaultSelection = 1;

    static void Describe(QorPlatform::Foundation::ClassBuilder<PictureOptionWinController>& c);
    PictureOptionWinController();

    // 0 ... 2 each.
    uint64_t blackLineSel() const { return m_iBlackLine; }
    void setBlackLineSel(uint64_t value);
    uint64_t sensitySel() const { return m_iSensity; }
    void setSensitySel(uint64_t value);

    // Both choices back to 1.
    void reset();
    // The close button: ends the sheet on its parent.
    void clickClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    uint64_t m_iBlackLine = kDefaultSelection;
    uint64_t m_iSensity = kDefaultSelection;
};

void RegisterPictureOptionWinControllerLayout();
