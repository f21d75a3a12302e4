#include "Services/FinderConvert/ConvertJob.h"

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

constexpr CommonTypes::SizeI kDefaultHoop{2000, 2000};

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The files of a folder whose names start with a prefix, each with what tells a
// rewrite apart (a save renames a new file into place, so its inode changes).
using FileStamps = std::map<std::string, std::tuple<ino_t, std::int64_t, off_t>>;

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
        if (::lstat((folder + name).c_str(), &info) != 0)
            continue;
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
    if (dot == std::string::npos || name.size() < base.size() + 2)
        return false;
    const std::string stem = base.substr(0, dot), ext = base.substr(dot);
    if (name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '_' ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string digits = name.substr(stem.size() + 1, name.size() - ext.size() - stem.size() - 1);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The output, or a numbered part of it, that is there already; empty when none is.
std::string ExistingOutputOf(const FileStamps& files, const std::string& folder, const std::string& out)
{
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
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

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
    const std::string sign = tenths < 0 ? "-" : "";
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
    if (row == nullptr || row->limits.maxThreadColours <= 0)
        return std::nullopt;
    std::vector<std::uint32_t> colours;
    for (const auto& design : file.innerDesigns())
        for (std::size_t i = 0; i < design->GetColourCount(); ++i) {
            const Qh4::CEmbThread thread = design->GetColour(i);
            const std::uint32_t rgb = thread.colours.empty() ? 0 : thread.colours[0].rgb;
            if (std::find(colours.begin(), colours.end(), rgb) == colours.end())
                colours.push_back(rgb);
        }
    const int others = int(colours.size()) - row->limits.maxThreadColours;
    if (others <= 0)
        return std::nullopt;
    return std::string(row->plainName) + " holds " + std::to_string(row->limits.maxThreadColours) +
           " thread colours; the design's " + std::to_string(others) + " other colour" + (others == 1 ? " is" : "s are") +
           " sewn in the nearest of them";
}

std::string ExportErrorText(int code, FormatID format)
{
    switch (code) {
    case StitchFormats::ExportNothingToExport: return "nothing to export";
    case StitchFormats::ExportDesignTooBig: {
        // The format's own limit, where it has one.
        const StitchFormats::FormatRow* row = FormatRowOf(format);
        if (row != nullptr && row->limits.maxDesignWidth > 0 && row->limits.maxDesignHeight > 0)
            return std::string("the design is too large for the format: ") + row->plainName + " takes at most " +
                   Millimetres(row->limits.maxDesignWidth) + " x " + Millimetres(row->limits.maxDesignHeight) + " mm";
        return "the design is too large for the format";
    }
    default: return "the file could not be written";
    }
}

} // namespace

std::string MediaErrorText(int code)
{
    switch (code) {
    case Export::MediaExportNothingToExport: return "nothing to export";
    case Export::MediaExportFailed: return "the designs could not be placed on the media; check the folder and try again";
    case Export::MediaExportFileAccess:
        return "the media folder cannot be read or written; check that it exists and that you may write to it";
    case Export::MediaExportDecode:
        return "the media folder holds files that cannot be read; choose an empty folder or a disk made by a machine";
    case Export::MediaExportStickWrite:
        return "the USB stick folder cannot be written; check that the stick is not full or write-protected";
    case Export::MediaExportTooLarge: return "a design is too large for the media; reduce it or choose a larger hoop";
    case Export::MediaExportFloppyFull: return "the disk is full; use another disk or fewer designs";
    case Export::MediaExportStickRead:
        return "no machine folder was found on the USB stick; give the folder of a stick prepared by the machine";
    case Export::MediaExportTooManyDesigns: return "more designs than a disk holds; convert them onto several disks";
    default: return "the media could not be written (status " + std::to_string(code) + ")";
    }
}

