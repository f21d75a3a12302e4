/*
 * Runs an options sheet and the export behind it, which turns bead decorations into template files
 * in SVG, DXF or FCM form. The sheet's controls are bound to the object's own properties, so a
 * choice lands in the same fields that the user defaults fill and save. The export copies those
 * fields into a record, merges the beads of the given designs, asks for a destination and hands
 * everything to the engine's writer. Closing the sheet only reports 1 or 0; it neither stores the
 * options nor starts the export, so the caller has to do both.
 */
#include "SkeinhubUI1/Export/CutterExports/ExportDecorationTemplate.h"

#include "Fundamentals/EnumConverter.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "ObjectExports/ExportDecorationTemplate.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"

#include <filesystem>
#include <mutex>
#include <system_error>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Deco = QorSoftware::StitchAlgorithmsQh4;
namespace fs = std::filesystem;

namespace {

// Bounds the loop in ProposedName, so a name with very many dots loses at most twenty endings.
constexpr int kMaxExtensionsRemoved = 20;
constexpr double kWidth = 420, kHeight = 210, kMargin = 20;

// The names `description` prints, with the value used outside each table.
const QorSoftware::EnumConverter<int64_t>& FormatNames()
{
    // The save panel takes its file extension from this table too, so changing a name here changes
    // the files offered and not just the printed description.
    static const QorSoftware::EnumConverter<int64_t> table({{0, "svg"}, {1, "dxf"}, {2, "fcm"}}, 0, "svg");
    return table;
}
const QorSoftware::EnumConverter<int64_t>& UnitNames()
{
    static const QorSoftware::EnumConverter<int64_t> table({{0, "inch"}, {1, "mm"}, {2, "pt"}}, 2, "pt");
    return table;
}
const QorSoftware::EnumConverter<int64_t>& AlignmentNames()
{
    static const QorSoftware::EnumConverter<int64_t> table({{0, "None"}, {1, "Corners"}, {2, "Outline"}}, 1,
                                                                         "Corners");
    return table;
}

// Null when there is no shared application; callers must test the result before use.
Foundation::UserDefaults* Defaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

std::string Filled(const std::string& format, const std::string& name)
{
    std::string text = format;
    // Only the first "%@" is replaced, and a text without one comes back unchanged.
    if (const auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

std::string LastComponent(const std::wstring& path)
{
    return fs::path(QorSoftware::Utf16ToUtf8(path)).filename().string();
}

void ShowWriterFailure(const Deco::ExportDecorationTemplateException& e)
{
    const char* why = "The file could not be written.";
    // The general text above stays for any code other than the two tested here.
    if (e.code == Deco::ExportDecorationTemplateException::Declined)
        why = "The existing file was not replaced.";
    else if (e.code == Deco::ExportDecorationTemplateException::TooBigForFcm)
        why = "The template is too large for the Brother ScanNCut work area.";
    RunAlertPanel_Critical(Filled(ProgramLocalizedString("Exporting to “%@” failed."), LastComponent(e.path)),
                           ProgramLocalizedString(why));
}

// Adds one row, a label with a pop-up beside it. The pop-up's selected index is the property's
// value, so the order of the titles is part of the stored format: with "SVG", "DXF", "FCM",
// picking the third sets fileFormat to 2, which FormatNames maps to "fcm". Reordering titles would
// change the meaning of saved settings.
void Choices(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& in, double y, const char* label,
             const char* key, std::initializer_list<const char*> titles)
{
    in->AddSubview(LayoutLabel(ctx, Foundation::MakeRect(kMargin, y, 150, 20), label));
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kMargin + 160, y - 3, kWidth - 2 * kMargin - 160, 26));
    popup->SetIdentifier(key);
    for (const char* t : titles)
        popup->AddItemWithTitle(ProgramLocalizedString(t));
    ctx.Bind(popup, "selectedIndex", ctx.Owner(), key);
    in->AddSubview(popup);
}

// Rows are placed from the top by subtracting from the height, since y grows upwards: 210 - 40
// puts the first at 170, and the buttons sit at 16. The right-hand buttons are measured from the
// right margin, so Export spans 290 to 400 in a width of 420.
void BuildDialog(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    Choices(ctx, view, kHeight - 40, "File format:", "fileFormat", {"SVG", "DXF", "FCM"});
    Choices(ctx, view, kHeight - 72, "Units:", "units", {"Inches", "Millimetres", "Points"});
    auto separate = ctx.Make<AppKit::Button>(Foundation::MakeRect(kMargin, kHeight - 102, kWidth - 2 * kMargin, 20));
    separate->SetButtonType(AppKit::ButtonType::Switch);
    separate->SetIdentifier("separateTemplatesByColor");
    separate->SetTitle(ProgramLocalizedString("One template per colour"));
    ctx.Bind(separate, "value", ctx.Owner(), "separateTemplatesByColor");
    view->AddSubview(separate);
    Choices(ctx, view, kHeight - 134, "Alignment marks:", "alignmentOption", {"None", "Corners", "Outline"});
    const struct {
        const char* id;
        const char* title;
        const char* action;
        double x, w;
        const char* key;
    } buttons[] = {{"helpButton", "?", "help:", kMargin, 28, nullptr},
                   {"cancelButton", "Cancel", "cancel:", kWidth - kMargin - 230, 110, "\x1b"},
                   {"okButton", "Export", "ok:", kWidth - kMargin - 110, 110, "\r"}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, b.w, 28));
        button->SetIdentifier(b.id);
        button->SetTitle(ProgramLocalizedString(b.title));
        // Help has no key; Escape cancels and Return exports.
        if (b.key)
            button->SetKeyEquivalent(b.key);
        ctx.SetAction(button, b.action, ctx.Owner());
        view->AddSubview(button);
    }
    ctx.Connect("view", view);
}

} // namespace

