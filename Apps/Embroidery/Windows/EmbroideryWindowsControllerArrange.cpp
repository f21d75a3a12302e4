// Alignment, distribution and sewing order of the selected designs; the document's
// background picture (loading, fading, moving, deleting, and the window's copy of it);
// the zoom steps, slider and label.
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"

#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/ViewProtocol.h"
#include "Apps/Embroidery/Windows/WindowTools.h"
#include "EmbroideryEditing/DocumentBackground.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"
#include "SkeinhubUI1/Pickers/SmallEditors/FadeBackgroundController.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BackgroundImageController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Sender = std::shared_ptr<Foundation::Object>;
using Core = EmbroideryEditing::CEmbroideryDocument;

namespace {

// The zoom steps of the menu, in percent.
constexpr int64_t kZoomPercentages[] = {25, 50, 75, 100, 200, 400, 800, 1600, 3200};

} // namespace

// ---- alignment and order

void EmbroideryWindowsController::arrangeDesigns(bool (Core::*operation)(), int option)
{
    // The operation is a member of the engine document, chosen by the table in DescribeArrange.
    // Both objects are needed: the engine does the work and the document is then told, with the
    // option from the same row. The update and redraw follow whatever the operation returns.
    auto core = engineDocument();
    auto document = m_document.lock();
    if (!core || !document)
        return;
    ((*core).*operation)();
    document->updateDocumentWithOption(option, nullptr);
    updateView();
}

// ---- background

void EmbroideryWindowsController::updateBackground()
{
    // Without a picture yet, the full reload does everything, including placement and redraw. With
    // one, only position, rotation and opacity are read again; the picture's bytes are not, so a
    // change of picture needs reloadBackgroundImage.
    if (!m_backgroundImage) {
        reloadBackgroundImage();
        return;
    }
    auto core = engineDocument();
    if (!core || !core->HasBackground())
        return;
    showBackgroundPlacement(core->Background());
    updateView();
}

// Copies the engine's centre, rotation and opacity to the window and its view. An opacity of
// exactly 0 also switches the background off, and any other value switches it on. It does not
// redraw; both callers do that afterwards.
void EmbroideryWindowsController::showBackgroundPlacement(const EmbroideryEditing::CDocumentBackground& background)
{
    const auto centre = background.BackgroundCenter();
    m_backgroundImagePoint = {double(centre.x), double(centre.y)};
    m_backgroundRotation = background.BackgroundRotation();
    const float opacity = background.BackgroundAlpha();
    if (m_currentViewController)
        m_currentViewController->setImageOpacity(opacity);
    setBackgroundOn(opacity != 0);
}

void EmbroideryWindowsController::reloadBackgroundImage()
{
    auto core = engineDocument();
    if (!core)
        return;
    // No background is a normal state, not a failure: the window's copy is dropped, the fade
    // control is disabled and the view is redrawn without it.
    if (!core->HasBackground()) {
        m_backgroundImage.reset();
        setBackgroundOn(false);
        enableFadeBackgroundImageControl(false);
        updateView();
        return;
    }
    const auto& background = core->Background();
    std::vector<uint8_t> pictureBytes, maskBytes;
    // From here on, each failure returns before any member is written. The window then keeps its
    // earlier picture together with the size and placement that belong to it.
    if (!background.GetBackgroundImageData(pictureBytes, maskBytes))
        return;
    auto picture = QorPlatform::Graphics::Image::WithData(pictureBytes.data(), pictureBytes.size());
    if (!picture)
        return;
    // An empty mask means that the picture is used as it is. Otherwise picture and mask are
    // combined once here, and only the result is kept.
    if (maskBytes.empty()) {
        m_backgroundImage = picture;
    } else {
        auto mask = QorPlatform::Graphics::Image::WithData(maskBytes.data(), maskBytes.size());
        if (!mask)
            return;
        auto masked = QorHelpers::ImageFromImage(picture, mask.get(), true);
        if (!masked)
            return;
        // The helper returns a pointer to a const image while the member is not const, hence the
        // cast.
        m_backgroundImage = std::const_pointer_cast<QorPlatform::Graphics::Image>(masked);
    }
    // Size and tiling are taken only once the picture is in place, so they change together with
    // it. Placement comes next and the redraw last, when all the values agree.
    const auto size = background.BackgroundSize();
    m_backgroundSize = {double(size.width), double(size.height)};
    m_backgroundIsTiled = background.IsBackgrountTiled();
    showBackgroundPlacement(background);
    enableFadeBackgroundImageControl(true);
    updateView();
}

