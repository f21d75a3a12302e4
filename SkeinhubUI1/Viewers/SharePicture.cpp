/*
 * Shows a sheet with a preview of a design and writes the chosen size of it to a picture file. The
 * owner's picture maker supplies the bitmaps, once for each preview refresh and again for the file
 * itself. Saving runs from the panel through its closing handler to the encoder, which picks the
 * format from the ending of the path, and then to a save transaction. Failures travel back as a
 * reason text and end in one alert. The table of picture types feeds both the panel's allowed
 * endings and the encoder, so the two agree.
 */
#include "SkeinhubUI1/Viewers/SharePicture.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace QorPlatform;

namespace {

constexpr const char kPicturesFolder[] = "/Skeinhub/My Pictures/";

// Preview, size choice, progress, Cancel and Save.
void BuildSharePicture(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 360, 300));
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(20, 90, 320, 190));
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    auto sizeLabel = AppKit::TextField::Label("Size:", Foundation::MakeRect(20, 56, 50, 20));
    auto sizeChoice = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(74, 52, 90, 26));
    // The items must run from 1x upwards without gaps, because the sheet turns an index into a
    // multiplier by adding one: index 2 is "3x".
    for (int m = 1; m <= kSharePictureMaxMultiplier; ++m)
        sizeChoice->AddItemWithTitle(std::to_string(m) + "x");
    auto progress = ctx.Make<AppKit::ProgressIndicator>(Foundation::MakeRect(180, 56, 160, 20));
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(150, 12, 90, 28));
    cancel->SetTitle("Cancel");
    auto save = ctx.Make<AppKit::Button>(Foundation::MakeRect(250, 12, 90, 28));
    save->SetTitle("Save");
    for (const std::shared_ptr<AppKit::View>& v :
         std::initializer_list<std::shared_ptr<AppKit::View>>{preview, sizeLabel, sizeChoice, progress, cancel, save})
        view->AddSubview(v);
    // The connected names have to match the outlet names registered in Describe. Those outlets are
    // weak pointers, so they do not keep the controls alive by themselves.
    ctx.Connect("view", view);
    ctx.Connect("previewView", preview);
    ctx.Connect("sizeChoice", sizeChoice);
    ctx.Connect("progressCtrl", progress);
    ctx.SetAction(sizeChoice, "sizeChanged:", ctx.Owner());
    ctx.SetAction(cancel, "close:", ctx.Owner());
    ctx.SetAction(save, "save:", ctx.Owner());
}

