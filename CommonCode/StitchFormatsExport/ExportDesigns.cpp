/*
 * Drives an export from the caller's designs to finished files. The sub-design entry points clone
 * their input, prepare it with ProcessDesignsForStitching, apply decoration and rotation, and then
 * write either a container or, after conversion to legacy designs, a machine format. The legacy
 * entry points run ExportProcessing instead and pick the writer from the path's ending, not from
 * the settings. SHV leaves both routes early for the machine media export. One options object is
 * filled per run and reused for its files, with the file name set anew before each write. The VP3
 * functions at the end convert and write without any processing.
 */
#include "StitchFormatsExport/ExportDesigns.h"

#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <cstdio>

namespace QorSoftware::StitchFormats {

using namespace Qh4;

namespace {

// The last '.' of the last path component, or npos.
std::size_t ExtensionDot(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    const std::size_t slash = path.rfind(L'/');
    // In "/out.d/flower" the last dot is at 4 and the last slash at 6, so the dot belongs to the
    // folder and the name has no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring::npos;
    return dot;
}

// The format an export format writes through the format table; false for Qh4 and SHV
// (the container and the machine media have paths of their own) and unknown values.
bool MachineFormat(Export::FormatID id, Format& format)
{
    const std::optional<Format> f = Export::StitchFormatOf(id);
    // On false the format argument is left unset, so callers must not read it.
    if (!f || *f == Qh4 || *f == Shv)
        return false;
    format = *f;
    return true;
}

// Writes the legacy designs in a machine format at the path, the user's extension
// kept as typed; 0 written, 5 too large, other values failures.
int SaveMachineFormat(const LegacyDesignList& designs, const std::wstring& path, Format format,
                      ISaveInformation* options)
{
    const std::size_t dot = ExtensionDot(path);
    const std::wstring base = dot == std::wstring::npos ? path : path.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : path.substr(dot);
    // The retriever takes name and ending apart; the ending keeps its dot, and the two joined give
    // the path again.
    CFileArchiverRetriever retriever(base, extension);
    std::unique_ptr<IHusVipCodec> codec = MakeHusVipCodec();
    const int status = Save(designs, retriever, format, options, codec.get());
    if (status != SaveOk)
        return status;
    // Commit is reached only after a successful write. An earlier return leaves the output
    // uncommitted, and a commit that fails is reported as a file that cannot be written.
    return retriever.Commit() ? SaveOk : SaveCannotWrite;
}

// Appends one side per converted design, in the same order. Null entries are skipped in both
// lists, so side i still belongs to design i.
LegacyDesignList ToLegacy(const SubDesignList& designs, std::vector<Vp3Lib::HoopSide>& sides)
{
    LegacyDesignList out;
    for (const auto& d : designs) {
        if (!d)
            continue;
        auto legacy = std::make_shared<CSimpleDesign>();
        Convert_EmbSubDesignToIDesign(*d, *legacy);
        out.push_back(legacy);
        sides.push_back(d->GetHoopSide() == EmbHoopSide::Second ? 1 : 0);
    }
    return out;
}

void SetupQh4DesignData(Qh4DesignData& data, const SubDesignList& designs, std::shared_ptr<libQh4::Hoop> hoop,
                        std::shared_ptr<libQh4::Background> background)
{
    data.info = libQh4::Info{};
    // A missing hoop or background leaves what the data already has, rather than clearing it.
    if (hoop)
        data.hoop = std::move(hoop);
    if (background)
        data.background = std::move(background);
    for (const auto& d : designs)
        data.subDesigns.push_back(d->Clone());
    // Has to follow the loop above, since the notation is worked out from the sub-designs in the
    // data.
    data.CalculateNotation();
}

// The folder of the machine medium: the user's folder when writing a floppy's files
// there, else where the medium is mounted; with a trailing '/'.
std::wstring MediaFolder(const Export::Settings& s)
{
    const auto& a = s.processing.atelierIOptions;
    std::wstring folder = !a.usb && a.saveToFolder ? a.folderPath : a.driveMountFolder;
    // The media export uses the folder text up to the last '/', so "/mnt/disk" without the added
    // slash would be taken as "/mnt/". An empty folder stays empty.
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Gives the export copies to work on, so the caller's designs keep their stitches. Null entries
// and failed clones are left out, and positions in the result may differ from those in the input.
SubDesignList Clones(const SubDesignList& designs)
{
    SubDesignList out;
    for (const auto& d : designs)
        if (d)
            if (std::shared_ptr<IEmbSubDesign> c = d->Clone())
                out.push_back(c);
    return out;
}

} // namespace

void CalculateFileNameForExport(const std::wstring& path, std::wstring& result, int number)
{
    const std::size_t dot = ExtensionDot(path);
    const std::wstring stem = dot == std::wstring::npos ? path : path.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : path.substr(dot);
    std::wstring digits = std::to_wstring(number);
    // Pads to two digits and cuts nothing: "rose.vp3" gives "rose_03.vp3" for 3 and "rose_120.vp3"
    // for 120.
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), L'0');
    result = stem + L"_" + digits + extension;
}

