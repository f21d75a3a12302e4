/*
 * Writes, replaces and deletes an embroidery font as a group of three files, and copies or deletes
 * user fonts under the same naming scheme. CreateFontFileSuite gets its paths from MakeFilenames
 * and passes them to DeleteSuite, CreateFontsAtomically or CreateFontsDirectly. Both creating
 * functions first copy an existing suite aside and arm ScopeGuard objects, whose destruction order
 * takes away new files, puts the old ones back and then drops the backups. The preview maker and
 * the removals go through replaceable slots shared by the whole program. The font must be written
 * before its preview, which is drawn from the font file.
 */
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"

#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontLookup.h"
#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/QorResources/QorResourceWriter.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Uuid.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace QorSoftware::Lettering {

namespace fs = std::filesystem;

namespace {

// The preview's cut-out fill: pure green, no texture.
constexpr uint32_t kPreviewFillColour = 0x0000FF00;
constexpr int32_t kPreviewFillTexture = 0;

// A static inside the function is built at first use, so an installation made while other globals
// are still being set up finds the slot ready.
InstalledSlot<FontPreviewMaker>& PreviewMaker()
{
    static InstalledSlot<FontPreviewMaker> maker;
    return maker;
}
InstalledSlot<FontSuiteFileCalls*>& InstalledFileCalls()
{
    static InstalledSlot<FontSuiteFileCalls*> calls;
    return calls;
}
FontSuiteFileCalls g_plainFileCalls;

// Asked afresh for each removal, so a change of the installed object applies from the next file
// on.
FontSuiteFileCalls& FileCalls()
{
    FontSuiteFileCalls* calls = InstalledFileCalls().Get();
    return calls != nullptr ? *calls : g_plainFileCalls;
}

// Thrown when a step raised no error yet left no file; the catch in CreateFontsAtomically turns it
// into kSuiteExistsOrWriteFailed.
class FileDidntExist : public std::runtime_error {
public:
    FileDidntExist() : std::runtime_error("A file just written is not there") {}
};

// Runs its action when destroyed while armed.
class ScopeGuard {
public:
    ScopeGuard() = default;
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { Run(); }
    // The previous action runs first when it is still armed.
    void Replace(std::function<void()> action)
    {
        Run();
        m_action = std::move(action);
        m_armed = true;
    }
    void Dismiss() { m_armed = false; }

private:
    // Disarms before calling the action, so one Replace leads to at most one run. It must not
    // throw, because the destructor may call it while another exception is unwinding, and a second
    // one would end the program.
    void Run() noexcept
    {
        if (m_armed && m_action) {
            m_armed = false;
            try {
                m_action();
            } catch (...) {
                // A rollback ignores its own failures.
            }
        }
    }
    std::function<void()> m_action;
    bool m_armed = false;
};

// An empty path is refused before it reaches a library call. In atomic creation the throw becomes
// result 3, in direct creation it reaches the caller.
std::wstring ToWide(const std::string& path)
{
    if (path.empty())
        throw std::runtime_error("Bad path!");
    return ExpandUtf8(path);
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// Used for cleaning up: a failure is dropped so that the remaining files of a rollback still get
// their turn.
void RemoveQuietly(const std::string& path)
{
    std::error_code ec;
    FileCalls().Remove(path, ec);
}

// The files copied are the suite's own, just written or kept as backups: no cap of ours.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(path, std::numeric_limits<std::uint64_t>::max());
    // The bytes are handed over even when reading failed, so callers must check the result before
    // using them.
    bytes = std::move(read.bytes);
    return read.Succeeded();
}

// The copy never leaves a half-written target.
bool CopyOver(const std::string& from, const std::string& to)
{
    // The read comes first: when it fails, the write is not tried and the target keeps what it
    // had.
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(from, bytes) && QorPlatform::Foundation::WriteFileAtomically(to, bytes);
}

// The result stays in the folder of the path: uuid "ab12", path "fonts/Rose.efnt" and suffix
// "_tmp" give "fonts/ab12_Rose.efnt_tmp".
std::string PrefixWithUuid(const std::string& uuid, const std::string& path, const std::string& suffix)
{
    const fs::path p(path);
    return (p.parent_path() / (uuid + "_" + p.filename().string())).string() + suffix;
}

std::string NewUuid()
{
    return UuidAsHexString(EUUIDMethodPlatform);
}

// Creates the database at the path, lets the fill function write into it and closes it. An
// exception from the fill passes through, and the database object is destroyed on the way out.
void CreateFontFile(const std::string& path, const FontFill& fill)
{
    CFontDatabase database;
    database.CreateFontDatabase(ToWide(path));
    fill(database);
    // Closed here so that a write that fails is seen, not lost in the destructor.
    if (database.IsOpen() && !database.CloseFontDatabase())
        throw std::runtime_error("The font database could not be closed");
}

// The description stores bare file names without a folder, so it stays valid when the whole suite
// moves. An empty uuid counts as none and is replaced by a new one.
void CreateQorresFile(const Filenames& files, int minimumSize, int maximumSize, const optional<std::string>& uuid)
{
    const std::string id = uuid && !uuid->empty() ? *uuid : NewUuid();
    if (Exists(files.resFile))
        return; // an existing description keeps its UUID, name and sizes
    const std::map<std::string, std::string> associated{
        {"font", fs::path(files.fontFile).filename().string()},
        {"preview", fs::path(files.previewFile).filename().string()},
    };
    QorResources::MakeQorResourceFile(ToWide(files.resFile), files.name, id, QorResources::Font, associated,
                                      [&](Json::Writer& writer) {
                                          writer.WriteKeyValue("minimumSize", std::to_string(minimumSize));
                                          writer.WriteKeyValue("maximumSize", std::to_string(maximumSize));
                                      });
}

// Draws the picture from a font file already on disk. An installed maker takes the place of the
// built-in drawing completely. Without an output path the picture goes beside the font, which
// direct creation relies on.
bool CreateFontPreview(const std::string& fontPath, const optional<std::wstring>& text,
                       const optional<std::wstring>& outputPath)
{
    const FontPreviewMaker maker = PreviewMaker().Get();
    if (maker)
        return maker(ToWide(fontPath), text, outputPath);
    return GlyphonCreation::CreateEmbroideryFontsPreview(
        ToWide(fontPath), text, Qh4::Drawing::CutOutFill(kPreviewFillColour, kPreviewFillTexture), outputPath);
}

struct BackupResult {
    // BackupFailed must stop the caller before it touches the suite, whereas NothingToBackUp is
    // the normal start of a new font.
    enum State { BackedUp, NothingToBackUp, BackupFailed } state = NothingToBackUp;
    // Per file of Paths(): its backup, empty where the file did not exist.
    std::array<std::string, 3> backups;
};

// Backs up the files of the suite that exist (a suite missing its preview can still be
// replaced).
BackupResult BackupOriginalFiles(const Filenames& files)
{
    BackupResult result;
    const auto paths = files.Paths();
    bool any = false;
    for (const auto& p : paths)
        any = any || Exists(p);
    if (!any)
        return result;
    const std::string uuid = NewUuid();
    std::array<std::string, 3> made;
    ScopeGuard cleanup;
    // The action reads the names by reference. The guard is declared after the array and so
    // destroyed before it, which keeps the reference valid.
    cleanup.Replace([&made] {
        for (const auto& b : made)
            if (!b.empty())
                RemoveQuietly(b);
    });
    try {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!Exists(paths[i]))
                continue;
            const std::string backup = PrefixWithUuid(uuid, paths[i], kTemporarySuffix);
            // Noted before the copy starts, so that a copy broken off halfway is removed as well.
            made[i] = backup;
            fs::copy_file(fs::path(paths[i]), fs::path(backup), fs::copy_options::none);
        }
    } catch (const std::exception&) {
        // The names are left out of the result; the cleanup guard deletes what was copied as the
        // function returns.
        result.state = BackupResult::BackupFailed;
        return result;
    }
    // From here on the backups are the caller's to remove, which ArmBackupSlots arranges.
    cleanup.Dismiss();
    result.state = BackupResult::BackedUp;
    result.backups = made;
    return result;
}

