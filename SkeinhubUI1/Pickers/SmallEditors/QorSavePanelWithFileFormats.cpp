/*
 * Puts a pop-up of file formats into a save panel and saves pictures through it. The format list
 * is copied into the accessory controller before its view loads, because loading fills the pop-up
 * from the list and applies the selected format to the panel. Later choices reach the panel
 * through formatDidChange. For a picture, the sheet's completion checks the ending of the chosen
 * path against the same formats and hands the largest bitmap to the writer.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/QorSavePanelWithFileFormats.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Viewers/SharePicture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

using namespace QorPlatform;

namespace {

std::string Lower(std::string s)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The ending of the path's last component, without the dot; empty for none (and for a
// name that only starts with a dot).
std::string Extension(const std::string& path)
{
    const std::string dotted = std::filesystem::path(path).extension().string();
    // "a/photo.PNG" gives "PNG" and "x.tar.gz" gives "gz". The empty case is split off because
    // substr(1) on an empty string throws.
    return dotted.empty() ? dotted : dotted.substr(1);
}

void BuildSavePanelWithFileFormats(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 360, 44));
    auto label = AppKit::TextField::Label(QorSoftware::Localization::ProgramLocalizedString("Format:"),
                                          Foundation::MakeRect(20, 12, 70, 20));
    view->AddSubview(label);
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(94, 8, 246, 26));
    popup->SetIdentifier("formatPopup");
    view->AddSubview(popup);
    // The action and outlet names must match those registered in Describe.
    ctx.SetAction(popup, "formatDidChange:", ctx.Owner());
    ctx.Connect("popupButton", popup);
    ctx.Connect("view", view);
}

void RegisterSavePanelWithFileFormatsLayout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{QorSavePanelWithFileFormats::kLayoutName, BuildSavePanelWithFileFormats}});
    });
}

// The picture's largest bitmap (by pixels): a picture that also holds a smaller
// rendering is saved at its best.
std::shared_ptr<Graphics::BitmapImageRep> LargestBitmap(const Graphics::Image& image)
{
    std::shared_ptr<Graphics::BitmapImageRep> best;
    for (const auto& rep : image.Representations()) {
        // This check is what makes the static cast below valid.
        if (rep->GetKind() != Graphics::ImageRep::Kind::Bitmap)
            continue;
        auto bitmap = std::static_pointer_cast<Graphics::BitmapImageRep>(rep);
        // Multiplied in 64 bits: 50000 by 50000 pixels is 2,500,000,000, beyond a 32-bit int. On a
        // tie the earlier representation stays.
        if (!best || int64_t(bitmap->PixelsWide()) * bitmap->PixelsHigh() > int64_t(best->PixelsWide()) * best->PixelsHigh())
            best = std::move(bitmap);
    }
    // Null when the picture holds no bitmap; the caller has to check.
    return best;
}

} // namespace

std::vector<std::string> QorSavePanelExtensionsForExtensionName::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, extensions] : m_formats)
        out.push_back(name);
    return out;
}

// The reference points into the vector, so appending another new name can invalidate it. Use it at
// once, as the assignments below do.
std::vector<std::string>& QorSavePanelExtensionsForExtensionName::operator[](const std::string& name)
{
    for (auto& [n, extensions] : m_formats)
        if (n == name)
            return extensions;
    return m_formats.emplace_back(name, std::vector<std::string>()).second;
}

std::optional<std::string> QorSavePanelExtensionsForExtensionName::name_from_extension(const std::string& extension) const
{
    // Both sides are lowered, so "TIFF" finds the format that lists "tiff".
    const std::string wanted = Lower(extension);
    for (const auto& [name, extensions] : m_formats)
        for (const auto& e : extensions)
            if (Lower(e) == wanted)
                return name;
    return std::nullopt;
}

void QorSavePanelWithFileFormats::Describe(Foundation::ClassBuilder<QorSavePanelWithFileFormats>& c)
{
    c.Outlet("popupButton", &QorSavePanelWithFileFormats::popupButton)
        .Action("formatDidChange:", &QorSavePanelWithFileFormats::formatDidChange);
}

QorSavePanelWithFileFormats::QorSavePanelWithFileFormats() : ViewController(kLayoutName)
{
    RegisterSavePanelWithFileFormatsLayout();
}

// The list is read into the pop-up here, so a list set after loading does not show in it.
void QorSavePanelWithFileFormats::ViewDidLoad()
{
    if (auto popup = popupButton.lock()) {
        popup->RemoveAllItems();
        for (const auto& name : m_extensions.names())
            popup->AddItemWithTitle(name);
    }
    // Restricts the panel to the format selected at the start, before the user touches the pop-up.
    // The sender is ignored, so null will do.
    formatDidChange(nullptr);
    if (auto panel = savePanel.lock())
        panel->SetAllowsOtherFileTypes(false);
}

void QorSavePanelWithFileFormats::formatDidChange(const std::shared_ptr<Object>&)
{
    auto popup = popupButton.lock();
    auto panel = savePanel.lock();
    if (!popup || !panel || !popup->SelectedItem())
        return;
    // The titles come from names(), so the lookup normally finds its entry. A title missing from
    // the list would get an empty entry, and the panel would keep its types.
    const auto& types = m_extensions[popup->TitleOfSelectedItem()];
    if (!types.empty())
        panel->SetAllowedFileTypes(types);
}

QorSavePanelWithFileFormatsObj::QorSavePanelWithFileFormatsObj(const QorSavePanelExtensionsForExtensionName* extensions)
    : m_savePanel(Foundation::Make<AppKit::SavePanel>()), m_accessory(Foundation::Make<QorSavePanelWithFileFormats>())
{
    // With null the list stays empty, and so does the pop-up.
    if (extensions)
        m_accessory->setExtensions(*extensions);
    // Has to come before GetView: loading the view runs ViewDidLoad, which configures the panel
    // through this pointer.
    m_accessory->savePanel = m_savePanel;
    m_savePanel->SetAccessoryView(m_accessory->GetView());
}

std::shared_ptr<QorSavePanelWithFileFormatsObj> QorMakeSavePanelWithFileFormatsList(QorSavePanelExtensionsForExtensionName list)
{
    // Passing the address of the parameter is enough, as the constructor copies the list.
    return Foundation::Make<QorSavePanelWithFileFormatsObj>(&list);
}

void QorSavePictureImageWithDocModalSavePanel(std::shared_ptr<Graphics::Image> image,
                                              const std::shared_ptr<AppKit::Window>& window)
{
    // Shown as they are, not translated.
    QorSavePanelExtensionsForExtensionName formats;
    formats["Jpeg (.jpg, .jpeg)"] = {"jpg", "jpeg"};
    formats["Portable Network Graphics (.png)"] = {"png"};
    formats["Tagged-Image File Format (.tif, .tiff)"] = {"tif", "tiff"};
    auto object = QorMakeSavePanelWithFileFormatsList(formats);
    auto panel = object->savePanel();
    // With no folder known, the panel keeps its own starting directory.
    if (const std::string folder = DefaultPicturesFolder(); !folder.empty())
        panel->SetDirectoryURL(folder);
    // The completion holds the panel object until the sheet ends.
    panel->BeginSheetModal(window, [object, image, formats](long code) {
        if (code != AppKit::kModalResponseOK)
            return;
        const std::string path = object->savePanel()->URL();
        // A null picture, or one without a bitmap, ends in the same alert as a failed write.
        const auto bitmap = image ? LargestBitmap(*image) : nullptr;
        // The writer encodes by the same endings (JPEG at 0.9) through a save transaction.
        std::string reason;
        // The tests run left to right and stop at the first failure: for "photo.bmp" no format
        // matches, so nothing is written and the alert appears.
        if (!formats.name_from_extension(Extension(path)) || !bitmap || !WriteSharePicture(*bitmap, path, reason))
            ReportCouldNotSavePicture(path);
    });
}