void FillSaveOptions(const Export::Settings& s, ISaveInformation& options)
{
    const auto& h = s.hoop;
    // Width and height trade places for a rotated hoop, so the keys below describe the hoop as it
    // is turned. Brands other than PES and JEF add no keys at all.
    const int w = h.hoopIsRotated ? h.height : h.width;
    const int hh = h.hoopIsRotated ? h.width : h.height;
    if (h.brand == Export::Settings::Hoop::brandPes) {
        options.SetI("PESSaveVersion", h.pesVersion);
        // PES sizes are a tenth of the settings' values, with any remainder dropped, while the JEF
        // keys take them unchanged. A rotated hoop of width 1300 and height 1800 gives 180 x 130
        // for PES and 1800 x 1300 for JEF.
        options.SetI("PESSaveHoopWidth", w / 10);
        options.SetI("PESSaveHoopHeight", hh / 10);
        options.SetI("PESSaveMachineType", int(h.pesJefMachineType));
        options.SetI("PESSaveHoopID", int(h.pesJefHoopID));
        options.SetB("PESSaveRotate90", h.hoopIsRotated);
        options.SetI("PESUserHoopWidth", w / 10);
        options.SetI("PESUserHoopHeight", hh / 10);
        options.SetI("PESGridColumnCount", h.pesGridColumnCount);
        // A custom page needs both sides; with one of them zero neither key is set. The page is
        // not swapped for a rotated hoop.
        if (h.pesUserWidth != 0 && h.pesUserHeight != 0) {
            options.SetI("PESCustomPageWidth", h.pesUserWidth / 10);
            options.SetI("PESCustomPageHeight", h.pesUserHeight / 10);
        }
    } else if (h.brand == Export::Settings::Hoop::brandJef) {
        options.SetI("JEFSaveHoopWidth", w);
        options.SetI("JEFSaveHoopHeight", hh);
        options.SetI("JEFSaveMachineType", int(h.pesJefMachineType));
        options.SetI("JEFSaveHoopID", int(h.pesJefHoopID));
        options.SetB("JEFSaveRotate90", h.hoopIsRotated);
    }
}

// Prepares and writes one file. The passed options may be null, and otherwise belong to the caller
// and may be changed here.
int ExportAndSaveDesigns(const SubDesignList& designs, const Export::Settings& s, const std::wstring& path,
                         ISaveInformation* options, const ExportSteps& steps)
{
    SubDesignList prepared;
    if (!ProcessDesignsForStitching(designs, prepared, s, nullptr, nullptr, steps))
        return ExportFailed;
    ApplyDecorationMode(prepared, s.processing.decoration, steps.beadMarkers);
    // The turn comes after processing and decoration, so both of those work on the design in its
    // unrotated position.
    if (s.hoop.rotateDesign90)
        for (const auto& d : prepared)
            if (d)
                RotateDesignBy90ForExport(*d);
    // Tested before anything is opened for writing, so an export that prepares to nothing creates
    // no file and gets a code of its own, which the callers treat differently from a failure.
    if (prepared.empty())
        return ExportNothingToExport;

    // The container stores sub-designs directly, so this branch skips the legacy conversion and
    // the save options.
    if (s.format == Export::FormatQh4) {
        std::shared_ptr<libQh4::Hoop> hoop;
        // Settings without a hoop ID leave the hoop to the data's own default.
        if (!s.hoop.qh4ID.empty())
            hoop = std::make_shared<libQh4::Hoop>(s.hoop.AsQh4Hoop());
        std::shared_ptr<libQh4::Background> background;
        if (s.qh4Background)
            background = std::make_shared<libQh4::Background>(*s.qh4Background);
        Qh4DesignData data;
        SetupQh4DesignData(data, prepared, hoop, background);
        return EmbIO::Save(path, data, EmbIO::OverwriteCountsAndBounds) ? ExportOk : ExportFailed;
    }
    std::vector<Vp3Lib::HoopSide> sides;
    const LegacyDesignList legacy = ToLegacy(prepared, sides);
    Format format;
    // SHV ends here as a failure, because the callers send it to the media export before they get
    // this far.
    if (!MachineFormat(s.format, format))
        return ExportFailed;
    // Holds the fallback options until the function returns, as the raw pointer below refers to
    // them. They carry no hoop keys, since FillSaveOptions is not run on them.
    std::unique_ptr<ISaveInformation> own;
    if (options == nullptr) {
        own = MakeSaveInformation(false);
        options = own.get();
    }
    if (format == Vp3) {
        // A flippable hoop takes the layout that holds each design's side.
        std::string list;
        // Builds a comma-separated list in design order: sides first, second, first give "0,1,0".
        for (const Vp3Lib::HoopSide side : sides)
            list += (list.empty() ? "" : ",") + std::to_string(unsigned(side));
        // Both keys are written on every VP3 export, so options reused for several files do not
        // carry the sides of the previous one.
        options->SetI(SaveKeys::kVp3Version, s.hoop.flippable ? 1 : 0);
        options->SetS(SaveKeys::kVp3HoopSides, list);
    }
    // The format's table entry turns the bare writer status into a SaveReturn, whose error code is
    // then reduced to the few export codes callers know.
    const SaveReturn result = GetMachineFormat(format).MakeSaveReturn(SaveMachineFormat(legacy, path, format, options));
    if (result.Succeeded())
        return ExportOk;
    return result.error == ErrSaveTooLarge          ? ExportDesignTooBig
           : result.error == ErrSaveTooManyStitches ? ExportTooManyStitches
                                                    : ExportFailed;
}