// Arms the slots that remove the backups (always) and put them back (on failure).
void ArmBackupSlots(const Filenames& files, const BackupResult& backup, ScopeGuard& removeBackups,
                    ScopeGuard& restore)
{
    if (backup.state != BackupResult::BackedUp)
        return;
    // The actions capture copies, since the guards run them after the locals of this function are
    // gone.
    const auto paths = files.Paths();
    const auto backups = backup.backups;
    removeBackups.Replace([backups] {
        for (const auto& b : backups)
            if (!b.empty())
                RemoveQuietly(b);
    });
    restore.Replace([paths, backups] {
        // An empty backup name means there was no file, so nothing is put back: a suite that had
        // no preview returns as font and description only.
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (!backups[i].empty())
                CopyOver(backups[i], paths[i]);
    });
}

// Builds the font under temporary names, then puts it under the final names in one transaction. On
// failure D removes what lies under the final names, C copies the backups back, B deletes the
// backups and A the temporary files. On success C and D are dismissed, and B and A only tidy up.
int CreateFontsAtomically(const Filenames& files, const FontFill& fill, const optional<std::wstring>& previewText,
                          const optional<std::string>& uuid, int minimumSize, int maximumSize)
{
    // Destroyed in the order D, C, B, A.
    ScopeGuard slotA, slotB, slotC, slotD;
    const BackupResult backup = BackupOriginalFiles(files);
    if (backup.state == BackupResult::BackupFailed)
        return kSuiteBackupOrRemovalFailed;
    ArmBackupSlots(files, backup, slotB, slotC);
    // The final names are cleared before C restores, because a new file that had no predecessor
    // has no backup to overwrite it and would stay behind in the old suite.
    slotD.Replace([files] {
        for (const auto& p : files.Paths())
            RemoveQuietly(p);
    });

    struct FileTrio {
        optional<std::string> font, preview, description;
    };
    // Shared with the action below, which is armed while the names are still empty and reads them
    // only when it runs, so names entered later are covered.
    const auto trio = std::make_shared<FileTrio>();
    slotA.Replace([trio] {
        for (const auto* p : {&trio->font, &trio->description, &trio->preview})
            if (*p)
                RemoveQuietly(**p);
    });
    // A second identifier, apart from the one in the backup names, because backups and new files
    // share folder and suffix and would otherwise collide.
    const std::string u2 = NewUuid();
    try {
        const std::string t1 = PrefixWithUuid(u2, files.fontFile, kTemporarySuffix);
        // Entered before the file is created, so a file left half-written by a failing fill is
        // removed too.
        trio->font = t1;
        CreateFontFile(t1, fill);
        // CreateFontFile raises no error when the database is not open after the fill, so the file
        // itself is looked for.
        if (!Exists(t1))
            throw FileDidntExist();

        const std::string t2 = PrefixWithUuid(u2, files.resFile, kTemporarySuffix);
        trio->description = t2;
        // Only the description's own path changes. The font and preview names written into it
        // still come from the final paths, so they are right once it stands there. No old
        // description lies at the temporary path, so the given uuid and sizes are used.
        Filenames temporary = files;
        temporary.resFile = t2;
        CreateQorresFile(temporary, minimumSize, maximumSize, uuid);
        if (!Exists(t2))
            throw FileDidntExist();

        const std::string t3 = PrefixWithUuid(u2, files.previewFile, kTemporarySuffix);
        trio->preview = t3;
        // The output path is given because the picture belongs to the temporary set. A failed
        // preview yields 3 here, not the 2 of direct creation.
        if (!CreateFontPreview(t1, previewText, ToWide(t3)))
            return kSuiteExistsOrWriteFailed;
        if (!Exists(t3))
            throw FileDidntExist();

        // All three in place together or none.
        QorPlatform::Foundation::SaveTransaction save;
        // The temporary files are read back and staged as bytes under the final names. They
        // themselves stay where they are until slot A removes them, after success as well.
        for (const auto& [from, to] : {std::pair{t1, files.fontFile}, std::pair{t3, files.previewFile},
                                       std::pair{t2, files.resFile}}) {
            std::vector<std::uint8_t> bytes;
            if (!ReadWholeFile(from, bytes) || !save.Stage(to, bytes))
                throw std::runtime_error("A new file of the font could not be staged");
        }
        if (!save.Commit())
            throw std::runtime_error("The font's files could not be put in place");
    } catch (const std::exception&) {
        // A throw from the fill function ends here too when it derives from std::exception;
        // anything else leaves the function, and the guards run as it unwinds.
        return kSuiteExistsOrWriteFailed;
    }
    slotC.Dismiss();
    slotD.Dismiss();
    return kSuiteWritten;
}

