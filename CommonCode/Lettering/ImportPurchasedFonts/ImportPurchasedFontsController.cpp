/*
 * Keeps the glyphs of a font being imported or edited and writes the font in the background as it
 * changes. Setters store their data in the characters map, and several then call Save, which
 * copies the glyphs, announces phase 0 and queues a delayed job. That job runs SaveImpl, which
 * writes the database and announces phase 1, using only copies and a shared notifier. Of the
 * waiting jobs only the newest is kept. SetupFromExistingFont loads a font, after which saves go
 * to that font instead of a new one. Nothing is written before a size is known and, for a new
 * font, a name.
 */
#include "Lettering/ImportPurchasedFonts/ImportPurchasedFontsController.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontLookup.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/ProcessingQueue.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Uuid.h"
#include "Lettering/GXCharsets/GXCharsets.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace QorSoftware::Lettering {

using namespace ShapeListObjects;
using CommonTypes::PointI;
namespace fs = std::filesystem;

namespace {

// Shared by all controllers, so that two of them do not hand out the same number. A number is also
// used up by a Save that then finds it lacks a name, a size or glyphs.
std::atomic<unsigned> g_saveIdentifier{0};

constexpr unsigned kSpaceCode = 32;
constexpr unsigned kFirstCharSet = Extended;
constexpr unsigned kLastOfferedCharSet = Hebrew1;
// A position in the offered list, not a character set value: 1 selects the second entry.
constexpr unsigned kInitialCharSetIndex = 1;

// The notifier and the lock that keeps a phase-1 notification from overlapping a
// phase-0 one; shared with the queued saves, which may outlive the controller.
struct SharedNotifier {
    // Recursive: an observer of phase 0 may change the controller, which saves again.
    std::recursive_mutex mutex;
    // To be touched only with the mutex held, as adding, removing and notifying do.
    SaveNotifier centre;
    // Phase 0 comes from the thread that calls Save, phase 1 from the queued job. The lock is held
    // while observers run, so a slow observer of one phase holds back the other.
    void Notify(const SaveNotification& n)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        centre.Notify(n);
    }
};

struct CharSetEntry {
    const char* name;
    GXCharset (*getter)();
};

const std::map<int, CharSetEntry>& CharSetTable()
{
    static const std::map<int, CharSetEntry> table{
        {Extended, {"Extended", GetGXCharset_Extended}},
        {SuperExtended, {"Super Extended", GetGXCharset_SuperExtended}},
        {Latin1, {"Latin 1", GetGXCharset_Latin1}},
        {Western1, {"Western 1", GetGXCharset_Western1}},
        {Western2, {"Western 2", GetGXCharset_Western2}},
        {Western3, {"Western 3", GetGXCharset_Western3}},
        {Western4, {"Western 4", GetGXCharset_Western4}},
        {Cyrillic1, {"Cyrillic 1", GetGXCharset_Cyrillic1}},
        {Cyrillic2, {"Cyrillic 2", GetGXCharset_Cyrillic2}},
        {Cyrillic3, {"Cyrillic 3", GetGXCharset_Cyrillic3}},
        {Hiragana1, {"Hiragana 1", GetGXCharset_Hiragana1}},
        {Hiragana2, {"Hiragana 2", GetGXCharset_Hiragana2}},
        {Greek1, {"Greek 1", GetGXCharset_Greek1}},
        {Hebrew1, {"Hebrew 1", GetGXCharset_Hebrew1}},
        {SpecialCharacters, {"Special Characters", GetGXCharset_SpecialCharacters}},
    };
    return table;
}

std::string FontRoot(bool isUser) { return Utf16ToUtf8(FontDataManager::FontRoot(isUser)); }

bool HasStitches(const Qh4::IEmbSubDesign* design)
{
    return design != nullptr && design->GetStitchCount() > 0;
}