int ExportDesignsToFiles(const SubDesignList& designs, const Export::Settings& s, bool separateFiles,
                         const ExportSteps& steps)
{
    // SHV goes to a folder on the medium and not to s.filePath, so it needs neither save options
    // nor file numbering.
    if (s.format == Export::FormatShv)
        return ExportSHVDesigns(designs, MediaFolder(s), separateFiles, s, steps);
    std::unique_ptr<ISaveInformation> options = MakeSaveInformation(false);
    FillSaveOptions(s, *options);
    // A single design keeps the path as given, without a number, even when separate files are
    // asked for.
    if (separateFiles && designs.size() >= 2) {
        bool wrote = false;
        for (std::size_t i = 0; i < designs.size(); ++i) {
            if (!designs[i])
                continue;
            std::shared_ptr<IEmbSubDesign> clone = designs[i]->Clone();
            if (!clone)
                continue;
            std::wstring name;
            // The number follows the position in the input, so skipped entries leave gaps: with
            // the second of three null, the files are _01 and _03.
            CalculateFileNameForExport(s.filePath, name, int(i + 1));
            options->SetS("Filename", Utf16ToUtf8(name));
            const int r = ExportAndSaveDesigns({clone}, s, name, options.get(), steps);
            // A sub-design that prepares to nothing has no file; the others still do.
            if (r == ExportNothingToExport)
                continue;
            // The first real failure ends the run; files written before it are not removed here.
            if (r != ExportOk)
                return r;
            wrote = true;
        }
        return wrote ? ExportOk : ExportNothingToExport;
    }
    options->SetS("Filename", Utf16ToUtf8(s.filePath));
    // All designs go into one file, and null entries are already gone from the clones.
    return ExportAndSaveDesigns(Clones(designs), s, s.filePath, options.get(), steps);
}

int ExportGroupsOfSubDesignsAsSeparateFiles(const std::vector<SubDesignList>& groups, const Export::Settings& s,
                                            const ExportGroupsCallback& callback, const ExportSteps& steps)
{
    if (s.format == Export::FormatShv) {
        // One design per group: its embroidery merged into one.
        namespace Merge = Qh4::StitchAlgorithms;
        // Takes the first embroidery result of each group's merge; a group without one adds
        // nothing. The callback is not asked on this route.
        SubDesignList kept;
        for (const auto& group : groups)
            for (const auto& merged :
                 Merge::MergeMultipleDesigns(group, true, false, Merge::AlignmentBehaviour::MergeAlignment))
                if (merged && merged->GetType() == EmbSubDesignType::Embroidery) {
                    kept.push_back(merged);
                    break;
                }
        return ExportSHVDesigns(kept, MediaFolder(s), true, s, steps);
    }
    std::unique_ptr<ISaveInformation> options = MakeSaveInformation(false);
    FillSaveOptions(s, *options);
    // Stands after the SHV branch, so an empty group list is a failure here but is passed on to
    // the media export there.
    if (groups.empty())
        return ExportFailed;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty())
            continue;
        const SubDesignList clones = Clones(groups[i]);
        std::wstring name;
        CalculateFileNameForExport(s.filePath, name, int(i + 1));
        // The caller is asked with the final name just before the file is made, and can stop the
        // run there. Groups already written stay, and without a callback the export simply goes
        // on.
        if (callback && callback(name) == ExportGroupsStop)
            return ExportStoppedByCaller;
        options->SetS("Filename", Utf16ToUtf8(name));
        const int r = ExportAndSaveDesigns(clones, s, name, options.get(), steps);
        // A group that prepares to nothing is passed over, and the run still ends in ExportOk even
        // if this holds for every group.
        if (r != ExportOk && r != ExportNothingToExport)
            return r;
    }
    return ExportOk;
}