void EmbroideryWindowsController::loadBackgroundImage()
{
    auto core = engineDocument();
    auto window = GetWindow();
    if (!core || !window)
        return;
    auto assistant = BackgroundImageController::init();
    auto sheet = assistant ? assistant->GetWindow() : nullptr;
    if (!sheet)
        return;
    // Lets the assistant open with the document's current picture selected. The engine's
    // identifier is a wide string, so it is converted to UTF-8 first.
    assistant->setSelectedUUID(WidePathToUtf8(core->Background().BackgroundUUID()));
    m_backgroundSheet = assistant;
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    // The assistant is captured because its chosen path is read after the sheet has ended. The
    // controller is only held weakly and is checked before use.
    window->BeginSheet(sheet, [weak, assistant, sheet](long code) {
        sheet->OrderOut();
        auto wc = weak.lock();
        if (!wc)
            return;
        if (auto engine = wc->engineDocument(); engine && code == AppKit::kModalResponseOK) {
            // The assistant's item read on its own first: a picture it cannot read
            // leaves the document's background as it was.
            EmbroideryEditing::CDocumentBackground loaded;
            // The loaded background is a local that ends with this block, so the document is given
            // a clone. Any status other than Ok skips the call.
            if (loaded.SetBackgroundFromQorResPath(Utf8PathToWide(assistant->selectedQorResPath())) ==
                EmbroideryEditing::EBackgroundStatus::Ok)
                engine->SetBackground(loaded.CloneBackground());
        }
        // The member is released on the next pass of the run loop, not inside the assistant's own
        // closing call. The timer holds the controller until then.
        Foundation::Timer::Scheduled(0, false, [wc](Foundation::Timer&) { wc->m_backgroundSheet.reset(); });
    });
}

void EmbroideryWindowsController::deleteBackgroundImage()
{
    if (auto core = engineDocument()) {
        core->DeleteBackground();
        updateView();
    }
}

// Only switches the view to the move tool; endBackgroundMove: leaves it again through
// endSelectionTool.
void EmbroideryWindowsController::moveBackgroundImage()
{
    if (m_currentViewController)
        m_currentViewController->setSelectionTool(kBackgroundMoveTool);
}

void EmbroideryWindowsController::setBackgroundOpacity(float opacity)
{
    auto core = engineDocument();
    // NaN has to be refused before the clamp: every comparison with it is false, so std::clamp
    // would hand it on unchanged.
    if (!core || std::isnan(opacity))
        return;
    // The engine keeps opacity × 255 in a byte: outside 0 … 1 it would wrap around.
    core->SetBackgroundAlph(std::clamp(opacity, 0.0f, 1.0f));
    // The window takes the opacity back from the engine, not from the argument, so the view shows
    // the value as it was stored.
    updateBackground();
}

void EmbroideryWindowsController::setBackgroundLevel(int64_t tag)
{
    // The tag is the base plus a percentage: base + 40 gives 0.40. Tags below the base or more
    // than 100 above it end up at 0 or 1 through the clamp in setBackgroundOpacity.
    setBackgroundOpacity(float(double(tag - kBackgroundLevelTagBase) / 100.0));
}

