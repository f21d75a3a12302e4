/*
 * Converts a list of design files into one embroidery format and reports how many were converted,
 * skipped or failed, and which files were written. For ordinary formats ConvertFiles handles
 * inputs one by one: it checks the output name, looks for collisions, opens and tests the design,
 * exports it and compares folder listings from before and after to find what was written. SHV
 * takes another path, where the prepared designs are collected first and then written to the
 * medium in a single export. Problems go to the message callback as text and the run continues
 * with the next input.
 */
#include "Services/FinderConvert/ConvertJob.h"

#include "Platform/Foundation/SaveTransaction.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "SharedCode/DesignFile.h"
#include "SharedCode/FileTypes.h"
#include "StitchFormats/BrotherHoops.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/JanomeJef.h"
#include "StitchFormatsExport/ExportDesigns.h"
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <tuple>

namespace QorSoftware::Services {

namespace {

using Export::FormatID;

// In tenths of a millimetre, so 200 x 200 mm; used when neither the user nor the file gives a
// hoop.
constexpr CommonTypes::SizeI kDefaultHoop{2000, 2000};

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The files of a folder whose names start with a prefix, each with what tells a
// rewrite apart (a save renames a new file into place, so its inode changes).
using FileStamps = std::map<std::string, std::tuple<ino_t, std::int64_t, off_t>>;

// The keys are names relative to the folder. Recursion goes one level down only, since the inner
// call passes false, and files found there are keyed "sub/name" whatever their own names start
// with. A folder that cannot be opened gives an empty map, the same as an empty folder.
FileStamps StampFiles(const std::string& folder, const std::string& prefix, bool recurse = false)
{
    FileStamps stamps;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return stamps;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat info {};
        // A file may vanish between the listing and this call; it is then left out.
        if (::lstat((folder + name).c_str(), &info) != 0)
            continue;
        // Links and other special entries get no stamp, because lstat describes the link and not
        // its target.
        if (S_ISREG(info.st_mode))
            stamps[name] = {info.st_ino, std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                            info.st_size};
        else if (recurse && S_ISDIR(info.st_mode))
            for (const auto& [inner, stamp] : StampFiles(folder + name + "/", "", false))
                stamps[name + "/" + inner] = stamp;
    }
    ::closedir(dir);
    return stamps;
}

// The paths of the files that are new or rewritten since `before`, in name order.
std::vector<std::string> WrittenSince(const FileStamps& before, const std::string& folder, const std::string& prefix,
                                      bool recurse = false)
{
    std::vector<std::string> written;
    for (const auto& [name, stamp] : StampFiles(folder, prefix, recurse)) {
        // A name that was absent before, or whose inode, time or size differs, counts as written.
        // Files that have since been removed are not reported.
        const auto old = before.find(name);
        if (old == before.end() || old->second != stamp)
            written.push_back(folder + name);
    }
    return written;
}

// "name_2.sew" beside "name.sew": a part the writer split off.
bool IsNumberedPart(const std::string& path, const std::string& whole)
{
    const std::string name = FileNameOf(path), base = FileNameOf(whole);
    const std::size_t dot = base.rfind('.');
    // The two extra characters are the underscore and at least one digit: "name.sew" has 8, so the
    // shortest part, "name_2.sew", has 10. This check also keeps the index and subtractions below
    // in range.
    if (dot == std::string::npos || name.size() < base.size() + 2)
        return false;
    const std::string stem = base.substr(0, dot), ext = base.substr(dot);
    if (name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '_' ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    // For "name_12.sew" the stem and the ending have 4 characters each, so 11 - 4 - 4 - 1 = 2
    // characters are taken, "12". Something like "name_b.sew" is then turned down by the digit
    // test.
    const std::string digits = name.substr(stem.size() + 1, name.size() - ext.size() - stem.size() - 1);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The output, or a numbered part of it, that is there already; empty when none is.
std::string ExistingOutputOf(const FileStamps& files, const std::string& folder, const std::string& out)
{
    // The output itself is looked up on disk, so a folder or link of that name also counts;
    // numbered parts are searched for among the stamped regular files.
    if (Exists(out))
        return out;
    for (const auto& [name, stamp] : files)
        if (IsNumberedPart(folder + name, out))
            return folder + name;
    return {};
}

// The folder part of a path, "./" for a bare name.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // The slash is kept, so "in/rose.dst" gives "in/" and a file name can be appended directly.
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// An empty folder stays empty; adding a slash would turn a relative path into one from the root.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string Narrow(const std::wstring& text)
{
    return Utf16ToUtf8(text);
}

// Tenths of a millimetre as millimetres with one decimal ("170.5").
std::string Millimetres(int tenths)
{
    // The sign is taken off first because -5 / 10 is 0 and would lose it; this way -5 becomes
    // "-0.5".
    const std::string sign = tenths < 0 ? "-" : "";
    // Widened before taking the absolute value, since the lowest int has no positive counterpart
    // in int.
    const long long v = std::llabs(static_cast<long long>(tenths));
    return sign + std::to_string(v / 10) + (v % 10 != 0 ? "." + std::to_string(v % 10) : "");
}

std::string SizeText(CommonTypes::SizeI size)
{
    return Millimetres(size.width) + " x " + Millimetres(size.height) + " mm";
}

// What the format could not hold of a design it has written: the colours beyond its
// thread colours; nothing when it held them all.
std::optional<std::string> UnheldColoursText(const QORDesignFile& file, FormatID format)
{
    const StitchFormats::FormatRow* row = FormatRowOf(format);
    // An unknown format, or one with no colour limit in its row, has nothing to report.
    if (row == nullptr || row->limits.maxThreadColours <= 0)
        return std::nullopt;
    // Distinct colours over all inner designs together, so a colour shared by two designs counts
    // once.
    std::vector<std::uint32_t> colours;
    for (const auto& design : file.innerDesigns())
        for (std::size_t i = 0; i < design->GetColourCount(); ++i) {
            const Qh4::CEmbThread thread = design->GetColour(i);
            // Only the first colour of a thread is compared; a thread without colours counts as
            // black.
            const std::uint32_t rgb = thread.colours.empty() ? 0 : thread.colours[0].rgb;
            if (std::find(colours.begin(), colours.end(), rgb) == colours.end())
                colours.push_back(rgb);
        }
    // With 18 distinct colours and a limit of 15, 3 others are reported; a negative result means
    // there is room to spare.
    const int others = int(colours.size()) - row->limits.maxThreadColours;
    if (others <= 0)
        return std::nullopt;
    return std::string(row->plainName) + " holds " + std::to_string(row->limits.maxThreadColours) +
           " thread colours; the design's " + std::to_string(others) + " other colour" + (others == 1 ? " is" : "s are") +
           " sewn in the nearest of them";
}


// "65,535"
std::string WithThousands(int value)
{
    std::string digits = std::to_string(value);
    // Works from the right so that earlier positions stay valid: "65535" gets its comma at 2, and
    // the next position, -1, ends the loop. The test for the minus sign keeps "-123" from becoming
    // "-,123".
    for (int at = int(digits.size()) - 3; at > 0 && digits[std::size_t(at) - 1] != '-'; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

// Turns an export status into the reason shown to the user. The size must be the one that was
// written, already turned if asked, because it is compared with the format's limits.
std::string ExportErrorText(int code, FormatID format, CommonTypes::SizeI designSize)
{
    // The format's own limits, where it has them.
    const StitchFormats::FormatRow* row = FormatRowOf(format);
    switch (code) {
    case StitchFormats::ExportNothingToExport: return "nothing to export";
    case StitchFormats::ExportDesignTooBig: {
        if (row == nullptr || row->limits.maxDesignWidth <= 0 || row->limits.maxDesignHeight <= 0)
            return "the design is too large for the format";
        // With limits of 1000 x 2000, a design of 1500 x 900 is too wide, but turned it is 900 x
        // 1500 and fits, so the hint about turning is added. One of 1500 x 1500 fits neither way
        // and gets no hint.
        const int w = row->limits.maxDesignWidth, h = row->limits.maxDesignHeight;
        std::string text = std::string("the design is too large for the format: ") + row->plainName +
                           " takes at most " + SizeText({w, h}) + " and the design is " + SizeText(designSize);
        // Turning is the user's choice: the design is written as it is or not at all.
        if (designSize.width <= h && designSize.height <= w && (designSize.width > w || designSize.height > h))
            text += "; turned by 90 degrees it would fit (--turn turns it)";
        return text;
    }
    case StitchFormats::ExportTooManyStitches:
        if (row != nullptr && row->limits.maxStitches > 0)
            return std::string("the design has too many stitches for the format: ") + row->plainName +
                   " takes at most " + WithThousands(row->limits.maxStitches) +
                   " stitches; split the design or choose another format";
        return "the design has too many stitches for the format";
    // Codes without a text of their own end here; when no failure was recorded the general wording
    // is used.
    default: {
        // The save names the file and the system's reason where a write failed.
        const std::string why = QorPlatform::Foundation::SaveTransaction::LastFailure();
        return why.empty() ? std::string("the file could not be written") : "cannot write " + why;
    }
    }
}

} // namespace

// Adds the full stop itself, so reasons are passed in without one.
std::string FailedToConvertText(const std::string& path, const std::string& why)
{
    return path + " failed to convert: " + why + ".";
}

// The number of designs changes only the text for a full medium, where advice to use fewer designs
// makes no sense for a single one.
std::string MediaErrorText(int code, std::size_t designs)
{
    switch (code) {
    case Export::MediaExportNothingToExport: return "nothing to export";
    case Export::MediaExportFailed:
        return "the designs could not be placed on the SHV medium; check the folder and try again";
    case Export::MediaExportFileAccess:
        return "the SHV medium cannot be read or written; check that its folder exists and that you may write to it";
    case Export::MediaExportDecode:
        return "the SHV medium holds files that cannot be read; choose an empty folder or a disk made by a machine";
    case Export::MediaExportStickWrite:
        return "the SHV medium (a USB stick) cannot be written; check that the stick is not full or write-protected";
    case Export::MediaExportTooLarge:
        return "a design is too large for the SHV medium's sewing field; reduce it or choose a larger hoop";
    case Export::MediaExportFloppyFull:
        // The export replaces what the medium held, so a single design fills it alone.
        if (designs == 1)
            return "the design is larger than the SHV medium holds; reduce its stitches or split it";
        return "the designs together are larger than the SHV medium holds; use another disk or fewer designs";
    case Export::MediaExportStickRead:
        return "the SHV medium has no machine folder; give the folder of a USB stick prepared by the machine";
    case Export::MediaExportTooManyDesigns:
        return "more designs than the SHV medium holds; convert them onto several disks";
    // The status number is kept in the text so that an unlisted code can still be told apart.
    default: return "the SHV medium could not be written (status " + std::to_string(code) + ")";
    }
}

namespace {

// The hoop the design is tested against and written for.
CommonTypes::SizeI HoopFor(const ConvertOptions& options, const QORDesignFile& file)
{
    // The user's hoop comes first, then the file's if both its sides are non-zero, then the
    // default.
    if (options.hoop)
        return *options.hoop;
    if (file.hoop() && file.hoop()->Width != 0 && file.hoop()->Height != 0)
        return {file.hoop()->Width, file.hoop()->Height};
    return kDefaultHoop;
}

// Gathers what the exporter needs for one design. ConvertToShv uses it for stitch preparation too,
// so a change here affects both paths.
Export::Settings SettingsFor(const ConvertOptions& options, const QORDesignFile& file, const std::string& outPath)
{
    Export::Settings s;
    s.format = options.format;
    s.filePath = Utf8PathToWide(outPath);
    s.processing = options.processing;
    // The hoop below is passed as it is; only the design is asked to turn.
    s.hoop.rotateDesign90 = options.turn;
    const CommonTypes::SizeI hoop = HoopFor(options, file);
    s.hoop.width = std::uint16_t(hoop.width);
    s.hoop.height = std::uint16_t(hoop.height);
    // The machine hoop keys of the two formats that carry one: the maker's smallest hoop
    // that holds the hoop (and so the design), else the hoop's own size.
    if (options.format == Export::FormatPes || options.format == Export::FormatPec) {
        s.hoop.brand = Export::Settings::Hoop::brandPes;
        s.hoop.pesJefHoopID = std::uint16_t(
            StitchFormats::SmallestBrotherHoopHolding(hoop.width, hoop.height, StitchFormats::BrotherHomeMachine));
    } else if (options.format == Export::FormatJef) {
        s.hoop.brand = Export::Settings::Hoop::brandJef;
        s.hoop.pesJefHoopID = std::uint16_t(StitchFormats::SmallestJanomeHoopHolding(hoop.width, hoop.height));
    }
    // The file's hoop identity goes along only when the user chose no hoop. Otherwise its ID and
    // orientation would describe a different hoop from the width and height set above.
    if (!options.hoop && file.hoop()) {
        s.hoop.qh4ID = file.hoop()->ID;
        s.hoop.qh4UIHint = file.hoop()->UIHint;
        s.hoop.hoopIsRotated = file.hoop()->Orientation != 0;
    }
    return s;
}

void Say(const ConvertCallbacks& callbacks, const std::string& text)
{
    if (callbacks.message)
        callbacks.message(text);
}

void Failed(const ConvertCallbacks& callbacks, const std::string& path, const std::string& why)
{
    Say(callbacks, FailedToConvertText(path, why));
}

// The design's size as it is written: turned when asked.
CommonTypes::SizeI DesignSizeAsWritten(const QORDesignFile& file, const ConvertOptions& options)
{
    const CommonTypes::SizeI size = file.designSize();
    // A design of 1500 x 900 is reported as 900 x 1500 when turned.
    return options.turn ? CommonTypes::SizeI{size.height, size.width} : size;
}

// Opens and tests one file; null (and the message said) when it cannot go on.
std::unique_ptr<QORDesignFile> OpenChecked(const std::string& path, const ConvertOptions& options,
                                           const ConvertCallbacks& callbacks)
{
    auto file = std::make_unique<QORDesignFile>(path);
    // Validity is tested first: a file that cannot be read is refused even with --force-damaged,
    // which only lets damaged but readable ones through.
    if (!file->isValid()) {
        Failed(callbacks, path, UnreadableDesignText(file->error()));
        return nullptr;
    }
    if (file->isDamaged()) {
        if (!options.forceDamaged) {
            Failed(callbacks, path, file->warning() + "; convert what it holds with --force-damaged");
            return nullptr;
        }
        Say(callbacks, path + ": " + file->warning() + "; converting what it holds.");
    }
    const CommonTypes::SizeI hoop = HoopFor(options, *file);
    // A design to be turned fits when it fits the hoop turned the other way.
    if (options.hoopTest && !file->isFitIntoHoopSize(options.turn ? CommonTypes::SizeI{hoop.height, hoop.width} : hoop)) {
        // The test swaps the hoop's sides while the message swaps the design's, which compares the
        // same pairs. A 1500 x 900 design to be turned is tested against 1600 x 1000 for a hoop of
        // 1000 x 1600, and the message shows 900 x 1500 beside that hoop.
        Failed(callbacks, path,
               "the design is too large for the selected hoop: the design is " + SizeText(DesignSizeAsWritten(*file, options)) +
                   ", the hoop " + SizeText(hoop) +
                   "; choose a larger hoop with --hoop WxH (mm) or convert anyway with --no-hoop-check");
        return nullptr;
    }
    // Added once the checks have passed and before the caller exports, so that the design handed
    // back already carries it.
    file->addExtraNote(options.extraNote);
    return file;
}

std::string ProgressText(const std::string& input, const std::string& outputName)
{
    return "Converting: " + FileNameOf(input) + " to " + outputName;
}

// The output's own name must be the input's base name, with no separator or zero,
// on the very bytes the save opens (the wide path is turned back into them there).
bool IsSafeOutputPath(const std::string& out, const std::string& input, FormatID format)
{
    // StemOf supplies the name for the output path too, so an empty stem would leave a file name
    // made of the ending alone.
    const std::string stem = StemOf(input);
    if (stem.empty() || stem.find('\0') != std::string::npos || stem.find('/') != std::string::npos)
        return false;
    // Bytes that do not survive the trip to wide text and back would make the save open another
    // name than the one checked for existing files.
    const std::string opened = WidePathToUtf8(Utf8PathToWide(out));
    return opened == out && opened.find('\0') == std::string::npos &&
           FileNameOf(opened) == stem + "." + Narrow(Export::GetFormatExt(format));
}

// Everything is written in one export at the end, so its result applies to all collected designs
// alike. Inputs that fail earlier are counted one by one and do not hold up the rest.
ConvertReport ConvertToShv(const std::vector<std::string>& files, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks)
{
    ConvertReport report;
    const int total = int(files.size());
    const std::string folder = WithSlash(options.shvFolder.empty() ? "/" : options.shvFolder);
    // What the medium holds is read first: new designs go into its free slots, and only
    // --force replaces what it holds.
    bool addToHeld = false;
    // With Replace the held designs are not counted and addToHeld stays false.
    if (options.existing != ExistingOutput::Replace) {
        const unsigned held = Export::DesignsOnMedia(Utf8PathToWide(folder), options.shvUsb);
        if (held > 0) {
            const std::string what = "the SHV medium at " + options.shvFolder + " already holds " +
                                     std::to_string(held) + (held == 1 ? " design" : " designs");
            // The smaller value is subtracted so that a medium holding more than expected gives
            // room 0; unsigned subtraction would wrap to a huge number.
            const unsigned room = Export::DesignsADiskHolds() - std::min(held, Export::DesignsADiskHolds());
            if (options.existing == ExistingOutput::Skip) {
                Say(callbacks, what + "; nothing written.");
                report.skipped = total;
                return report;
            }
            // The number of inputs is compared before any is opened, so it is all or nothing: with
            // room for 3, a run of 4 is refused even if one of them would have turned out
            // unreadable.
            if (unsigned(total) > room) {
                Say(callbacks, "nothing converted: " + what + " and has room for " + std::to_string(room) +
                                   " more; use --force to replace " + (held == 1 ? "it" : "them") +
                                   " or --no-clobber to skip.");
                report.failed = total;
                return report;
            }
            addToHeld = true;
        }
    }
    // Owns the converted designs until the export has finished; the pointer list built for the
    // export only borrows them.
    std::vector<std::unique_ptr<IDesign>> collected;
    // These run parallel to collected: the same index means the same design, so the three must be
    // filled together.
    std::vector<std::string> collectedFrom, storedNames;
    for (int i = 0; i < total; ++i) {
        const std::string& path = files[std::size_t(i)];
        if (callbacks.progress)
            callbacks.progress(i, total, ProgressText(path, "the SHV medium"));
        // Inside the loop, so an exception costs only this input.
        try {
            auto file = OpenChecked(path, options, callbacks);
            if (!file) {
                ++report.failed;
                continue;
            }
            const Export::Settings settings = SettingsFor(options, *file, options.shvFolder);
            StitchFormats::SubDesignList prepared;
            // The designs are prepared here because merging and converting to the older design
            // type work on the prepared list, not on the file's inner designs.
            if (!StitchFormats::ProcessDesignsForStitching(file->innerDesigns(), prepared, settings, nullptr,
                                                           nullptr)) {
                Failed(callbacks, path, "the design could not be prepared for stitching");
                ++report.failed;
                continue;
            }
            namespace Merge = Qh4::StitchAlgorithms;
            const auto merged = Merge::MergeMultipleDesigns(prepared, true, false, Merge::AlignmentBehaviour::DropAlignment);
            // One input must end as one design on the medium. No result means there were no
            // stitches left, and several cannot be stored under a single entry.
            if (merged.size() != 1) {
                Failed(callbacks, path,
                       merged.empty() ? std::string("no stitches are left to write on the SHV medium")
                                      : "it gives " + std::to_string(merged.size()) +
                                            " designs, and the SHV medium takes one design per file");
                ++report.failed;
                continue;
            }
            auto legacy = std::make_unique<CSimpleDesign>();
            Qh4::Convert_EmbSubDesignToIDesign(*merged.front(), *legacy);
            collected.push_back(std::move(legacy));
            collectedFrom.push_back(path);
            storedNames.push_back(file->designName());
        } catch (const std::exception& e) {
            Failed(callbacks, path, e.what());
            ++report.failed;
        }
    }
    // When no input got this far there is no export, and the medium is left as it was.
    if (!collected.empty()) {
        std::vector<const IDesign*> designs;
        for (const auto& d : collected)
            designs.push_back(d.get());
        Export::MachineMediaSettings media;
        // A lone design keeps the name its file holds (an SHV design taken from a medium);
        // the others are named after the first input's file.
        std::string base = StemOf(collectedFrom.front());
        if (collected.size() == 1 && !storedNames.front().empty()) {
            base = storedNames.front();
            // A stored name may hold slashes, which would read as folders in a path: "A/B" becomes
            // "A_B.shv".
            std::replace(base.begin(), base.end(), '/', '_');
            std::replace(base.begin(), base.end(), '\\', '_');
            base += ".shv"; // the export takes the base name without its ending
        }
        media.filePath = makeWString(base);
        media.atelierIOptions.usb = options.shvUsb;
        // True only when designs were found and there is room, so they are kept and the new ones
        // go beside them.
        media.addToHeldDesigns = addToHeld;
        // Taken right before the export, so that the comparison afterwards finds only what changed
        // from here on.
        const FileStamps before = StampFiles(folder, "", true); // a disk's menus are folders
        // Starts as failed: if the export throws, the value stays and the failure branch below
        // reports every collected design.
        int result = Export::MediaExportFailed;
        try {
            result = Export::ExportSHVDesigns(designs, Utf8PathToWide(folder), true, media);
        } catch (const std::exception&) {
        }
        if (result == Export::MediaExportOk) {
            report.converted += int(collected.size());
            // Lists the files changed on the medium, including any the export keeps besides the
            // designs, so the number of outputs need not match the number converted.
            for (std::string& written : WrittenSince(before, folder, "", true))
                report.outputs.push_back(std::move(written));
        } else {
            const std::string why = QorPlatform::Foundation::SaveTransaction::LastFailure();
            // The single export failed for all of them, so each input gets its own message and
            // counts as failed.
            for (const std::string& path : collectedFrom)
                Failed(callbacks, path,
                       MediaErrorText(result, collected.size()) + " (" +
                           (why.empty() ? options.shvFolder : "cannot write " + why) + ")");
            report.failed += int(collected.size());
        }
    }
    // The closing call with position equal to total marks the end, even when inputs failed. The
    // early returns for a medium already in use do not reach it.
    if (callbacks.progress)
        callbacks.progress(total, total, "");
    return report;
}

} // namespace

// The name is the ending without a dot, compared exactly, case included. Formats are tried in the
// order of their numbers and the first match wins.
std::optional<FormatID> FormatFromName(const std::string& name)
{
    for (int f = Export::FormatQh4; f <= Export::Format10o; ++f)
        if (Narrow(Export::GetFormatExt(FormatID(f))) == name)
            return FormatID(f);
    return std::nullopt;
}

// Goes by way of the file kind for the format's ending, so the result is null when that ending is
// unknown or its kind names no format; callers test for this.
const StitchFormats::FormatRow* FormatRowOf(FormatID format)
{
    const FileKind* kind = FileKindForName("." + Narrow(Export::GetFormatExt(format)));
    return kind != nullptr && kind->format ? StitchFormats::FindFormatRow(*kind->format) : nullptr;
}

std::string OutputPathFor(const std::string& folder, const std::string& input, FormatID format)
{
    // "in/rose.dst" with the folder "out" gives "out/rose." and the format's ending. Inputs from
    // different folders can therefore share an output, which ConvertFiles has to catch.
    return WithSlash(folder) + StemOf(input) + "." + Narrow(Export::GetFormatExt(format));
}

std::string DefaultOutputFolder()
{
    const char* home = std::getenv("HOME");
    // A null pointer must not reach the std::string constructor, hence the empty text in its
    // place.
    return std::string(home != nullptr ? home : "") + "/Skeinhub/My Designs/";
}

ConvertReport ConvertFiles(const std::vector<std::string>& files, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks)
{
    // Taken out here because an SHV medium receives all inputs in one write, while the loop below
    // makes separate files for each input.
    if (options.format == Export::FormatShv)
        return ConvertToShv(files, options, callbacks);
    ConvertReport report;
    const int total = int(files.size());
    // Which input wrote each output of this run: --force replaces files from before the
    // run, never one of these.
    std::map<std::string, std::string> writtenFrom;
    for (int i = 0; i < total; ++i) {
        const std::string& path = files[std::size_t(i)];
        // Writing next to the input takes precedence over the output folder.
        const std::string out =
            OutputPathFor(options.nextToInput ? FolderOf(path) : options.outputFolder, path, options.format);
        if (callbacks.progress)
            callbacks.progress(i, total, ProgressText(path, FileNameOf(out)));
        // Comes before the folder is looked at or the input opened, so an unusable name costs no
        // work.
        if (!IsSafeOutputPath(out, path, options.format)) {
            Failed(callbacks, path, "its name cannot be used for an output file");
            ++report.failed;
            continue;
        }
        // Looks for the output itself or a numbered part of it: if this run already wrote "rose_2"
        // with the same ending, an input named "rose" is turned down too. This holds even with
        // --force.
        const auto earlier = std::find_if(writtenFrom.begin(), writtenFrom.end(), [&](const auto& written) {
            return written.first == out || IsNumberedPart(written.first, out);
        });
        if (earlier != writtenFrom.end()) {
            Failed(callbacks, path,
                   earlier->first + " was written from " + earlier->second +
                       " in this run; give the inputs different names or convert them into different folders");
            ++report.failed;
            continue;
        }
        // A writer may split a design into numbered files beside the named one.
        const std::string folder = out.substr(0, out.size() - FileNameOf(out).size());
        const std::string prefix = StemOf(path);
        // Serves twice: to find outputs that already exist and, after the export, to tell which
        // files changed. It has to be taken before anything is written.
        const FileStamps before = StampFiles(folder, prefix);
        // With Replace neither branch below applies and the export goes on over what is there.
        if (const std::string existing = ExistingOutputOf(before, folder, out); !existing.empty()) {
            if (options.existing == ExistingOutput::Skip) {
                Say(callbacks, existing + " already exists; " + path + " skipped.");
                ++report.skipped;
                continue;
            }
            if (options.existing == ExistingOutput::Refuse) {
                Failed(callbacks, path,
                       existing + " already exists; use --force to replace it or --no-clobber to skip it");
                ++report.failed;
                continue;
            }
        }
        try {
            auto file = OpenChecked(path, options, callbacks);
            if (!file) {
                ++report.failed;
                continue;
            }
            // The inner designs go to the exporter together, and the settings carry the output
            // path, hoop and processing for this input.
            const int result = StitchFormats::ExportDesignsToFiles(file->innerDesigns(),
                                                                   SettingsFor(options, *file, out), false);
            if (result != StitchFormats::ExportOk) {
                Failed(callbacks, path, ExportErrorText(result, options.format, DesignSizeAsWritten(*file, options)));
                ++report.failed;
                continue;
            }
            ++report.converted;
            // A notice and not a failure: the file has been written and stays counted as
            // converted.
            if (const auto unheld = UnheldColoursText(*file, options.format))
                Say(callbacks, path + ": " + *unheld + ".");
            std::vector<std::string> written = WrittenSince(before, folder, prefix);
            // The prefix alone is too wide: "rose" also matches "rosebud" files, which something
            // else may have changed meanwhile. Only the output and its numbered parts are kept.
            std::erase_if(written, [&](const std::string& p) { return p != out && !IsNumberedPart(p, out); });
            // The export succeeded, so the requested path is reported even when no change was
            // seen, for instance in a folder that cannot be listed.
            if (written.empty())
                written.push_back(out);
            for (std::string& w : written) {
                // Recorded before the move below empties the string. Later inputs are checked
                // against this map, so split-off parts have to be in it as well.
                writtenFrom.emplace(w, path);
                report.outputs.push_back(std::move(w));
            }
        } catch (const std::exception& e) {
            // An exception is reported like any other reason, and the loop carries on with the
            // next input.
            Failed(callbacks, path, e.what());
            ++report.failed;
        }
    }
    // Sent after the last input, whatever the outcomes, so a progress display can finish.
    if (callbacks.progress)
        callbacks.progress(total, total, "");
    return report;
}

} // namespace QorSoftware::Services
