// The document as a VOD object file: reading, writing, the save hooks and revert.
#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/SharedData.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

#include <cmath>
#include <limits>

namespace QorSoftware::Create {

using namespace QorPlatform;
using namespace ShapeListObjects;

namespace {

// A record whose side is 0 or beyond any hoop sets neither hoop nor canvas.
bool UsableHoopRecordSize(const HoopInfo& hoop)
{
    // Sides equal to kMaxHoopSize still pass. The comparison is made in double, so no side is
    // narrowed before it is judged.
    return hoop.width > 0 && hoop.height > 0 && double(hoop.width) <= kMaxHoopSize &&
           double(hoop.height) <= kMaxHoopSize;
}

uint32_t RoundedHoopSide(double side)
{
    // Written as a negated test so that NaN gives 0 as well, along with zero and negative sides.
    if (!(side > 0))
        return 0;
    // Rounds halves up: 100.4 gives 100 and 100.5 gives 101. The limit is applied before the cast,
    // because converting a double beyond the range of uint32_t is undefined; infinity ends at the
    // maximum too.
    const double rounded = std::trunc(side + 0.5);
    return rounded >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                                   : uint32_t(rounded);
}

// The callback keeps a reference to the handler, which must outlive the load. It answers Continue
// on every branch, so an unusable picture does not end the reading of the rest; a later complete
// picture replaces an earlier one.
PictureCallback CollectPicture(VodInputHandler& input)
{
    return [&input](IArchiverStream& stream, const Maths::AffineTransform& transform, uint16_t format,
                    uint32_t byteCount, float dpiX, float dpiY) {
        if (format != 1 || byteCount == 0)
            return CallbackReturnValue::Continue;
        // The stream holds only this chunk: a count beyond it is a short read.
        const uint64_t available = stream.GetSize() > stream.GetPos() ? stream.GetSize() - stream.GetPos() : 0;
        // Checked before the buffer is allocated, since the count comes from the file: a count of
        // 5000 with 1200 bytes left sets pictureShort and allocates nothing.
        if (byteCount > available) {
            input.pictureShort = true;
            return CallbackReturnValue::Continue;
        }
        auto bytes = std::make_shared<std::vector<uint8_t>>(byteCount);
        if (stream.Read(bytes->data(), byteCount) != byteCount) {
            input.pictureShort = true;
            return CallbackReturnValue::Continue;
        }
        // The fields are filled only after the full read, so the handler does not hold part of a
        // picture.
        input.pngPresent = true;
        input.png = std::move(bytes);
        input.transform = transform;
        input.dpiX = dpiX;
        input.dpiY = dpiY;
        return CallbackReturnValue::Continue;
    };
}

// Follows the pattern of CollectPicture, with the same bounds check before allocation, but tests
// neither a format nor a zero count. A short drawing sets pictureShort too, so both losses lead to
// the same warning.
DrawingCallback CollectDrawing(VodInputHandler& input)
{
    return [&input](IArchiverStream& stream, uint32_t byteCount) {
        const uint64_t available = stream.GetSize() > stream.GetPos() ? stream.GetSize() - stream.GetPos() : 0;
        if (byteCount > available) {
            input.pictureShort = true;
            return CallbackReturnValue::Continue;
        }
        std::vector<uint8_t> bytes(byteCount);
        if (stream.Read(bytes.data(), byteCount) != byteCount) {
            input.pictureShort = true;
            return CallbackReturnValue::Continue;
        }
        input.drawingPresent = true;
        input.drawing = std::move(bytes);
        return CallbackReturnValue::Continue;
    };
}

HoopCallback CollectHoop(VodInputHandler& input)
{
    return [&input](const HoopInfo& hoop) {
        // A record without a name stands for no hoop (what a document without one writes).
        if (hoop.hoopId.empty())
            return CallbackReturnValue::Continue;
        // A refused record leaves hoop and canvas as they were. The flag makes readFromVOD warn
        // the user, while the load itself still succeeds.
        if (!UsableHoopRecordSize(hoop)) {
            input.hoopRefused = true;
            return CallbackReturnValue::Continue;
        }
        input.hoop = hoop;
        // Only a natural hoop (1) that is not the enter-size one has its sides swapped: a record
        // of 360 by 200 gives a canvas of 200 by 360. Other records keep width and height as
        // stored.
        const bool asTheyAre = hoop.hoopId == kEnterSizeHoop || hoop.natural != 1;
        input.canvas = asTheyAre ? CommonTypes::SizeI{int32_t(hoop.width), int32_t(hoop.height)}
                                 : CommonTypes::SizeI{int32_t(hoop.height), int32_t(hoop.width)};
        return CallbackReturnValue::Continue;
    };
}

// Puts line breaks only between entries: "a" and "b" become two bulleted lines with none after the
// last, and an empty list gives an empty text.
std::string WarningsText(const std::vector<std::string>& warnings)
{
    std::string text;
    for (const auto& w : warnings) {
        if (!text.empty())
            text += '\n';
        text += "• " + w;
    }
    return text;
}

} // namespace

// The counterpart of CollectHoop for writing. A null hoop gives the default record. Identifier and
// hint are copied only if they are held as text, otherwise the field keeps its default.
HoopInfo VodHoopRecord(const QORHoopIdentifier* hoop)
{
    HoopInfo info;
    if (!hoop)
        return info;
    const Foundation::Value id = hoop->dictionaryValueForKey(kHoopIdKey);
    if (const auto* text = id.String())
        info.hoopId = *text;
    info.natural = hoop->isNatural() ? 1 : 0;
    // The raw sides are stored together with the natural flag, and the swap is left to the reader.
    // Swapping here as well would turn the canvas twice.
    const auto raw = hoop->rawHoopSize();
    info.width = RoundedHoopSide(raw.width);
    info.height = RoundedHoopSide(raw.height);
    const Foundation::Value hint = hoop->dictionaryValueForKey(kHoopUIHintKey);
    if (const auto* text = hint.String())
        info.uiHint = *text;
    return info;
}

bool DezudizovDocument::ReadFromData(const std::vector<uint8_t>& data, const std::string& type, std::string& error)
{
    // An unexpected type is only logged. The content decides whether the read succeeds.
    if (type != kVodDocumentType)
        Foundation::Log("Unexpected uniform type indentifier - %s, expected %s", type.c_str(), kVodDocumentType);
    Foundation::Error failure;
    if (readFromVOD(data, type, &failure)) {
        m_lastError.reset();
        return true;
    }
    m_lastError = failure;
    // The suggestion is filled in for a wrong format or an unsupported version. Other failures
    // arrive with an empty error and get the general sentence.
    error = failure.recoverySuggestion ? *failure.recoverySuggestion : "The file is not a design this program reads.";
    return false;
}

// Loads into local objects first and touches the document only in ApplyReadDocument, once the
// status is accepted. A failed read therefore leaves the present design in place.
bool DezudizovDocument::readFromVOD(const std::vector<uint8_t>& data, const std::string&, Foundation::Error* error)
{
    Archivers::BufferStreamRO stream(data.data(), data.size());
    VodInputHandler input;
    CShapeList read;
    const uint32_t status = Load(
        read, stream, CollectPicture(input),
        [&input](uint32_t key, const std::string& text) {
            // If a key occurs twice, the later text wins.
            input.texts[key] = text;
            return CallbackReturnValue::Continue;
        },
        CollectHoop(input), CollectDrawing(input), {});
    // kVodSkipped is tested as a bit, so a status that carries it counts as loaded even with other
    // bits set. What was passed over is reported below as a loss.
    const bool loaded = status == kVodLoaded || (status & kVodSkipped) != 0;
    if (!loaded) {
        if (error) {
            *error = Foundation::Error{};
            if (status == kVodNotVodOrTruncated || status == kVodUnsupportedVersion) {
                *error = Foundation::Error{kOSStatusErrorDomain, -4,
                                           status == kVodNotVodOrTruncated ? kNotCorrectFormat : kIncompatibleVersion};
            }
        }
        return false;
    }
    // A skipped part, a refused hoop and a short picture or drawing share one warning, so the user
    // sees a single alert however many of them occurred. It is shown before the document changes.
    const bool losses = (status & kVodSkipped) != 0 || input.hoopRefused || input.pictureShort;
    if (losses)
        RunAlertPanel_Warning(kLoadWarningsMessage, WarningsText({kIncompatibleDataLost}));
    ApplyReadDocument(read, input);
    return true;
}

// Replaces the objects first, then the hoop, then the picture. The hoop has to come before the
// picture because setImageTransformToFillHoop places the picture by the hoop.
void DezudizovDocument::ApplyReadDocument(CShapeList& read, const VodInputHandler& input)
{
    m_vodList.items.clear();
    for (const auto& wrapper : read.entries()) {
        // Empty wrappers are dropped, so each entry added here has an object.
        if (!wrapper || !wrapper->object)
            continue;
        VodApp::VodListObj entry;
        entry.object = wrapper->object;
        entry.groupName = wrapper->group;
        entry.object->SetDirty(true);
        m_vodList.items.push_back(std::move(entry));
    }
    if (input.hoop && !input.hoop->hoopId.empty()) {
        const auto& h = *input.hoop;
        const Foundation::Value hint = h.uiHint.empty() ? Foundation::Value() : Foundation::Value(h.uiHint);
        auto hoop = QORHoopIdentifier::hoopWithIdentifier(h.hoopId.c_str(), h.natural == 1, Foundation::Value(double(h.width)),
                                                          Foundation::Value(double(h.height)), hint,
                                                          SharedData::hoopDatabase());
        // If no hoop can be made from the record, the document keeps the one it has.
        if (hoop)
            setHoopIdEx(hoop, false);
    }
    if (auto picture = input.GetBwdAndImage(input.canvas)) {
        setImage(picture->image, picture->png, picture->bwd);
        setDefaultImageOpacity();
        setImageTransformToFillHoop();
    } else {
        clearImage();
    }
    if (const auto it = input.texts.find(NotesText); it != input.texts.end() && !it->second.empty())
        m_txNotes = it->second;
    if (const auto it = input.texts.find(SettingsText); it != input.texts.end() && !it->second.empty())
        m_txSettings = it->second;
    m_vodList.SetAllVisible(true);
}

std::optional<std::vector<uint8_t>> DezudizovDocument::DataOfType(const std::string& type, std::string& error)
{
    // Stricter than reading: a foreign type is refused outright, before anything is built.
    if (type != kVodDocumentType) {
        error = "The design can be saved only as a VOD object file.";
        return std::nullopt;
    }
    Foundation::Error failure;
    auto bytes = dataForVOD(&failure);
    if (!bytes) {
        m_lastError = failure;
        error = "The design could not be written (error " + std::to_string(failure.code) + ").";
    }
    return bytes;
}

// Gathers drawing, texts, objects and hoop, and writes them to memory. It returns either the
// complete bytes or nullopt, so a caller has no partial file to put on disk.
std::optional<std::vector<uint8_t>> DezudizovDocument::dataForVOD(Foundation::Error* error)
{
    std::vector<uint8_t> drawing;
    if (const auto* bwd = getBwdManager())
        drawing = bwd->GetBwdFileBytes();
    TextFieldMap texts;
    // Empty notes and settings are left out of the map instead of being written as empty texts.
    if (!m_txNotes.empty())
        texts[NotesText] = m_txNotes;
    if (!m_txSettings.empty())
        texts[SettingsText] = m_txSettings;
    auto list = VodApp::AsTmpShapeList(m_vodList);
    if (!list)
        return std::nullopt;
    Archivers::MemoryStreamRW stream;
    try {
        Save(*list, stream, VodHoopRecord(m_hoopId.get()), texts, nullptr, drawing, QorSoftware::nullopt,
             SchemaWriteVersion(0));
    } catch (const std::exception& e) {
        Foundation::Log("The design could not be written: %s", e.what());
        // Whatever was written before the exception is discarded. The empty buffer then leads into
        // the same failure branch as a save that produced nothing, with error code 512.
        stream.Bytes().clear();
    }
    if (stream.Bytes().empty()) {
        if (error)
            *error = Foundation::Error{kCocoaErrorDomain, 512, std::nullopt};
        return std::nullopt;
    }
    return std::move(stream.Bytes());
}

// Reads only the shapes of another file: no callbacks are passed, so its picture, texts, hoop and
// drawing are not collected. A file with skipped parts still gives true, and no warning is shown.
bool DezudizovDocument::readVODToShapeList(CShapeList& list, const Foundation::Url& url)
{
    const Foundation::FileReadResult read = Foundation::ReadRegularFile(url.path, AppKit::kMaxDocumentFileBytes);
    if (!read.Succeeded())
        return false;
    Archivers::BufferStreamRO stream(read.bytes.data(), read.bytes.size());
    const uint32_t status = Load(list, stream, {}, {}, {}, {}, {});
    return status == kVodLoaded || (status & kVodSkipped) != 0;
}

bool DezudizovDocument::PrepareSavePanel(AppKit::SavePanel& panel)
{
    const auto folder = AppDelegate::myDesignsURLforKey(kLastSaveDirectoryKey);
    // The folder is the one WillSaveToUrl recorded under the same key. If it is no file URL, the
    // panel keeps its own starting folder.
    if (folder.IsFileUrl())
        panel.SetDirectoryURL(folder.path);
    return true;
}

void DezudizovDocument::WillSaveToUrl(const Foundation::Url& url, AppKit::SaveOperation operation)
{
    // Autosaves go to the program's own folder, which is no folder of the user's.
    if (operation != AppKit::SaveOperation::Autosave)
        AppDelegate::setURLForKey(url, kLastSaveDirectoryKey);
}

std::optional<bool> DezudizovDocument::SaveOutcomeWithoutPanel(AppKit::SaveOperation operation)
{
    // Only Save As on a document in the digitizing edit mode that has no file is settled here, as
    // a success without a panel. Every other case returns nullopt, which leaves the outcome open.
    if (operation == AppKit::SaveOperation::SaveAs && m_isInEditInDigitizingMode && !HasFile())
        return true;
    return std::nullopt;
}

void DezudizovDocument::DidRevertToContentsOfUrl(const Foundation::Url&, const std::string&)
{
    // The list is notified only if a changed notifier is attached.
    if (m_vodList.notifiers && m_vodList.notifiers->changed)
        m_vodList.NotifyChanged(VodApp::NotifyFlags(31));
}

void DezudizovDocument::windowControllerDidLoadNib_vod()
{
    // DCF_AllContent is 0x7F, so the bit of DCF_Background (0x80) is not part of this
    // announcement.
    BumpForDocumentChange(DCF_AllContent, shared_from_this(), this);
}

} // namespace QorSoftware::Create
