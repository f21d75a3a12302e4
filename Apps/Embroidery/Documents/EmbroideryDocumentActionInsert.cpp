// Inserting the designs of design files (or of the in-the-hoop assistant's bytes) into
// the open project: one undo step for all files, one alert for each file that fails.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "SharedCode/FileTypes.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "StitchFormats/FormatTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Localization::ProgramLocalizedString;

// Builds the open panel's list from the format table, in table order. Each usual ending is turned
// into a made-up file name, such as "x.abc" for "abc", because the look-up works on names. Endings
// of unknown or unreadable kinds are dropped, and an ending shared by several rows is listed once.
std::vector<std::string> InsertableFileTypes()
{
    std::vector<std::string> types;
    for (const StitchFormats::FormatRow& row : StitchFormats::FormatRows()) {
        const Services::FileKind* kind = Services::FileKindForName(std::string("x.") + row.UsualEnding());
        if (kind && kind->readable && std::find(types.begin(), types.end(), row.UsualEnding()) == types.end())
            types.push_back(row.UsualEnding());
    }
    // Added by hand after the table, without the look-up or the duplicate test.
    types.push_back("vod");
    return types;
}

void EmbroideryDocument::insertDesign()
{
    if (!m_commonDoc)
        return;
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    const auto folder = AppDelegate::samplesURLforKey(kLastInsertDirectoryKey);
    // Without a usable remembered folder the panel keeps its own starting place.
    if (folder.IsFileUrl())
        panel->SetDirectoryURL(folder.path);
    panel->SetMessage(ProgramLocalizedString("Select file to Insert:"));
    panel->SetAllowedFileTypes(InsertableFileTypes());
    panel->SetAllowsMultipleSelection(true);
    if (panel->RunModal() == AppKit::kModalResponseOK)
        insertDesignsImpl(panel->URLs());
}

// Files are inserted one after another and a failure does not stop the rest. With three files of
// which the second fails, there is one alert, two inserts and a single update at the end.
void EmbroideryDocument::insertDesignsImpl(const std::vector<std::string>& paths)
{
    if (!m_commonDoc)
        return;
    auto list = getDesignsList();
    // Taken before the first insert, so the warning below appears when these files bring in the
    // project's first such embellishments and not again on later inserts.
    const bool warnedBefore = list && ShouldWarnAboutEmbellishmentsDuringLoad(*list);
    bool inserted = false;
    for (const std::string& chosen : paths) {
        // A panel answers paths or file URLs.
        const auto url = chosen.rfind("file:", 0) == 0 ? Foundation::Url::UrlWithString(chosen) : std::nullopt;
        // A string that starts with "file:" but does not parse as a file URL is used as a plain
        // path, and its insert then decides.
        const std::string path = url && url->IsFileUrl() ? url->path : chosen;
        const auto result = m_commonDoc->InsertDesignsFromFile(std::filesystem::path(path).wstring());
        if (!result.Succeeded()) {
            const auto values = EmbroideryEditing::GetDesignElementListErrorValues(result);
            loadDesignFailedAlert(values ? Utf16ToUtf8(values->message) : "???", std::filesystem::path(path).filename().string());
            continue;
        }
        // Runs after each success, so the last inserted file is the one remembered and a failed
        // file changes nothing. insertDesign reads the same key.
        AppDelegate::setURLForKey(Foundation::Url::FileUrlWithPath(path), kLastInsertDirectoryKey);
        inserted = true;
    }
    if (!inserted)
        return;
    updateDocumentWithOption(0, ProgramLocalizedString("Insert").c_str());
    // Fetched again so that the test looks at the project's list as it is after the inserts.
    list = getDesignsList();
    if (!warnedBefore && list && ShouldWarnAboutEmbellishmentsDuringLoad(*list))
        ObjC::ShowEmbellishmentEditWarningAsync(std::static_pointer_cast<AppKit::Document>(shared_from_this()));
}

void EmbroideryDocument::loadDesignFailedAlert(const std::string& message, const std::string& fileName)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Critical);
    alert->AddButton("OK");
    const std::string format = ProgramLocalizedString("The document %@ could not be opened.");
    std::string text = format;
    // Replaces the first placeholder with the file name: "a.vod" gives "The document a.vod could
    // not be opened." A translation without the placeholder is shown unchanged.
    if (const auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, fileName);
    alert->SetMessageText(text);
    alert->SetInformativeText(message);
    alert->RunModal();
}

void EmbroideryDocument::insertFromProjectInHoop(const std::vector<uint8_t>& bytes)
{
    if (!m_commonDoc)
        return;
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    // Bytes have no file name, so the ending is passed separately to tell the core which format to
    // read.
    if (!m_commonDoc->InsertDesignsFromFileBytes(data, L".qh4").Succeeded()) {
        RunAlertPanel_Critical(ProgramLocalizedString("Error loading Project-in-the-Hoop design."));
        return;
    }
    // Unlike insertDesignsImpl, this makes no embellishment test and remembers no folder.
    updateDocumentWithOption(0, ProgramLocalizedString("Insert Project-in-the-Hoop").c_str());
}

} // namespace QorSoftware::Studio