class SetupException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A spacing glyph (a colour change, then jumps) shows as wide as its jumps.
bool MakeSpacingDesign(const CShapeList& list, Qh4::IEmbSubDesign& design)
{
    const auto& entries = list.entries();
    if (entries.empty() || !entries.front() || !entries.front()->object)
        return false;
    const auto* colour = dynamic_cast<const SColourStitch*>(entries.front()->object.get());
    // The object name is compared as well, because dynamic_cast also accepts classes derived from
    // the stitch type.
    if (colour == nullptr || colour->ObjectName() != ObjectTypes::ColourStitch)
        return false;
    const SJumpStitch* last = nullptr;
    for (auto it = std::next(entries.begin()); it != entries.end(); ++it) {
        const auto* jump = *it && (*it)->object ? dynamic_cast<const SJumpStitch*>((*it)->object.get()) : nullptr;
        if (jump == nullptr || jump->ObjectName() != ObjectTypes::JumpStitch)
            return false;
        // Each jump replaces the one before, so only the end of the whole run counts.
        last = jump;
    }
    if (last == nullptr)
        return false;
    // Reached only after every check has passed, so a refused list leaves the design untouched for
    // normal stitching. A colour change at (0, 0) with jumps ending at (30, 0) and (60, 0) gives a
    // colour stitch at (0, -1) and one stitch at (60, 0).
    design.AddColourStitch(colour->GetEmbThread(), {colour->point.x, colour->point.y - 1});
    design.AddStitch(Qh4::CEmbStitch(last->end, Qh4::EmbStitchType::Stitch, true, true));
    return true;
}

std::shared_ptr<Qh4::CEmbSubDesign> StitchedDesignOfGlyph(const CShapeList& list, int value)
{
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    if (!MakeSpacingDesign(list, *design))
        list.CreateStitchesFinal(CreateStitchesParams{}, *design);
    if (design->GetStitchCount() == 0) {
        // A glyph without stitches still needs something to show and to measure.
        design->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, value});
        design->AddStitch(Qh4::CEmbStitch({1, value + 1}, Qh4::EmbStitchType::Stitch, true, true));
    }
    return design;
}

// A plain file name in the font's folder, never a path that leaves it.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

class ImportPurchasedFontsController final : public IImportPurchasedFontsController {
public:
    // The uuid is drawn once, so each save of a new font carries the same one.
    ImportPurchasedFontsController() : creatingUuid(UuidAsHexString(EUUIDMethod(0))) {}

    ~ImportPurchasedFontsController() override
    {
        try {
            // Without a queue no save has ever got as far as a job, and none is started here
            // either.
            if (queue) {
                if (!lastSaveEnqueued) {
                    lastSaveEnqueued = true;
                    Save();
                }
                queue->Finish();
            }
        } catch (...) {
            // Destruction must not throw; a lost last save has been announced or not at all.
        }
    }

    void EnqueueLastSave() override
    {
        if (lastSaveEnqueued)
            return;
        // Set before Save, so that an observer calling this again during the phase-0 notification
        // returns at once. The destructor sees it too and does not save a second time.
        lastSaveEnqueued = true;
        Save();
    }

    SaveNotifier::Token AddSaveObserver(SaveNotifier::Callback callback) override
    {
        std::lock_guard<std::recursive_mutex> lock(saveNotifier->mutex);
        return saveNotifier->centre.AddObserver(std::move(callback));
    }
    void RemoveSaveObserver(SaveNotifier::Token token) override
    {
        std::lock_guard<std::recursive_mutex> lock(saveNotifier->mutex);
        saveNotifier->centre.RemoveObserver(token);
    }

    std::pair<int, int> SetupFromExistingFont(const std::string& name, const std::string& subFolder,
                                              bool isUser) override;