std::string Lower(std::string s)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string LastComponent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the text after the last dot of the last component, so a dot in a folder name is not
// mistaken for an ending. "/a.b/rose" gives an empty string, "rose.v2.PNG" gives "PNG", and a name
// whose only dot comes first, such as ".png", counts as having no ending.
std::string Extension(const std::string& path)
{
    const std::string name = LastComponent(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

} // namespace

void ReportCouldNotSavePicture(const std::string& path, const std::string& reason)
{
    const std::string format = QorSoftware::Localization::ProgramLocalizedString(kSharePictureCouldNotSave);
    // A name that is not UTF-8 is still written, and shown with replacement characters.
    const std::string name = LastComponent(path);
    const std::string shown = AppKit::SanitisedUtf8({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
    RunAlertPanel_Critical(Foundation::LocalizedStringWithFormat(format, {Foundation::Value(shown)}), reason);
}

std::string DefaultPicturesFolder()
{
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME yields no folder; otherwise the pictures folder would be
    // created relative to the working directory.
    if (!home || home[0] != '/')
        return {};
    return CreateFolderIfNotExist(std::string(home) + kPicturesFolder, true).value_or(std::string());
}

void RegisterSharePictureLayouts()
{
    static std::once_flag once;
    // LoadView comes here for each sheet, and the once flag lets only the first call add the
    // layout.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"SharePicture", BuildSharePicture}}); });
}

const std::vector<SharePictureType>& SharePictureTypes()
{
    // The endings each type stands for on the desktop: all of them write, so a name the
    // panel accepts is never refused afterwards.
    static const std::vector<SharePictureType> types{
        {"public.jpeg", {"jpg", "jpeg", "jpe"}},
        {"public.png", {"png"}},
        {"public.tiff", {"tif", "tiff"}},
    };
    return types;
}

// Flattens the table in its own order: jpg, jpeg, jpe, png, tif, tiff. An ending added to the
// table therefore reaches the panel without a change here.
std::vector<std::string> SharePictureExtensions()
{
    std::vector<std::string> out;
    for (const auto& t : SharePictureTypes())
        out.insert(out.end(), t.extensions.begin(), t.extensions.end());
    return out;
}

std::vector<uint8_t> SharePictureBytes(const Graphics::BitmapImageRep& picture, const std::string& path,
                                       std::string& reason)
{
    const std::string ext = Lower(Extension(path));
    const auto& types = SharePictureTypes();
    // Looks for the one type whose list holds the lowered ending: "Rose.JPE" becomes "jpe" and
    // finds public.jpeg.
    const auto type = std::find_if(types.begin(), types.end(), [&](const SharePictureType& t) {
        return std::find(t.extensions.begin(), t.extensions.end(), ext) != t.extensions.end();
    });
    if (type == types.end()) {
        reason = ext.empty() ? "The name has no ending that names a picture type (png, jpg or tif)."
                             : "Pictures cannot be saved as \"." + ext + "\"; choose png, jpg or tif.";
        return {};
    }
    // Copied into a std::string so that the comparisons below compare text; the identifier is a
    // plain character pointer, and == on two of those would compare addresses.
    const std::string id = type->identifier;
    Graphics::BitmapEncodeProperties properties;
    // PNG is the starting value and has no branch of its own, so a type added to the table needs a
    // branch here or it is encoded as PNG.
    Graphics::BitmapFileType fileType = Graphics::BitmapFileType::Png;
    if (id == "public.jpeg") {
        fileType = Graphics::BitmapFileType::Jpeg;
        properties.compressionFactor = kSharePictureJpegQuality;
    } else if (id == "public.tiff") {
        fileType = Graphics::BitmapFileType::Tiff;
    }
    // An empty result is the failure signal for callers, so the reason is filled in whenever no
    // bytes come back.
    auto bytes = picture.RepresentationUsingType(fileType, properties);
    if (bytes.empty())
        reason = "The picture could not be encoded.";
    return bytes;
}

bool WriteSharePicture(const Graphics::BitmapImageRep& picture, const std::string& path, std::string& reason)
{
    const auto bytes = SharePictureBytes(picture, path, reason);
    // The reason has already been set by SharePictureBytes, and the target has not been touched
    // yet.
    if (bytes.empty())
        return false;
    Foundation::SaveTransaction save;
    // Cleared first so that a value left by some earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    // Commit runs only when staging succeeded.
    if (save.Stage(path, bytes) && save.Commit())
        return true;
    // Kept in a local at once, since the library calls that build the message may change errno. A
    // value of zero means that the failure left no system error, and the general sentence is used
    // instead.
    const int error = errno;
    reason = error != 0 ? std::string(std::strerror(error)) + "." : std::string("The file could not be written.");
    return false;
}

// --- Sheet ------------------------------------------------------------------------------

void SharePicture::Describe(Foundation::ClassBuilder<SharePicture>& c)
{
    // The strings here are the contract with BuildSharePicture: a control or action renamed on one
    // side has to be renamed on the other.
    c.Outlet("progressCtrl", &SharePicture::m_progressCtrl)
        .Outlet("previewView", &SharePicture::m_preview)
        .Outlet("sizeChoice", &SharePicture::m_sizeChoice)
        .Property("designTitle", &SharePicture::designTitle)
        .Property("sizeMultiplier", &SharePicture::sizeMultiplier, &SharePicture::setSizeMultiplier)
        .Action("save:", &SharePicture::save)
        .Action("close:", &SharePicture::close)
        .Action("sizeChanged:", &SharePicture::sizeChanged);
}

// The name given to the base class matches the key under which the layout is registered.
SharePicture::SharePicture()
    : ViewController("SharePicture"),
      m_settings(QorSoftware::ExportEmbroideryOSX::MakeSettingsOnSharedPlist(kQorUIFrameworkDomain))
{
}

void SharePicture::LoadView()
{
    // Registration has to come before the load, which looks the layout up by name.
    // shared_from_this also requires that a shared pointer already owns the sheet.
    RegisterSharePictureLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void SharePicture::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    // Only an empty title is replaced, so one that the owner set before loading stays.
    if (m_designTitle.empty())
        setDesignTitle(kSharePictureDefaultTitle);
    if (auto p = progressCtrl()) {
        p->SetMinValue(0);
        p->SetMaxValue(100);
        p->SetDoubleValue(0);
    }
    // Setting the picture maker does not redraw anything, so the owner must set it before the view
    // loads for this first preview to show a picture.
    RefreshPreview();
}

void SharePicture::setSizeMultiplier(int multiplier)
{
    // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 9 becomes 4. The
    // choice below is selected from the stored value, so its index stays within 0 to 3.
    Foundation::SetObserved(*this, "sizeMultiplier", m_sizeMultiplier, std::clamp(multiplier, 1, kSharePictureMaxMultiplier));
    if (auto choice = m_sizeChoice.lock())
        choice->SelectItemAtIndex(m_sizeMultiplier - 1);
}

void SharePicture::sizeChanged(const std::shared_ptr<Foundation::Object>&)
{
    // Index 0 stands for 1x. An index of -1 would give 0, which the setter raises to 1.
    if (auto choice = m_sizeChoice.lock())
        setSizeMultiplier(int(choice->IndexOfSelectedItem()) + 1);
    RefreshPreview();
}

void SharePicture::RefreshPreview()
{
    if (auto preview = PreviewView())
        preview->SetImage(getImage());
}

std::shared_ptr<Graphics::Image> SharePicture::getImage()
{
    if (!m_imageMaker)
        return nullptr;
    auto bitmap = m_imageMaker(float(m_sizeMultiplier));
    if (!bitmap)
        return nullptr;
    // The image size equals the pixel counts, so a higher multiplier gives a larger image; the
    // view's proportional down-scaling fits it into the 320 by 190 frame.
    auto image = std::make_shared<Graphics::Image>(
        Graphics::SizeF{double(bitmap->PixelsWide()), double(bitmap->PixelsHigh())});
    image->AddRepresentation(bitmap);
    return image;
}

std::string SharePicture::InitialFolder() const
{
    // An empty stored path counts as none. The fallback may create the folder on disk, although
    // this method is const.
    if (m_settings)
        if (auto stored = m_settings->GetS(kSharePictureFolderPathKey); stored && !stored->empty())
            return *stored;
    return DefaultPicturesFolder();
}

void SharePicture::save(const std::shared_ptr<Foundation::Object>&)
{
    setImageMakerMustRunOnMainThread(true);
    // Maker and multiplier are copied before the panel opens, so changes to the sheet while it is
    // open do not alter what gets saved.
    const ImageMaker maker = m_imageMaker;
    const int multiplier = m_sizeMultiplier;
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    auto panel = Foundation::Make<AppKit::SavePanel>();
    if (const std::string folder = InitialFolder(); !folder.empty())
        panel->SetDirectoryURL(folder);
    panel->SetAllowedFileTypes(SharePictureExtensions());
    panel->SetNameFieldStringValue(m_designTitle);
    // The handler holds the sheet weakly, so an open panel does not prolong its life; if the sheet
    // has gone by then, nothing is saved. The panel itself is held strongly because its URL is
    // read after closing.
    std::weak_ptr<SharePicture> weak = std::static_pointer_cast<SharePicture>(shared_from_this());
    auto done = [weak, panel, maker, multiplier](long code) {
        auto self = weak.lock();
        if (!self || code != 1 || panel->URL().empty())
            return;
        self->Finish(panel->URL(), maker, multiplier);
    };
    // Without a window to attach to, the panel runs modally and its result code goes through the
    // same handler.
    if (window)
        panel->BeginSheetModal(window, done);
    else
        done(panel->RunModal());
}

void SharePicture::Finish(const std::string& path, const ImageMaker& maker, int multiplier)
{
    const auto slash = path.rfind('/');
    // The folder is remembered before the picture is made, so it stays stored even when the save
    // fails. "/a/b.png" stores "/a", "/b.png" stores "/" instead of an empty string, and a
    // relative path stores nothing.
    if (m_settings && slash != std::string::npos && path[0] == '/')
        m_settings->SetS(kSharePictureFolderPathKey, slash == 0 ? std::string("/") : path.substr(0, slash));
    // The picture is made afresh at the captured multiplier; the preview's bitmap is not reused.
    const auto picture = maker ? maker(float(multiplier)) : nullptr;
    if (!picture) {
        ReportCouldNotSavePicture(path, "No picture could be made of the design.");
        return;
    }
    std::string reason;
    if (!WriteSharePicture(*picture, path, reason))
        ReportCouldNotSavePicture(path, reason);
}

void SharePicture::close(const std::shared_ptr<Foundation::Object>&)
{
    auto view = GetView();
    AppKit::EndSheetOrOrderOut(view ? view->GetWindow() : nullptr, 0);
}