namespace {

// The hoop the design is tested against and written for.
CommonTypes::SizeI HoopFor(const ConvertOptions& options, const QORDesignFile& file)
{
    if (options.hoop)
        return *options.hoop;
    if (file.hoop() && file.hoop()->Width != 0 && file.hoop()->Height != 0)
        return {file.hoop()->Width, file.hoop()->Height};
    return kDefaultHoop;
}

Export::Settings SettingsFor(const ConvertOptions& options, const QORDesignFile& file, const std::string& outPath)
{
    Export::Settings s;
    s.format = options.format;
    s.filePath = Utf8PathToWide(outPath);
    s.processing = options.processing;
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

// Opens and tests one file; null (and the message said) when it cannot go on.
std::unique_ptr<QORDesignFile> OpenChecked(const std::string& path, const ConvertOptions& options,
                                           const ConvertCallbacks& callbacks)
{
    auto file = std::make_unique<QORDesignFile>(path);
    if (!file->isValid()) {
        Say(callbacks, path + " failed to convert. Cannot load design (" + file->error() + ").");
        return nullptr;
    }
    const CommonTypes::SizeI hoop = HoopFor(options, *file);
    if (options.hoopTest && !file->isFitIntoHoopSize(hoop)) {
        Say(callbacks, "Design " + path + " is too large for the selected hoop. The design is " +
                           SizeText(file->designSize()) + ", the hoop " + SizeText(hoop) +
                           "; choose a larger hoop with --hoop WxH (mm) or convert anyway with --no-hoop-check.");
        return nullptr;
    }
    file->addExtraNote(options.extraNote);
    return file;
}

std::string ProgressText(const std::string& input, const std::string& output)
{
    return "Converting: " + FileNameOf(input) + " to " + FileNameOf(output);
}

// The output's own name must be the input's base name, with no separator or zero,
// on the very bytes the save opens (the wide path is turned back into them there).
bool IsSafeOutputPath(const std::string& out, const std::string& input, FormatID format)
{
    const std::string stem = StemOf(input);
    if (stem.empty() || stem.find('\0') != std::string::npos || stem.find('/') != std::string::npos)
        return false;
    const std::string opened = WidePathToUtf8(Utf8PathToWide(out));
    return opened == out && opened.find('\0') == std::string::npos &&
           FileNameOf(opened) == stem + "." + Narrow(Export::GetFormatExt(format));
}

ConvertReport ConvertToShv(const std::vector<std::string>& files, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks)
{
    ConvertReport report;
    const int total = int(files.size());
    const std::string folder = WithSlash(options.shvFolder.empty() ? "/" : options.shvFolder);
    // The export replaces whatever the medium holds: what is on it is read first.
    if (options.existing != ExistingOutput::Replace) {
        const unsigned held = Export::DesignsOnMedia(Utf8PathToWide(folder), options.shvUsb);
        if (held > 0) {
            const std::string what = "The SHV media at " + options.shvFolder + " already holds " +
                                     std::to_string(held) + (held == 1 ? " design" : " designs");
            if (options.existing == ExistingOutput::Skip) {
                Say(callbacks, what + "; nothing written.");
                report.skipped = total;
            } else {
                Say(callbacks, what + "; use --force to replace them or --no-clobber to skip.");
                report.failed = total;
            }
            return report;
        }
    }
    std::vector<std::unique_ptr<IDesign>> collected;
    std::vector<std::string> collectedFrom;
    for (int i = 0; i < total; ++i) {
        const std::string& path = files[std::size_t(i)];
        if (callbacks.progress)
            callbacks.progress(i, total, ProgressText(path, options.shvFolder));
        try {
            auto file = OpenChecked(path, options, callbacks);
            if (!file) {
                ++report.failed;
                continue;
            }
            const Export::Settings settings = SettingsFor(options, *file, options.shvFolder);
            StitchFormats::SubDesignList prepared;
            if (!StitchFormats::ProcessDesignsForStitching(file->innerDesigns(), prepared, settings, nullptr,
                                                           nullptr)) {
                Say(callbacks, path + " failed to convert: the design could not be prepared for stitching.");
                ++report.failed;
                continue;
            }
            namespace Merge = Qh4::StitchAlgorithms;
            const auto merged = Merge::MergeMultipleDesigns(prepared, true, false, Merge::AlignmentBehaviour::DropAlignment);
            if (merged.size() != 1) {
                Say(callbacks, path + " failed to convert: " +
                                   (merged.empty() ? std::string("no stitches are left to write on an SHV disk.")
                                                   : "it gives " + std::to_string(merged.size()) +
                                                         " designs, and an SHV disk takes one design per file."));
                ++report.failed;
                continue;
            }
            auto legacy = std::make_unique<CSimpleDesign>();
            Qh4::Convert_EmbSubDesignToIDesign(*merged.front(), *legacy);
            collected.push_back(std::move(legacy));
            collectedFrom.push_back(path);
        } catch (const std::exception& e) {
            Say(callbacks, path + " failed to convert: " + e.what() + ".");
            ++report.failed;
        }
    }
    if (!collected.empty()) {
        std::vector<const IDesign*> designs;
        for (const auto& d : collected)
            designs.push_back(d.get());
        Export::MachineMediaSettings media;
        media.filePath = makeWString(StemOf(collectedFrom.front()));
        media.atelierIOptions.usb = options.shvUsb;
        const FileStamps before = StampFiles(folder, "", true); // a disk's menus are folders
        int result = Export::MediaExportFailed;
        try {
            result = Export::ExportSHVDesigns(designs, Utf8PathToWide(folder), true, media);
        } catch (const std::exception&) {
        }
        if (result == Export::MediaExportOk) {
            report.converted += int(collected.size());
            for (std::string& written : WrittenSince(before, folder, "", true))
                report.outputs.push_back(std::move(written));
        } else {
            for (const std::string& path : collectedFrom)
                Say(callbacks, path + " failed to convert: SHV media at " + options.shvFolder + ": " +
                                   MediaErrorText(result) + ".");
            report.failed += int(collected.size());
        }
    }
    if (callbacks.progress)
        callbacks.progress(total, total, "");
    return report;
}

} // namespace

std::optional<FormatID> FormatFromName(const std::string& name)
{
    for (int f = Export::FormatQh4; f <= Export::Format10o; ++f)
        if (Narrow(Export::GetFormatExt(FormatID(f))) == name)
            return FormatID(f);
    return std::nullopt;
}

const StitchFormats::FormatRow* FormatRowOf(FormatID format)
{
    const FileKind* kind = FileKindForName("." + Narrow(Export::GetFormatExt(format)));
    return kind != nullptr && kind->format ? StitchFormats::FindFormatRow(*kind->format) : nullptr;
}

std::string OutputPathFor(const std::string& folder, const std::string& input, FormatID format)
{
    return WithSlash(folder) + StemOf(input) + "." + Narrow(Export::GetFormatExt(format));
}

std::string DefaultOutputFolder()
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/Skeinhub/My Designs/";
}