    std::vector<unsigned> GetUnicodeValuesForCharSet(EImportCharSets set) override
    {
        const auto it = CharSetTable().find(set);
        if (it == CharSetTable().end())
            return {};
        // The order of the set is kept, not sorted by code; GetUnicodeRange depends on it.
        const std::wstring codes = ExpandUtf8(it->second.getter().characters);
        return std::vector<unsigned>(codes.begin(), codes.end());
    }

    std::vector<unsigned> GetUnicodeRange(unsigned codePoint, EImportCharSets set) override
    {
        const std::vector<unsigned> all = GetUnicodeValuesForCharSet(set);
        // For a set of A, B, C the code point B gives B, C. A code point outside the set makes
        // find return the end, so the range is empty.
        const auto it = std::find(all.begin(), all.end(), codePoint);
        return std::vector<unsigned>(it, all.end());
    }

    std::set<EImportUCPProperty> GetCharacterProperty(unsigned codePoint) override
    {
        // The index operator adds an empty entry for a character not seen before. BuildIPFChars
        // skips entries without content, so such an entry adds no glyph to the font.
        return characters[codePoint].properties;
    }

    void SetCharacterBaseline(unsigned codePoint, optional<int> baseline) override
    {
        CharInfo& info = characters[codePoint];
        // Gaining or losing a baseline is a change, and so is another value: going from none to 0
        // saves, from 5 to 5 does not.
        const bool changed =
            bool(info.baseline) != bool(baseline) || (info.baseline && baseline && *info.baseline != *baseline);
        info.baseline = baseline;
        if (changed)
            Save();
    }

    optional<int> GetCharacterBaseline(unsigned codePoint) override
    {
        const auto it = characters.find(codePoint);
        return it == characters.end() ? optional<int>{} : it->second.baseline;
    }

    void SetFontInfo(const std::string& name, int size) override
    {
        // Repeating the same name and size does not save. After SetupFromExistingFont the name is
        // empty, so the first call saves even when the size is unchanged.
        const bool same = fontName && *fontName == name && fontSize && *fontSize == size;
        fontName = name;
        fontSize = size;
        if (!same)
            Save();
    }

    // Stores a clone of the shapes, so later changes to the caller's list have no effect, and
    // keeps the rendering for display and measuring. It does not call Save, unlike
    // SetEmbroideryForCharacter; the content goes out with the next save.
    void SetVodForCharacter(unsigned codePoint, const CShapeList& shapes,
                            std::shared_ptr<const Qh4::CEmbSubDesign> rendering, int value) override
    {
        CharInfo& info = characters[codePoint];
        auto copy = std::make_shared<CShapeList>();
        shapes.CloneTo(*copy, CShapeList::ECloneToMode::ObjectsOnly);
        info.vod = VodContent{value, std::move(copy)};
        info.properties.insert(HasContent);
        info.baseline = value;
        // The rendering is only read from here on.
        info.embroidery = std::const_pointer_cast<Qh4::CEmbSubDesign>(std::move(rendering));
    }

    void SetEmbroideryForCharacter(unsigned codePoint, const Qh4::IEmbSubDesign& design, int baseline) override
    {
        CharInfo& info = characters[codePoint];
        auto copy = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(design, *copy, true);
        info.embroidery = std::move(copy);
        info.properties.insert(HasContent);
        info.baseline = baseline;
        // BuildIPFChars prefers shapes to embroidery, so old shapes left here would be written
        // instead of the new design.
        info.vod.reset();
        Save();
    }

    // Takes the lower edge of the stitches as the baseline, as if the character stood on it.
    // Without stitches, or with bounds turned inside out, there is no guess.
    optional<int> GuessBaselineForCharacter(unsigned codePoint) override
    {
        const Qh4::CEmbSubDesign* design = GetEmbroideryForCharacter(codePoint);
        if (!HasStitches(design))
            return {};
        const CommonTypes::RectI bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
        if (bounds.bottom < bounds.top)
            return {};
        return bounds.bottom;
    }