// Direct creation over an existing suite backs it up like atomic creation, so that a
// failure never loses the previous font.
int CreateFontsDirectly(const Filenames& files, const FontFill& fill, const optional<std::wstring>& previewText,
                        const optional<std::string>& uuid, int minimumSize, int maximumSize)
{
    // Destroyed in reverse: removeNew, restore, removeBackups. The backups must go last, since
    // restore reads them.
    ScopeGuard removeBackups, restore, removeNew;
    const BackupResult backup = BackupOriginalFiles(files);
    if (backup.state == BackupResult::BackupFailed)
        return kSuiteBackupOrRemovalFailed;
    const bool hadSuite = backup.state == BackupResult::BackedUp;
    ArmBackupSlots(files, backup, removeBackups, restore);
    if (hadSuite) {
        removeNew.Replace([files] {
            for (const auto& p : files.Paths())
                RemoveQuietly(p);
        });
    }
    CreateFontFile(files.fontFile, fill);
    // Over an existing suite the old description stays, so the uuid and sizes passed in count only
    // where there is none yet.
    CreateQorresFile(files, minimumSize, maximumSize, uuid);
    if (!CreateFontPreview(files.fontFile, previewText, {})) {
        // Without an earlier suite no guard is armed, so the new files are removed by hand.
        // Otherwise returning runs removeNew and then restore.
        if (!hadSuite) {
            for (const auto& p : files.Paths())
                RemoveQuietly(p);
        }
        return kSuitePreviewFailed;
    }
    // removeBackups stays armed, since the backups have to go after success too.
    restore.Dismiss();
    removeNew.Dismiss();
    return kSuiteWritten;
}