namespace {

// Processes, turns and writes one file of legacy designs. Processing failures, unknown endings and
// writer errors all come back as false, so the reason is not kept.
bool LegacyExportAndSave(const LegacyDesignList& designs, const Export::Settings& s, const std::wstring& path,
                         ISaveInformation* options, const std::vector<RectI>* rects, const ExportSteps& steps)
{
    LegacyDesignList processed;
    if (!ExportProcessing(designs, processed, OptimizeOptionsOf(s), SplitOptionsOf(s), rects, steps))
        return false;
    if (s.hoop.rotateDesign90)
        for (const auto& d : processed)
            if (d)
                CSimpleDesign::RotateDesign(*d, PointI{0, 0}, 1.5707963705062866);
    // The format of the name's ending, as the loader finds it (VP3 included).
    Format format;
    std::wstring extension;
    if (!FindFormatOfPath(path, format, extension))
        return false;
    return SaveMachineFormat(processed, path, format, options) == SaveOk;
}

} // namespace

int ExportDesigns(const std::vector<const IDesign*>& designs, const std::wstring& path, bool separateFiles,
                  const Export::Settings& s, const ExportSteps& steps)
{
    std::unique_ptr<ISaveInformation> options = MakeSaveInformation(false);
    Format named;
    std::wstring ending;
    // Checked on the path's ending, whatever s.format says. The whole path is passed on as the
    // folder, of which the part up to the last '/' counts.
    if (FindFormatOfPath(path, named, ending) && named == Shv)
        return ExportSHVDesigns(designs, path, separateFiles, s, steps);
    // Worked out once and shared by all files of the run, as it depends on the settings and not on
    // the designs.
    const std::vector<RectI> rects = OverlapRectangles(s);
    FillSaveOptions(s, *options);
    bool ok = true;
    if (separateFiles && designs.size() >= 2) {
        // The loop stops at the first file that fails. Null entries and failed clones are passed
        // over without counting as failures.
        for (std::size_t i = 0; i < designs.size() && ok; ++i) {
            if (!designs[i])
                continue;
            std::shared_ptr<IDesign> clone = designs[i]->Clone();
            if (!clone)
                continue;
            std::wstring name;
            CalculateFileNameForExport(path, name, int(i + 1));
            options->SetS("Filename", Utf16ToUtf8(name));
            ok = LegacyExportAndSave({clone}, s, name, options.get(), &rects, steps);
        }
    } else {
        LegacyDesignList clones;
        for (const IDesign* d : designs)
            if (d)
                clones.push_back(d->Clone());
        options->SetS("Filename", Utf16ToUtf8(path));
        ok = LegacyExportAndSave(clones, s, path, options.get(), &rects, steps);
    }
    // Every failure of the legacy route becomes ExportFailed; the codes for too large or too many
    // stitches do not come from here.
    return ok ? ExportOk : ExportFailed;
}

int ExportDesigns(const std::vector<std::vector<const IDesign*>>& groups, const std::wstring& path,
                  const Export::Settings& s, const ExportSteps& steps)
{
    if (groups.empty())
        return ExportFailed;
    // A lone group is written under the path as given; numbers start with two groups.
    if (groups.size() == 1)
        return ExportDesigns(groups.front(), path, false, s, steps);
    // Several groups: one numbered file each, as the sub-design groups are written.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty())
            continue;
        std::wstring name;
        // Empty groups use up their number: with the first of three empty, the files are _02 and
        // _03.
        CalculateFileNameForExport(path, name, int(i + 1));
        const int r = ExportDesigns(groups[i], name, false, s, steps);
        if (r != ExportOk)
            return r;
    }
    return ExportOk;
}