    bool IsFontNameValid(const std::string& name) override
    {
        try {
            const std::string root = FontRoot(true);
            if (root.empty() || name.empty())
                return false;
            // The names the suite will write, so "A.B" is seen to replace the font "A".
            const optional<Filenames> files = MakeFilenames(root, kImportedFontsFolder, name);
            if (!files)
                return false;
            // Only the font and its description are looked for, so a preview left on its own does
            // not block the name.
            return !fs::exists(fs::path(files->fontFile)) && !fs::exists(fs::path(files->resFile));
        } catch (...) {
            return false;
        }
    }

    void ClearContentInCharacter(unsigned codePoint) override
    {
        const auto it = characters.find(codePoint);
        if (it == characters.end())
            return;
        // The entry and its baseline stay, so GetCharacterBaseline goes on answering for the
        // emptied character.
        it->second.embroidery.reset();
        it->second.vod.reset();
        it->second.properties.erase(HasContent);
        Save();
    }

    // The entry owns the design. The pointer can be relied on only until the character's content
    // is replaced or cleared, so callers should not keep it.
    const Qh4::CEmbSubDesign* GetEmbroideryForCharacter(unsigned codePoint) override
    {
        const auto it = characters.find(codePoint);
        return it == characters.end() ? nullptr : it->second.embroidery.get();
    }

    std::string GetTextRepresentationForCharacter(unsigned codePoint) override
    {
        char text[32];
        // Code point 65 gives "65 - U+0041". The longest 32-bit value needs 23 characters, so the
        // buffer is large enough.
        std::snprintf(text, sizeof text, "%u - U+%04X", codePoint, codePoint);
        return text;
    }

    CharSetChoice GetCharSets() override
    {
        CharSetChoice choice;
        // The last set is included, and the loop steps through the values in between, so the
        // enumerators in this range must stay consecutive.
        for (unsigned set = kFirstCharSet; set <= kLastOfferedCharSet; ++set)
            choice.sets.push_back(EImportCharSets(set));
        choice.initialIndex = kInitialCharSetIndex;
        return choice;
    }

    std::string EnglishNameOfCharSet(EImportCharSets set) override
    {
        const auto it = CharSetTable().find(set);
        return it == CharSetTable().end() ? "???" : it->second.name;
    }

    optional<int> GetALineOffset() override
    {
        const auto it = characters.find(kCapitalA);
        if (it == characters.end() || !it->second.embroidery || !it->second.baseline)
            return {};
        const CommonTypes::RectI bounds = Qh4::GetBounds(*it->second.embroidery, Qh4::EGetBounds::Stitches);
        // The height of the A above its baseline: a baseline of 100 and a top edge at 20 give 80.
        return *it->second.baseline - bounds.top;
    }

    // Of this and GetUuidIfCreatingFont exactly one gives a value at any time; which one depends
    // on whether a font has been loaded for editing.
    optional<std::string> GetUuidIfEditingFont() override
    {
        return editing ? optional<std::string>(editing->uuid) : optional<std::string>{};
    }

    optional<std::string> GetUuidIfCreatingFont() override
    {
        return editing ? optional<std::string>{} : optional<std::string>(creatingUuid);
    }

private:
    void Save();
    // Static, because the job may run after the controller is gone. The controller pointer only
    // tells observers who saved and is not dereferenced.
    static void SaveImpl(const void* controller, const std::string& name, int size,
                         std::map<unsigned, CharInfo> chars, const std::vector<IPFChar>& ipfChars,
                         const optional<EditingInformation>& editingInfo, const std::string& uuid,
                         const std::shared_ptr<SharedNotifier>& notifier, unsigned saveIdentifier);
    IProcessingQueue::ManipulationFn MakeQueueManipulationFn();
    std::vector<IPFChar> BuildIPFChars() const;