void EmbroideryWindowsController::fadeBackground()
{
    auto window = GetWindow();
    if (!window)
        return;
    auto fade = Foundation::Make<FadeBackgroundController>();
    auto sheet = fade->GetWindow();
    if (!sheet)
        return;
    const float opacity = m_currentViewController ? m_currentViewController->imageOpacity() : 0.0f;
    // The slider starts at the opacity the view shows now, as a whole percentage: 0.5 becomes 50.
    // Rounding to the nearest avoids losing one percent to a product that falls just short.
    fade->setSliderPct(int32_t(std::lround(opacity * 100.0f)));
    m_backgroundSheet = fade;
    std::weak_ptr<EmbroideryWindowsController> weak =
        std::static_pointer_cast<EmbroideryWindowsController>(shared_from_this());
    // The result code is ignored, because each slider movement has already been applied; closing
    // the sheet neither confirms nor undoes anything.
    window->BeginSheet(sheet, [weak, sheet](long) {
        sheet->OrderOut();
        auto wc = weak.lock();
        if (!wc)
            return;
        // The observer is dropped as soon as the sheet ends, while the fade controller itself
        // stays until the next pass.
        wc->m_fadeToken.reset();
        Foundation::Timer::Scheduled(0, false, [wc](Foundation::Timer&) { wc->m_backgroundSheet.reset(); });
    });
    // Only from now: the slider's first value is no change.
    std::weak_ptr<FadeBackgroundController> weakFade = fade;
    // Only notifications posted by this fade controller are taken. Both references in the handler
    // are weak, so the observer keeps neither object alive. A slider at 35 passes on 0.35, which
    // reaches the engine and the view at once.
    m_fadeToken = Foundation::NotificationCenter::Default().AddObserver(
        kFadeBackgroundNotification, fade, [weak, weakFade](const Foundation::Notification&) {
            auto wc = weak.lock();
            auto controller = weakFade.lock();
            if (wc && controller)
                wc->setBackgroundOpacity(float(controller->sliderPct()) / 100.0f);
        });
}

// ---- zoom

void EmbroideryWindowsController::zoomIn()
{
    if (m_currentViewController)
        m_currentViewController->zoomInWithDocumentCentering();
}

void EmbroideryWindowsController::zoomOut()
{
    if (m_currentViewController)
        m_currentViewController->zoomOutWithDocumentCentering();
    // The zoom was changed in the view, so the slider has to be brought into line afterwards.
    updateZoomSliderCtrl();
}

void EmbroideryWindowsController::zoomToRectangle()
{
    if (m_currentViewController)
        m_currentViewController->addSelectionTool(kZoomRectangleTool);
}

void EmbroideryWindowsController::zoomFit()
{
    if (m_currentViewController)
        m_currentViewController->zoomFit();
    updateZoomSliderCtrl();
}

void EmbroideryWindowsController::zoomToPercentage(int64_t tag)
{
    // The tag is the percentage itself, and only the listed steps are accepted. It becomes a
    // factor divided by the real size divider: 200 with a divider of 1.25 gives 1.6. A tag such as
    // 150 leaves the zoom alone, though the slider is still refreshed.
    if (m_currentViewController && std::find(std::begin(kZoomPercentages), std::end(kZoomPercentages), tag) !=
                                       std::end(kZoomPercentages))
        m_currentViewController->zoomSetWithDocumentCentering(float(double(tag) / 100.0 / m_realSizeDivider));
    updateZoomSliderCtrl();
}

void EmbroideryWindowsController::zoomSliderCtrl()
{
    auto slider = m_zoomSlider.lock();
    if (!slider)
        return;
    // The slider's position is not a percentage; the transformer converts it. Label and view both
    // use the converted value.
    const float percentage =
        QORZoomPercentageTransformer::SliderToPercentageOf<QORZoomPercentageTransformer>(float(slider->IntegerValue()));
    char text[32];
    // The label shows a whole number, so 133.4 reads "133%", while the view below gets the
    // unrounded value. The label is updated even when there is no view controller.
    std::snprintf(text, sizeof text, "%1.0f%%", double(percentage));
    if (auto label = m_zoomLabel.lock())
        label->SetStringValue(text);
    if (m_currentViewController)
        m_currentViewController->zoomSetWithDocumentCentering(float(double(percentage) / 100.0 / m_realSizeDivider));
}