bool ExportDesigns(const LegacyDesignList& designs, LegacyDesignList& processed, const Export::Settings& s,
                   const ExportSteps& steps)
{
    // Processing without any file: the result goes to the caller. The rectangles are passed by
    // pointer and live until the call returns.
    const std::vector<RectI> rects = OverlapRectangles(s);
    return ExportProcessing(designs, processed, OptimizeOptionsOf(s), SplitOptionsOf(s), &rects, steps);
}

int ExportSHVDesigns(const std::vector<const IDesign*>& designs, const std::wstring& folder, bool separateProcessing,
                     const Export::Settings& s, const ExportSteps& steps)
{
    const auto& a = s.processing.atelierIOptions;
    Export::MachineMediaSettings media;
    media.filePath = s.filePath;
    media.atelierIOptions.usb = a.usb;
    media.atelierIOptions.defaultManufacturer = a.defaultManufacturer;
    // These two are pointers into the settings, and the process callback below captures settings
    // and steps by reference, so both must outlive the export call.
    media.atelierIOptions.stepProgress = &a.stepProgress;
    media.atelierIOptions.addProgressRange = &a.addProgressRange;
    // No hoop-area rectangles: a machine disk design is never cut for a hoop.
    media.process = [&](const LegacyDesignList& clones, LegacyDesignList& processed) {
        // The media export calls this back for the clones it has made, so the stitch processing
        // stays on this side with the settings' own options.
        return ExportProcessing(clones, processed, OptimizeOptionsOf(s), SplitOptionsOf(s), nullptr, steps);
    };
    return Export::ExportSHVDesigns(designs, folder, separateProcessing, media);
}

int ExportSHVDesigns(const SubDesignList& designs, const std::wstring& folder, bool separateProcessing,
                     const Export::Settings& s, const ExportSteps& steps)
{
    // Filled because ToLegacy needs a target; the sides are not used for SHV.
    std::vector<Vp3Lib::HoopSide> sides;
    const LegacyDesignList legacy = ToLegacy(designs, sides);
    std::vector<const IDesign*> pointers;
    // The pointers do not own the designs. The legacy list has to stay alive until the export
    // below returns.
    for (const auto& d : legacy)
        pointers.push_back(d.get());
    return ExportSHVDesigns(pointers, folder, separateProcessing, s, steps);
}

} // namespace QorSoftware::StitchFormats

namespace QorSoftware::Vp3Lib {

namespace {

// The writer set up for the sub-designs, converted into legacy in `legacy`.
void Prepare(const std::vector<const Qh4::IEmbSubDesign*>& designs, Vp3Version version, DesignList& legacy,
             CVP3ReadWrite& writer)
{
    // Sides and legacy designs grow together, and a null entry adds to neither, so the writer can
    // match them by index.
    for (const auto* d : designs) {
        if (!d)
            continue;
        auto l = std::make_shared<CSimpleDesign>();
        Qh4::Convert_EmbSubDesignToIDesign(*d, *l);
        legacy.push_back(l);
        writer.m_hoopSides.push_back(d->GetHoopSide() == Qh4::EmbHoopSide::Second ? 1 : 0);
    }
    writer.m_version = version;
}

// Nulls are kept here because Prepare drops them. The result does not own the designs and is valid
// only as long as the shared pointers passed in.
std::vector<const Qh4::IEmbSubDesign*> Raw(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::vector<const Qh4::IEmbSubDesign*> raw;
    for (const auto& d : designs)
        raw.push_back(d.get());
    return raw;
}

} // namespace

unsigned WriteVp3(const std::vector<const Qh4::IEmbSubDesign*>& designs, const wchar_t* path, Vp3Version version)
{
    // Owns the converted designs for the length of the write. The return value is the writer's own
    // status, passed on unchanged.
    DesignList legacy;
    CVP3ReadWrite writer;
    Prepare(designs, version, legacy, writer);
    return writer.WriteToFile(CDesignHolder(legacy), path, PointI{0, 0}, true);
}

unsigned WriteVp3(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, const wchar_t* path,
                  Vp3Version version)
{
    return WriteVp3(Raw(designs), path, version);
}

unsigned WriteVp3(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, std::vector<std::uint8_t>& out,
                  Vp3Version version)
{
    DesignList legacy;
    CVP3ReadWrite writer;
    Prepare(Raw(designs), version, legacy, writer);
    // Same preparation as the path form, but the file's content goes to the caller's byte vector
    // and no file is touched.
    return writer.WriteToBytes(CDesignHolder(legacy), out, PointI{0, 0}, true);
}

} // namespace QorSoftware::Vp3Lib