ConvertReport ConvertFiles(const std::vector<std::string>& files, const ConvertOptions& options,
                           const ConvertCallbacks& callbacks)
{
    if (options.format == Export::FormatShv)
        return ConvertToShv(files, options, callbacks);
    ConvertReport report;
    const int total = int(files.size());
    for (int i = 0; i < total; ++i) {
        const std::string& path = files[std::size_t(i)];
        const std::string out =
            OutputPathFor(options.nextToInput ? FolderOf(path) : options.outputFolder, path, options.format);
        if (callbacks.progress)
            callbacks.progress(i, total, ProgressText(path, out));
        if (!IsSafeOutputPath(out, path, options.format)) {
            Say(callbacks, path + " failed to convert: its name cannot be used for an output file.");
            ++report.failed;
            continue;
        }
        // A writer may split a design into numbered files beside the named one.
        const std::string folder = out.substr(0, out.size() - FileNameOf(out).size());
        const std::string prefix = StemOf(path);
        const FileStamps before = StampFiles(folder, prefix);
        if (const std::string existing = ExistingOutputOf(before, folder, out); !existing.empty()) {
            if (options.existing == ExistingOutput::Skip) {
                Say(callbacks, existing + " already exists; " + path + " skipped.");
                ++report.skipped;
                continue;
            }
            if (options.existing == ExistingOutput::Refuse) {
                Say(callbacks, existing + " already exists; use --force to replace it or --no-clobber to skip it.");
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
            const int result = StitchFormats::ExportDesignsToFiles(file->innerDesigns(),
                                                                   SettingsFor(options, *file, out), false);
            if (result != StitchFormats::ExportOk) {
                Say(callbacks, path + " failed to convert: " + ExportErrorText(result, options.format) + ".");
                ++report.failed;
                continue;
            }
            ++report.converted;
            if (const auto unheld = UnheldColoursText(*file, options.format))
                Say(callbacks, path + ": " + *unheld + ".");
            std::vector<std::string> written = WrittenSince(before, folder, prefix);
            std::erase_if(written, [&](const std::string& p) { return p != out && !IsNumberedPart(p, out); });
            if (written.empty())
                written.push_back(out);
            for (std::string& w : written)
                report.outputs.push_back(std::move(w));
        } catch (const std::exception& e) {
            Say(callbacks, path + " failed to convert: " + e.what() + ".");
            ++report.failed;
        }
    }
    if (callbacks.progress)
        callbacks.progress(total, total, "");
    return report;
}

} // namespace QorSoftware::Services