void EmbroideryWindowsController::DescribeArrange(Foundation::ClassBuilder<EmbroideryWindowsController>& c)
{
    using WC = EmbroideryWindowsController;
    // One command: its action name, the engine operation, and the option given to the document
    // afterwards.
    struct Row {
        const char* action;
        bool (Core::*operation)();
        int option;
    };
    // Alignment and distribution carry option 2, changes of sewing order option 1. A new command
    // needs only a row here, with the option of its kind.
    static constexpr Row kRows[] = {
        {"AlignLeft:", &Core::DesignAlignLeft, 2},
        {"AlignCenter:", &Core::DesignAlignCenter, 2},
        {"AlignRight:", &Core::DesignAlignRight, 2},
        {"AlignTop:", &Core::DesignAlignTop, 2},
        {"AlignMiddle:", &Core::DesignAlignMiddle, 2},
        {"AlignBottom:", &Core::DesignAlignBottom, 2},
        {"DistributeHorz:", &Core::DesignDistributeHoriz, 2},
        {"DistributeVert:", &Core::DesignDistributeVert, 2},
        {"MoveDesignForwards:", &Core::DesignMoveForwards, 1},
        {"MoveDesignBackwards:", &Core::DesignMoveBackwards, 1},
        {"MoveDesignToFront:", &Core::DesignMoveFront, 1},
        {"MoveDesignToBack:", &Core::DesignMoveBack, 1},
    };
    // The row is copied into the handler, so the handler does not depend on the loop's reference.
    for (const Row& row : kRows)
        c.Action(row.action, [row](WC& wc, const Sender&) { wc.arrangeDesigns(row.operation, row.option); });

    auto action = [&c](const char* name, void (WC::*command)()) {
        c.Action(name, [command](WC& wc, const Sender&) { (wc.*command)(); });
    };
    action("loadBackgroundImage:", &WC::loadBackgroundImage);
    action("deleteBackgroundImage:", &WC::deleteBackgroundImage);
    action("moveBackgroundImage:", &WC::moveBackgroundImage);
    action("fadeBackground:", &WC::fadeBackground);
    c.Action("endBackgroundMove:", [](WC& wc, const Sender&) {
        if (wc.m_currentViewController)
            wc.m_currentViewController->endSelectionTool();
    });
    // Goes by position: 0 loads a picture and 2 starts moving it. Other positions, and the -1 for
    // a sender without segments, do nothing here.
    c.Action("backgroundSegmentedControl:", [](WC& wc, const Sender& sender) {
        const long segment = SelectedSegment(sender).value_or(-1);
        if (segment == 0)
            wc.loadBackgroundImage();
        else if (segment == 2)
            wc.moveBackgroundImage();
    });
    // A sender without a tag is ignored; replacing the missing tag with 0 would set a level nobody
    // chose.
    c.Action("setBackgroundLevel:", [](WC& wc, const Sender& sender) {
        if (const auto tag = SenderTag(sender))
            wc.setBackgroundLevel(*tag);
    });

    action("zoomIn:", &WC::zoomIn);
    action("zoomOut:", &WC::zoomOut);
    action("zoomToRectangle:", &WC::zoomToRectangle);
    action("zoomFit:", &WC::zoomFit);
    c.Action("zoomToPercentage:", [](WC& wc, const Sender& sender) {
        if (const auto tag = SenderTag(sender))
            wc.zoomToPercentage(*tag);
    });
    c.Action("zoomSegmentControl:", [](WC& wc, const Sender& sender) {
        // The default is -1 because position 0 is a real command, zooming out.
        switch (SelectedSegment(sender).value_or(-1)) {
        case 0: wc.zoomOut(); break;
        case 1: wc.zoomIn(); break;
        case 2: wc.zoomToRectangle(); break;
        case 3: wc.zoomFit(); break;
        default: break;
        }
        // Runs after every segment. zoomIn and zoomToRectangle do not refresh the slider
        // themselves, so for them this is the call that does it.
        wc.updateZoomSliderCtrl();
    });
    action("zoomSliderCtrl:", &WC::zoomSliderCtrl);
}

} // namespace QorSoftware::Studio