    // Made by the first save that gets that far, and also held by the program-wide list of queues.
    std::shared_ptr<IProcessingQueue> queue;
    std::string creatingUuid;
    // Numbers the jobs upwards, so that the highest number marks the newest state.
    std::atomic<int> jobCounter{0};
    // False while SetupFromExistingFont runs, so that no half-loaded font is written.
    bool savingEnabled = true;
    std::shared_ptr<SharedNotifier> saveNotifier = std::make_shared<SharedNotifier>();
    optional<std::string> fontName;
    optional<int> fontSize;
    bool lastSaveEnqueued = false;
    std::map<unsigned, CharInfo> characters;
    // When set, saves go to this existing font and its uuid; when empty, a new font is made from
    // fontName and creatingUuid.
    optional<EditingInformation> editing;
};

// Makes a shifted copy of each character that has content, so the originals keep their own
// coordinates while the copies share one baseline. Characters without shapes or embroidery are
// left out.
std::vector<IPFChar> ImportPurchasedFontsController::BuildIPFChars() const
{
    std::vector<IPFChar> result;
    for (const auto& [code, info] : characters) {
        const int b = info.baseline ? *info.baseline : 0;
        // Shapes come first when both are present, since the embroidery is then only their
        // rendering.
        if (info.vod && info.vod->shapes) {
            auto copy = std::make_shared<CShapeList>();
            info.vod->shapes->CloneTo(*copy, CShapeList::ECloneToMode::ObjectsOnly);
            // With an offset of 0 and a baseline of 10 the shapes move by kImportGlyphBaseline -
            // 10. Their horizontal position is left alone, unlike that of embroidery.
            const int dy = kImportGlyphBaseline - info.vod->offset - b;
            if (dy != 0)
                copy->AlterPoints([dy](PointI& p) { p.y += dy; }, true);
            result.push_back({code, nullptr, std::move(copy)});
        } else if (info.embroidery) {
            auto copy = std::make_shared<Qh4::CEmbSubDesign>();
            Qh4::StitchAlgorithms::Copy(*info.embroidery, *copy, true);
            // The leftmost stitch is brought to kImportLeftEdge: a left edge of 12 and a baseline
            // of 30 move the design by kImportLeftEdge - 12 across and kImportGlyphBaseline - 30
            // down.
            const int left = Qh4::GetBounds(*copy, Qh4::EGetBounds::Stitches).left;
            Maths::AffineTransform move;
            move.m4 = float(kImportLeftEdge - left);
            move.m5 = float(kImportGlyphBaseline - b);
            Qh4::StitchAlgorithms::Transform(*copy, move);
            result.push_back({code, std::move(copy), nullptr});
        }
    }
    return result;
}

// Gathers everything the job needs on the calling thread and returns without waiting for the
// write. It does nothing while a font is being loaded, or when size, glyphs or the name of a new
// font are lacking.
void ImportPurchasedFontsController::Save()
{
    if (!savingEnabled)
        return;
    const unsigned saveIdentifier = g_saveIdentifier.fetch_add(1);
    // A font being edited brings its own name, so only a new one needs fontName.
    if ((!editing && !fontName) || !fontSize)
        return;
    if (!queue) {
        queue = MakeProcessingQueue();
        // Set before the first job is pushed, so no job is queued without the rule that drops
        // older ones.
        queue->SetQueueManipulationFn(MakeQueueManipulationFn());
        ProcessingQueues::singleton().queues.push_back(queue);
    }
    std::vector<IPFChar> ipfChars = BuildIPFChars();
    // With no glyph to write, neither a notification nor a job follows.
    if (ipfChars.empty())
        return;
    // Everything is captured by value, so edits made while the job waits do not reach it. The
    // controller is reduced to a plain address.
    auto job = [controller = static_cast<const void*>(this), name = fontName ? *fontName : std::string(),
                size = *fontSize, chars = characters, ipfChars = std::move(ipfChars), editingInfo = editing,
                uuid = creatingUuid, notifier = saveNotifier, saveIdentifier] {
        // The wait gives a burst of edits time to queue up behind this job, where the older ones
        // are dropped.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSaveDelayMilliseconds));
        SaveImpl(controller, name, size, chars, ipfChars, editingInfo, uuid, notifier, saveIdentifier);
    };
    const int jobNumber = jobCounter.fetch_add(1) + 1;
    // Sent before the job is pushed, so phase 1 of a save cannot overtake its phase 0. An observer
    // may save again from in here; that inner save takes a higher number but is pushed first.
    saveNotifier->Notify({this, saveIdentifier, 0, {}});
    queue->PushJob(jobNumber, std::move(job));
}

