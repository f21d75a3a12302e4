#pragma once
// What the quick-create and photo-stitch assistant windows and their pages share: the
// jump a page makes by page key, and the picture handed in by a service. This platform
// has no Services menu: Edit > Paste and a picture dropped on the window stand for a
// service that returns a picture (TIFF or PNG), and both go through the window's
// validRequestorForSendType:returnType: and readSelectionFromPasteboard:.
#include "Platform/AppKit/Dragging.h"
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class QorAssistantPage;
class QorPictureModel;
namespace QorPlatform::AppKit {
class Pasteboard;
class Window;
} // namespace QorPlatform::AppKit

namespace PictureAssistantWindow {

// Activates the page of the key in the page's assistant. True (the window moves to the
// neighbouring page itself) when there is no assistant or no page of that key.
bool ActivatePageOrMoveOn(QorAssistantPage& page, const std::string& key);

// The picture types a service may hand back: TIFF and PNG.
const std::vector<std::string>& PictureReturnTypes();
bool IsPictureReturnType(const std::string& type);
// The pasteboard's picture becomes the picture model's original picture; false (nothing
// changed) when it offers no picture type or its bytes are no readable picture.
bool ReadPictureIntoModel(QorPlatform::AppKit::Pasteboard& pasteboard, QorPictureModel& pictures);

} // namespace PictureAssistantWindow

// Mixed into an assistant window that takes pictures from services: Edit > Paste with a
// picture on the general pasteboard, and pictures dropped on the window.
class __attribute__((visibility("default"))) QorPictureServicesRequestor : public QorPlatform::AppKit::DraggingDestination {
public:
    // The window itself when a picture is returned, whatever is sent; otherwise none (the
    // inherited answer: no other service is taken).
    std::shared_ptr<QorPlatform::Foundation::Object> validRequestorForSendType(const std::string& sendType,
                                                                              const std::string& returnType);
    // A picture on the pasteboard becomes the original picture, on whichever page is
    // shown; false when it holds none.
    bool readSelectionFromPasteboard(QorPlatform::AppKit::Pasteboard& pasteboard);

    // Edit > Paste: enabled when the general pasteboard offers a picture this window takes.
    bool canPastePicture();
    bool pastePicture();

    // Dropped pictures: the window takes the picture types and `self` (this requestor),
    // as the window's delegate, answers the drop.
    void acceptDroppedPictures(QorPlatform::AppKit::Window& window, const std::shared_ptr<QorPlatform::Foundation::Object>& self);
    unsigned DraggingEntered(QorPlatform::AppKit::DraggingInfo& info) override;
    bool PerformDragOperation(QorPlatform::AppKit::DraggingInfo& info) override;

    // Registers paste:, validate_paste: and readSelectionFromPasteboard: of a window class.
    template <class T> static void DescribeServices(QorPlatform::Foundation::ClassBuilder<T>& c)
    {
        c.Action("paste:", [](T& t, const std::shared_ptr<QorPlatform::Foundation::Object>&) { t.pastePicture(); })
            .Method("validate_paste:", [](T& t, const QorPlatform::Foundation::Value&) { return t.canPastePicture(); })
            .Method("readSelectionFromPasteboard:", [](T& t, const QorPlatform::Foundation::Value& v) {
                auto pasteboard = std::dynamic_pointer_cast<QorPlatform::AppKit::Pasteboard>(v.AsObject());
                return pasteboard && t.readSelectionFromPasteboard(*pasteboard);
            });
    }

protected:
    // The window that answers, and the picture model a picture goes into.
    virtual std::shared_ptr<QorPlatform::Foundation::Object> servicesRequestor() = 0;
    virtual std::shared_ptr<QorPictureModel> servicesPictureModel() = 0;

private:
    // The picture type the pasteboard offers that this window takes; empty when none.
    std::string OfferedReturnType(QorPlatform::AppKit::Pasteboard& pasteboard);
};
