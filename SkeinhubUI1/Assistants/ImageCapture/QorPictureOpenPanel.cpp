/*
 * Turns a file, a pasteboard or the choice in an open panel into a picture, with null as the
 * answer when none comes out. The panel's choice goes through QorReadPictureFile, so both share
 * the size limit and the check for empty data. The pasteboard test and the pasteboard reads work
 * from one list of types.
 */
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <algorithm>

using namespace QorPlatform;

std::shared_ptr<Graphics::Image> QorReadPictureFile(const std::string& pathOrUrl, int32_t fitSide)
{
    std::string path = pathOrUrl;
    // A string that does not parse as a file URL, such as a plain path, is used as it stands.
    if (auto url = Foundation::Url::UrlWithString(pathOrUrl); url && url->IsFileUrl())
        path = url->path;
    const auto bytes = QorReadFileBytes(path, kMaxPictureFileBytes);
    if (!bytes || bytes->empty())
        return nullptr;
    // The decoder refuses pictures beyond the picture limit before it allocates.
    auto picture = Graphics::Image::WithData(bytes->data(), bytes->size(), uint32_t(std::max<int32_t>(fitSide, 0)));
    return picture && picture->Size().width > 0 ? picture : nullptr;
}

namespace {
const std::vector<std::string> kPastedPictureTypes{AppKit::kPasteboardTypeTIFF, AppKit::kPasteboardTypePNG};
}

// This looks at the offered types without decoding, so a later read can still give null.
bool QorPasteboardHasPicture() { return !AppKit::Pasteboard::General().AvailableTypeFromArray(kPastedPictureTypes).empty(); }

std::shared_ptr<Graphics::Image> QorReadPasteboardPicture() { return QorReadPasteboardPicture(AppKit::Pasteboard::General()); }

std::shared_ptr<Graphics::Image> QorReadPasteboardPicture(AppKit::Pasteboard& pasteboard)
{
    const auto type = pasteboard.AvailableTypeFromArray(kPastedPictureTypes);
    if (type.empty())
        return nullptr;
    const auto data = pasteboard.DataForType(type);
    if (!data || data->empty())
        return nullptr;
    auto picture = Graphics::Image::WithData(data->data(), data->size());
    return picture && picture->Size().width > 0 ? picture : nullptr;
}

void QorRunPictureOpenPanel(const std::shared_ptr<AppKit::Window>& window, QorPictureCompletion completion, int32_t fitSide)
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(true);
    panel->SetAllowsMultipleSelection(false);
    panel->SetAllowedFileTypes(Graphics::Image::ReadableFileTypes());
    // The lambda holds the panel, since a sheet answers after this function has returned.
    auto answer = [panel, completion = std::move(completion), fitSide](long code) {
        if (!completion)
            return;
        // The URL list is tested as well, so front() is not reached on an empty one.
        const bool chosen = code == AppKit::kModalResponseOK && !panel->URLs().empty();
        completion(chosen ? QorReadPictureFile(panel->URLs().front(), fitSide) : nullptr);
    };
    if (window)
        panel->BeginSheetModal(window, std::move(answer));
    else
        answer(panel->RunModal());
}