IProcessingQueue::ManipulationFn ImportPurchasedFontsController::MakeQueueManipulationFn()
{
    // Only the newest waiting save matters: it writes everything the older ones would.
    return [](IProcessingQueue::PendingList& pending) {
        if (pending.empty())
            return;
        // The highest number is searched for instead of taking the last entry, because a save made
        // by an observer is pushed ahead of the older one that notified it: the order may be 4,
        // then 3, and 4 must stay.
        int newest = boost::any_cast<int>(pending.front().first);
        for (const auto& entry : pending)
            newest = std::max(newest, boost::any_cast<int>(entry.first));
        // Of waiting jobs 5, 6 and 7 only 7 is left. A dropped job does not reach SaveImpl, so its
        // identifier gets phase 0 but no phase 1.
        std::erase_if(pending, [newest](const auto& entry) { return boost::any_cast<int>(entry.first) != newest; });
    };
}

void ImportPurchasedFontsController::SaveImpl(const void* controller, const std::string& name, int size,
                                              std::map<unsigned, CharInfo> chars,
                                              const std::vector<IPFChar>& ipfChars,
                                              const optional<EditingInformation>& editingInfo,
                                              const std::string& uuid,
                                              const std::shared_ptr<SharedNotifier>& notifier,
                                              unsigned saveIdentifier)
{
    SpacingList spacing;
    // Looking up by index may add entries, which is why the map is taken by value. A std::map
    // keeps earlier references valid when the second lookup inserts.
    const CharInfo& space = chars[kSpaceCode];
    const CharInfo& capitalA = chars[kCapitalA];
    // A font without a space of its own gets one derived from the capital A. When the A has no
    // embroidery either, the spacing list stays empty.
    if (!space.embroidery && capitalA.embroidery) {
        const CommonTypes::RectI bounds = Qh4::GetBounds(*capitalA.embroidery, Qh4::EGetBounds::Stitches);
        // An A 200 wide gives 200 times kSpacingWidthFactor, cut down to a whole number. A width
        // of zero or less is replaced first, so the space does not collapse.
        int width = bounds.right - bounds.left;
        if (width <= 0)
            width = kSpacingFallbackWidth;
        spacing.emplace_back(kSpaceCode, int(double(width) * kSpacingWidthFactor));
    }
    uint8_t result = 0;
    if (editingInfo) {
        // An edited font is written under the name, folder and uuid it was loaded with; the name
        // passed to this function is used only for a new font.
        result = CreateIPFDatabaseForEdit(editingInfo->fontName, editingInfo->fontFolder, editingInfo->isUserFont,
                                          ipfChars, true, size * 10, kImportGlyphBaseline, editingInfo->uuid,
                                          spacing);
    } else {
        result = CreateIPFDatabase(name, ipfChars, true, size * 10, kImportGlyphBaseline, uuid, spacing);
    }
    notifier->Notify({controller, saveIdentifier, 1, result});
}