// Tries all three files even after one is refused. With the plain calls a missing file sets no
// error, so deleting a suite that is not there gives kSuiteWritten.
int DeleteSuite(const Filenames& files)
{
    bool refused = false;
    for (const auto& p : files.Paths()) {
        std::error_code ec;
        FileCalls().Remove(p, ec);
        if (ec) {
            refused = true;
            QorPlatform::Foundation::Log("Font file suite: %s could not be removed: %s\n", p.c_str(),
                                         ec.message().c_str());
        }
    }
    return refused ? kSuiteBackupOrRemovalFailed : kSuiteWritten;
}

// Compares whole path parts: "a/../b" is refused although it stays inside, while "a..b" passes.
bool ClimbsOut(const fs::path& relative)
{
    for (const auto& part : relative)
        if (part == "..")
            return true;
    return false;
}

} // namespace

// A missing file gives false with ec clear. DeleteSuite looks only at ec and goes on;
// DeleteUserFont looks at both and stops.
bool FontSuiteFileCalls::Remove(const std::string& path, std::error_code& ec)
{
    return fs::remove(fs::path(path), ec);
}

void InstallFontPreviewMaker(FontPreviewMaker maker) { PreviewMaker().Set(std::move(maker)); }

void InstallFontSuiteFileCalls(FontSuiteFileCalls* calls) { InstalledFileCalls().Set(calls); }

optional<Filenames> MakeFilenames(const std::string& root, const std::string& subFolder, const std::string& name,
                                  ESuiteStem stem)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return {};
    const fs::path sub(subFolder);
    // A root name alone, as in "C:fonts" on Windows, does not make a path absolute and is tested
    // separately. The backslash is tested because POSIX treats it as an ordinary character, so
    // ClimbsOut would see "..\x" as one part that differs from "..".
    if (sub.is_absolute() || sub.has_root_name() || sub.has_root_directory() || ClimbsOut(sub) ||
        subFolder.find('\\') != std::string::npos)
        return {};
    const fs::path base = fs::path(root) / sub / name;
    Filenames files;
    files.name = name;
    files.folder = base.parent_path().string();
    if (stem == ESuiteStem::WholeName) {
        files.fontFile = base.string() + kFontFileExtension;
        files.resFile = base.string() + kDescriptionExtension;
        files.previewFile = base.string() + kPreviewSuffix;
        return files;
    }
    // What follows the last dot is replaced, so "A.B" and "A.C" share the same three files, while
    // the name field keeps the full "A.B".
    files.fontFile = fs::path(base).replace_extension(kFontFileExtension).string();
    files.resFile = (base.parent_path() / base.filename().replace_extension(kDescriptionExtension)).string();
    files.previewFile = (base.parent_path() / (base.stem().string() + kPreviewSuffix)).string();
    return files;
}

namespace {

optional<Filenames> UserFontFiles(const std::string& folder, const std::string& name)
{
    // With an empty folder the paths would be relative and land in the current directory.
    if (folder.empty())
        return {};
    return MakeFilenames(folder, "", name, ESuiteStem::WholeName);
}

bool IsReadableFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

// Does not overwrite: with copy_options::none an existing target is an error, which is logged and
// returned as false.
bool CopyUserFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    const bool copied = fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::none, ec);
    if (ec)
        QorPlatform::Foundation::Log("User font: %s could not be copied: %s\n", from.c_str(), ec.message().c_str());
    return copied && !ec;
}

} // namespace

std::string UserFontFilePath(const std::string& folder, const std::string& name)
{
    const optional<Filenames> files = UserFontFiles(folder, name);
    return files ? files->fontFile : std::string();
}