// These names are looked up as strings by the bindings and button actions in BuildDialog, so a
// rename must be made in both places.
void ExportDecorationTemplate::Describe(Foundation::ClassBuilder<ExportDecorationTemplate>& c)
{
    using C = ExportDecorationTemplate;
    c.Property("fileFormat", &C::fileFormat, [](C& d, int64_t v) { d.setFileFormat(v); })
        .Property("units", &C::units, [](C& d, int64_t v) { d.setUnits(v); })
        .Property("separateTemplatesByColor", &C::separateTemplatesByColor,
                  [](C& d, bool on) { d.setSeparateTemplatesByColor(on); })
        .Property("alignmentOption", &C::alignmentOption, [](C& d, int64_t v) { d.setAlignmentOption(v); })
        .Action("ok:", &C::ok)
        .Action("cancel:", &C::cancel)
        .Action("help:", &C::help);
}

void ExportDecorationTemplate::LoadView()
{
    // The layout is registered once per process, however many dialogs are opened, and this must
    // come before the load that looks it up by name.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kExportDecorationTemplateLayout, BuildDialog}}); });
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void ExportDecorationTemplate::ok(const std::shared_ptr<Object>&)
{
    // Making the window its own first responder ends any edit in progress. If that is refused, the
    // sheet stays open and the value being edited is not lost.
    auto window = GetView()->GetWindow();
    if (!window || !window->MakeFirstResponder(window))
        return;
    EndSheetOf(window, 1);
}

void ExportDecorationTemplate::cancel(const std::shared_ptr<Object>&)
{
    // Cancelling skips the commit step that ok makes, so a refused edit can't hold the sheet open.
    EndSheetOf(GetView()->GetWindow(), 0);
}

void ExportDecorationTemplate::help(const std::shared_ptr<Object>& sender)
{
    sendShowHelpWithIdentifier(kExportDecorationTemplateLayout, std::dynamic_pointer_cast<AppKit::View>(sender));
}

// An entry that is missing or not a number leaves the current value in place, so a first run keeps
// the defaults. Numbers are not range-checked here; the code that uses them deals with values
// outside the tables.
void ExportDecorationTemplate::restoreParameters()
{
    const Foundation::UserDefaults* defaults = Defaults();
    if (!defaults)
        return;
    const auto stored = [defaults](const char* key) {
        const Foundation::Value v = defaults->ObjectForKey(key);
        return v.IsNumber() ? std::optional<Foundation::Value>(v) : std::nullopt;
    };
    if (const auto v = stored(kEDTDFileFormat))
        setFileFormat(v->AsInteger());
    if (const auto v = stored(kEDTDUnits))
        setUnits(v->AsInteger());
    if (const auto v = stored(kEDTDSeparateTemplatesByColor))
        setSeparateTemplatesByColor(v->AsBool());
    if (const auto v = stored(kEDTDAlignmentOption))
        setAlignmentOption(v->AsInteger());
}

void ExportDecorationTemplate::storeParameters() const
{
    Foundation::UserDefaults* defaults = Defaults();
    if (!defaults)
        return;
    defaults->SetObject(kEDTDFileFormat, Foundation::Value(m_fileFormat));
    defaults->SetObject(kEDTDUnits, Foundation::Value(m_units));
    defaults->SetObject(kEDTDSeparateTemplatesByColor, Foundation::Value(m_separate));
    defaults->SetObject(kEDTDAlignmentOption, Foundation::Value(m_alignment));
    defaults->Synchronize();
}

// Fills only the fields the dialog controls; the caller sets the thread and the alignment stitches
// itself.
void ExportDecorationTemplate::updateEDTD(Deco::ExportDecorationTemplateData& record) const
{
    record.fileFormat = int(m_fileFormat);
    record.separateTemplatesByColor = m_separate;
    // Any unit other than 1 or 2 becomes 0, so the record never carries a value outside 0 to 2.
    record.units.unit = m_units == 2 ? 2u : m_units == 1 ? 1u : 0u;
    record.alignmentOption = int(m_alignment);
}

std::string ExportDecorationTemplate::description() const
{
    return std::string(Class().Name()) + "\n\tfileFormat = " + FormatNames().ToString(m_fileFormat) +
           "\n\tunits = " + UnitNames().ToString(m_units) +
           "\n\tseparateTemplatesByColor = " + (m_separate ? "yes" : "no") +
           "\n\talignmentOption = " + AlignmentNames().ToString(m_alignment);
}

// Strips endings one at a time until nothing changes, so "rose.v2.svg" becomes "rose.v2" and then
// "rose". A leading dot does not count as an ending, so ".rose" stays whole. No name in gives no
// name out.
std::optional<std::string> ExportDecorationTemplate::ProposedName(const std::optional<std::string>& filename)
{
    if (!filename)
        return std::nullopt;
    fs::path name = fs::u8path(*filename);
    for (int i = 0; i < kMaxExtensionsRemoved; ++i) {
        fs::path shorter = name;
        shorter.replace_extension();
        if (shorter == name || shorter.empty())
            break;
        name = std::move(shorter);
    }
    return name.string();
}

// Returns null when there are no beads, the panel is cancelled, no usable path is chosen or the
// writer throws its own exception. Cancelling is silent; a lack of beads and a writer exception
// are reported to the user.
std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>
ExportDecorationTemplate::applyAlgorithmWithDesigns(const Designs& designs, const std::optional<std::string>& filename)
{
    const std::optional<std::string> base = ProposedName(filename);
    Deco::ExportDecorationTemplateData record{};
    updateEDTD(record);
    record.makeAlignmentStitches = true;
    {
        const auto settings = Foundation::Make<QORConfigureSettingsBase>();
        const uint32_t background = settings->BackgroundColourAsRgbInSrgbColorspace(true);
        // The template's thread is the old-chart colour nearest to the configured background,
        // taken from the manufacturer set for imports.
        record.thread = QorSoftware::GetNearestOldColour(
            background, QorSoftware::OldManufacturers(QORConfigureSettingsBase::ThreadManufacturerForImport()));
    }

    std::unique_ptr<QorSoftware::Qh4::RecreationParams::CEmbBeadParam> merged;
    for (const auto& design : designs) {
        // Null designs and other design types are passed over, so a mixed selection exports just
        // its beads.
        if (!design || design->GetType() != QorSoftware::Qh4::EmbSubDesignType::Beads)
            continue;
        const auto beads =
            std::dynamic_pointer_cast<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam>(design->GetRecreationParams());
        if (!beads)
            continue;
        // The first bead design is cloned, so appending never alters the caller's designs. Later
        // ones add only their elements: designs with 40, 25 and 10 give 75 in that order, with
        // every other parameter coming from the first.
        if (!merged)
            merged.reset(dynamic_cast<QorSoftware::Qh4::RecreationParams::CEmbBeadParam*>(beads->Clone().release()));
        else
            merged->elements.insert(merged->elements.end(), beads->elements.begin(), beads->elements.end());
    }
    // Checked before the save panel opens, so the user isn't asked for a destination with nothing
    // to write.
    if (!merged) {
        RunAlertPanelExtras informational;
        informational.style = AppKit::AlertStyle::Informational;
        RunAlertPanel_Warning(ProgramLocalizedString("There were no decorations to be exported."), {}, informational);
        return nullptr;
    }

    auto panel = Foundation::Make<AppKit::SavePanel>();
    if (base)
        panel->SetNameFieldStringValue(*base);
    // A format outside the table sets no file type on the panel.
    if (m_fileFormat >= 0 && m_fileFormat <= 2)
        panel->SetAllowedFileTypes({FormatNames().ToString(m_fileFormat)});
    Foundation::UserDefaults* defaults = Defaults();
    const Foundation::Value lastFolder = defaults ? defaults->ObjectForKey(kEDTDSavePanelFolder) : Foundation::Value();
    // The folder is kept as a URL string; one that doesn't parse or isn't a file URL is ignored
    // and the panel picks its own start.
    if (const std::string* url = lastFolder.String())
        if (const auto folder = Foundation::Url::UrlWithString(*url); folder && folder->IsFileUrl())
            panel->SetDirectoryURL(folder->path);
    if (panel->RunModal() != 1)
        return nullptr;
    const auto chosen = ExportLogic::ChosenPath(panel->URL());
    // Remembered before the writer runs, so the folder is kept even if the export then fails. The
    // added slash marks the URL as a folder.
    if (defaults && chosen) {
        const std::string folder = fs::u8path(*chosen).parent_path().string();
        defaults->SetObject(kEDTDSavePanelFolder, Foundation::Value(Foundation::Url::FileUrlWithPath(folder + "/").AbsoluteString()));
        defaults->Synchronize();
    }
    if (!chosen)
        return nullptr;
    fs::path target = fs::u8path(*chosen);
    // The writer gets the path without its last ending: "rose.svg" is passed on as "rose".
    target.replace_extension();

    // Asked once per export: after a confirmed replacement the later files follow.
    auto ask = std::make_shared<bool>(true);
    // The flag is shared, so it holds across calls and copies of the callback. A new file passes
    // without using up the question: if the first file is new and the next two exist, only the
    // second prompts. An answer of 0 from the alert means OK.
    const Deco::DecorationReplaceCallback replace = [ask](const std::wstring& path) {
        if (!*ask)
            return true;
        std::error_code error;
        if (!fs::exists(fs::path(QorSoftware::Utf16ToUtf8(path)), error))
            return true;
        *ask = false;
        return RunAlertPanelOKCancel(Filled(ProgramLocalizedString("%@ already exists. Do you want to replace it?"),
                                            LastComponent(path))) == 0;
    };
    try {
        return Deco::ExportDecorationTemplate(record, true, *merged, QorSoftware::Utf8ToUtf16(target.string()), replace);
    } catch (const Deco::ExportDecorationTemplateException& e) {
        ShowWriterFailure(e);
        return nullptr;
    }
}