// Loads a font in three steps: find the font file through its description, read the glyphs, then
// take them over and switch to editing. Returns 0 with the letter size, or 1 with 0 on failure.
std::pair<int, int> ImportPurchasedFontsController::SetupFromExistingFont(const std::string& name,
                                                                         const std::string& subFolder, bool isUser)
{
    savingEnabled = false;
    // Turns saving back on at each of the returns below.
    struct Reenable {
        bool& flag;
        ~Reenable() { flag = true; }
    } reenable{savingEnabled};
    constexpr std::pair<int, int> kFailed{1, 0};

    fs::path fontPath;
    Json::CShNode description;
    try {
        const std::string root = FontRoot(isUser);
        const optional<Filenames> files = MakeFilenames(root, subFolder, name);
        if (root.empty() || !files)
            return kFailed;
        const fs::path folder = fs::path(files->folder);
        description = Json::ParseFromFile((folder / (name + kDescriptionExtension)).string());
        const Json::CShNode font =
            description.TryGetNodeForKey("qorres").TryGetNodeForKey("associatedFiles").TryGetNodeForKey("font");
        if (!font)
            return kFailed;
        // The description names a file in the font's folder, nothing elsewhere.
        const std::string fontFile = font.asString();
        if (!IsPlainFileName(fontFile))
            return kFailed;
        fontPath = folder / fontFile;
    } catch (...) {
        return kFailed;
    }

    // The glyphs are collected as actions and applied only after the whole database has been read,
    // so a failure while reading leaves the characters as they were.
    std::vector<std::function<void()>> replay;
    int size = 0;
    try {
        CFontDatabase db;
        // Only read: a system font may lie on a read-only volume.
        db.OpenFontDatabase(ExpandUtf8(fontPath.string()), true);
        if (!db.IsOpen())
            throw SetupException("Unable to open font database - " + Escapize(fontPath.string().c_str(), true));
        const int a = db.header.baselineOffset;
        size = db.header.minLetterSize;
        // The first call, without a buffer, gives the count; the second fills a buffer of that
        // size.
        const uint32_t count = db.GetAvailableChars(false, nullptr);
        std::vector<uint32_t> codes(count);
        if (count != 0)
            db.GetAvailableChars(false, codes.data());
        std::sort(codes.begin(), codes.end());
        for (uint32_t code : codes) {
            // Held by a shared pointer, since the action outlives this loop and std::function
            // needs something it can copy. The quad points into the same array, so the lists must
            // not move.
            auto lists = std::make_shared<std::array<CShapeList, 4>>();
            CShapeListQuad quad{{&(*lists)[0], &(*lists)[1], &(*lists)[2], &(*lists)[3]}};
            // A glyph that does not load is left out; the rest of the font is still read.
            if (!db.LoadGlyph(quad, code))
                continue;
            // Brings the baseline to 0, matching the 0 passed as value below. With an offset of
            // 500 a point at y 500 goes to 0, and BuildIPFChars later moves it to
            // kImportGlyphBaseline.
            if (a != 0)
                for (auto& list : *lists)
                    list.AlterPoints([a](PointI& p) { p.y -= a; }, true);
            auto design = StitchedDesignOfGlyph((*lists)[0], 0);
            replay.push_back([this, code, lists, design] { SetVodForCharacter(code, (*lists)[0], design, 0); });
        }
    } catch (...) {
        return kFailed;
    }
    // The database is closed by now; the actions use only the lists and designs they hold.
    for (const auto& action : replay)
        action();
    const Json::CShNode uuid = description.TryGetNodeForKey("qorres").TryGetNodeForKey("UUID");
    if (!uuid)
        return kFailed;
    try {
        // From here on saves replace this font and keep its uuid.
        editing = EditingInformation{name, subFolder, isUser, uuid.asString()};
    } catch (...) {
        return kFailed;
    }
    fontSize = size;
    // The name now comes from the editing information, so fontName is not needed for saving.
    fontName.reset();
    return {0, size};
}

} // namespace

std::unique_ptr<IImportPurchasedFontsController> MakeImportPurchasedFontsController()
{
    return std::make_unique<ImportPurchasedFontsController>();
}

} // namespace QorSoftware::Lettering