std::string UserFontPreviewFilePath(const std::string& folder, const std::string& name)
{
    const optional<Filenames> files = UserFontFiles(folder, name);
    return files ? files->previewFile : std::string();
}

bool CopyUserFontAssociatedFiles(const std::string& fromFolder, const std::string& fromName,
                                 const std::string& toFolder, const std::string& toName)
{
    const optional<Filenames> from = UserFontFiles(fromFolder, fromName), to = UserFontFiles(toFolder, toName);
    if (!from || !to || !IsReadableFile(from->fontFile))
        return false;
    const bool fontCopied = CopyUserFile(from->fontFile, to->fontFile);
    const bool hasPreview = IsReadableFile(from->previewFile);
    // The preview is tried even when copying the font failed; only both together give true.
    const bool previewCopied = hasPreview && CopyUserFile(from->previewFile, to->previewFile);
    return fontCopied && previewCopied;
}

bool CopyUserFont(const std::string& fromFolder, const std::string& fromName, const std::string& toFolder,
                  const std::string& toName, const std::string& uuid, int minimumSize, int maximumSize)
{
    const optional<Filenames> to = UserFontFiles(toFolder, toName);
    // The source name is checked before anything is written, so a refused one leaves no
    // description behind.
    if (!to || !UserFontFiles(fromFolder, fromName) || Exists(to->resFile))
        return false;
    // Taken from the destination, so a copy under a new name points at its own files.
    const std::map<std::string, std::string> associated{
        {"font", fs::path(to->fontFile).filename().string()},
        {"preview", fs::path(to->previewFile).filename().string()},
    };
    // The sizes go in as a pair or not at all: 0 and 40 write neither.
    const bool withSizes = minimumSize > 0 && maximumSize > 0;
    if (!QorResources::MakeQorResourceFile(ToWide(to->resFile), to->name, uuid, QorResources::Font, associated,
                                           [&](Json::Writer& writer) {
                                               if (!withSizes)
                                                   return;
                                               writer.WriteKeyValue("minimumSize", std::to_string(minimumSize));
                                               writer.WriteKeyValue("maximumSize", std::to_string(maximumSize));
                                           }))
        return false;
    return CopyUserFontAssociatedFiles(fromFolder, fromName, toFolder, toName);
}

bool DeleteUserFont(const std::string& folder, const std::string& name)
{
    const optional<Filenames> files = UserFontFiles(folder, name);
    if (!files)
        return false;
    // The description comes last, so a deletion that stops early leaves it in place.
    for (const auto& p : {files->fontFile, files->previewFile, files->resFile}) {
        std::error_code ec;
        // A missing file gives false without an error, so it ends the loop with no log line.
        if (!FileCalls().Remove(p, ec) || ec) {
            if (ec)
                QorPlatform::Foundation::Log("User font: %s could not be removed: %s\n", p.c_str(),
                                             ec.message().c_str());
            return false;
        }
    }
    return true;
}

int CreateFontFileSuite(bool isUser, const std::string& subFolder, const std::string& name, const FontFill& fill,
                        ECreateFontFileSuiteAction action, int minimumSize, int maximumSize,
                        const optional<std::wstring>& previewText, const optional<std::string>& uuid,
                        ECreateFontAtomicity atomicity)
{
    const std::string root = Utf16ToUtf8(FontDataManager::FontRoot(isUser));
    const optional<Filenames> files = root.empty() ? optional<Filenames>{} : MakeFilenames(root, subFolder, name);
    // Delete is settled first: a name that gives no paths counts as a failed removal here, but as
    // a missing folder for the creating actions.
    if (action == Delete)
        return files ? DeleteSuite(*files) : kSuiteBackupOrRemovalFailed;
    if (!files)
        return kSuiteFolderMissing;

    if (action == CreateNew) {
        for (const auto& p : files->Paths())
            if (fs::exists(fs::path(p)))
                return kSuiteExistsOrWriteFailed;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(fs::path(files->folder), ec);
    // fs::exists counts the unknown type as existing, so that type is tested separately. Creating
    // a folder that is already there is no error.
    if (!fs::exists(status) || status.type() == fs::file_type::unknown) {
        std::error_code created;
        fs::create_directories(fs::path(files->folder), created);
        if (created)
            return kSuiteFolderMissing;
    }
    if (atomicity == Atomic)
        return CreateFontsAtomically(*files, fill, previewText, uuid, minimumSize, maximumSize);
    return CreateFontsDirectly(*files, fill, previewText, uuid, minimumSize, maximumSize);
}

} // namespace QorSoftware::Lettering
