/*
 * Shows the font manager as a sheet on the document's window and passes its font edits on to the
 * editor-wide notification. The document's pointer to the manager marks it as open, so a second
 * request does nothing until the sheet ends.
 */
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/FontManager/FontManager.h"

namespace QorSoftware::Studio {

void EmbroideryDocument::showFontManager(const std::string& fontUuid)
{
    auto window = WindowForSheet();
    if (!window || m_fontManager)
        return;
    auto manager = QorPlatform::Foundation::Make<FontManager>(fontUuid, true);
    // The editor's centre tells every document, each of which regenerates its lettering.
    const auto token = manager->NtfyFontIsEdited().AddObserver([](std::string uuid) { NtfyFontIsEdited().Notify(uuid); });
    auto sheet = manager->GetWindow();
    if (!sheet)
        return;
    m_fontManager = manager;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    window->BeginSheet(sheet, [weak, manager, token](long) {
        // Removed before the document is tested, so it also happens when the document is gone.
        manager->NtfyFontIsEdited().RemoveObserver(token);
        if (auto d = weak.lock())
            d->m_fontManager.reset();
    });
}

} // namespace QorSoftware::Studio
