/*
 * Brings a picture from a pasteboard into the picture model, whether it is pasted or dropped on
 * the window. Both routes first ask whether the pasteboard offers a type that the window accepts,
 * and only then read the picture. The window supplies itself and its picture model through two
 * virtual methods. A separate helper lets a page jump to another page by key.
 */
#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"

#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"

#include <algorithm>

using namespace QorPlatform;

namespace PictureAssistantWindow {

bool ActivatePageOrMoveOn(QorAssistantPage& page, const std::string& key)
{
    auto assistant = page.parentAssistant();
    // The result is inverted: a successful jump returns false, so the window does not also move to
    // the neighbouring page.
    return !assistant || !assistant->activatePageByKey(key);
}

const std::vector<std::string>& PictureReturnTypes()
{
    // The order counts: the search for an offered type tries TIFF before PNG.
    static const std::vector<std::string> types{AppKit::kPasteboardTypeTIFF, AppKit::kPasteboardTypePNG};
    return types;
}

bool IsPictureReturnType(const std::string& type)
{
    const auto& types = PictureReturnTypes();
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool ReadPictureIntoModel(AppKit::Pasteboard& pasteboard, QorPictureModel& pictures)
{
    auto picture = QorReadPasteboardPicture(pasteboard);
    // The test comes before the model is touched, so a failed read leaves the earlier picture in
    // place.
    if (!picture)
        return false;
    pictures.setOriginalImage(std::move(picture));
    return true;
}

} // namespace PictureAssistantWindow

std::shared_ptr<Foundation::Object> QorPictureServicesRequestor::validRequestorForSendType(const std::string&,
                                                                                       const std::string& returnType)
{
    // The send type is ignored, which is why the search below can pass an empty one.
    return PictureAssistantWindow::IsPictureReturnType(returnType) ? servicesRequestor() : nullptr;
}

bool QorPictureServicesRequestor::readSelectionFromPasteboard(AppKit::Pasteboard& pasteboard)
{
    // The model may be null, and the read then reports false.
    auto pictures = servicesPictureModel();
    return pictures && PictureAssistantWindow::ReadPictureIntoModel(pasteboard, *pictures);
}

// Asks for one type at a time, and a type counts only if the window also answers for it. With both
// TIFF and PNG on the pasteboard the result is TIFF; the callers here only test whether it is
// empty.
std::string QorPictureServicesRequestor::OfferedReturnType(AppKit::Pasteboard& pasteboard)
{
    for (const auto& type : PictureAssistantWindow::PictureReturnTypes())
        if (pasteboard.AvailableTypeFromArray({type}) == type && validRequestorForSendType("", type))
            return type;
    return {};
}

bool QorPictureServicesRequestor::canPastePicture() { return !OfferedReturnType(AppKit::Pasteboard::General()).empty(); }

bool QorPictureServicesRequestor::pastePicture()
{
    auto& pasteboard = AppKit::Pasteboard::General();
    return !OfferedReturnType(pasteboard).empty() && readSelectionFromPasteboard(pasteboard);
}

void QorPictureServicesRequestor::acceptDroppedPictures(AppKit::Window& window, const std::shared_ptr<Foundation::Object>& self)
{
    // Both steps are needed: registering names the types the window takes, and the delegate
    // receives the drag calls.
    AppKit::RegisterForDraggedTypes(window, PictureAssistantWindow::PictureReturnTypes());
    window.SetDelegate(self);
}

unsigned QorPictureServicesRequestor::DraggingEntered(AppKit::DraggingInfo& info)
{
    auto pasteboard = info.DraggingPasteboard();
    // Only a copy is offered, so the drag's source keeps its picture.
    return pasteboard && !OfferedReturnType(*pasteboard).empty() ? AppKit::kDragOperationCopy : AppKit::kDragOperationNone;
}

bool QorPictureServicesRequestor::PerformDragOperation(AppKit::DraggingInfo& info)
{
    auto pasteboard = info.DraggingPasteboard();
    // The offer is tested again at the drop rather than relying on the answer given when the drag
    // entered.
    return pasteboard && !OfferedReturnType(*pasteboard).empty() && readSelectionFromPasteboard(*pasteboard);
}
