/*
 * Turns the bytes of a design file into separate sub-designs the stitch editor can change,
 * together with the hoop, background and splitting records. The path entry point reads the file,
 * takes the extension from its name and hands both to the byte entry point, which picks the reader
 * by that extension. Sub-designs from a Qh4 container are cloned, those of other formats are
 * passed on as loaded, and trims may then be added. Failures are reported through the result's
 * code, but running out of memory while reading is still thrown.
 */
#include "StEdCommon/Application/OpenDesign.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <exception>
#include <new>

namespace QorSoftware::StitchEditing {

namespace pf = QorPlatform::Foundation;

namespace {

OpenResult FailedOpen(int32_t code)
{
    OpenResult result;
    result.failed = true;
    result.errorCode = code;
    return result;
}

// The file name's extension, ASCII letters lowered; empty without a ".".
std::string LoweredExtensionOf(const std::wstring& path)
{
    // A dot in a folder name must not count: "/a.b/rose" has its last dot before nameStart and
    // gives an empty extension, while "/a/Rose.QH4" gives "qh4".
    const size_t slash = path.find_last_of(L'/');
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return {};
    std::wstring ext = path.substr(dot + 1);
    // The byte entry point compares with "qh4" exactly, so without this step a file named
    // "ROSE.QH4" would go to the machine-file loader.
    for (wchar_t& c : ext)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return WidePathToUtf8(ext);
}

// Loads into `data`; false when the reader could not read the bytes.
bool LoadDesignRecord(const std::vector<std::uint8_t>& bytes, const std::string& extension, const OpenParams& params,
                      Qh4::Qh4DesignData& data)
{
    if (extension == "qh4")
        return bool(Qh4::EmbIO::Load(bytes, data));
    // The loader gets a file name instead of a bare extension, so "dst" is passed as ".dst".
    const std::wstring name = L"." + Utf8PathToWide(extension);
    return StitchFormats::Load(bytes, name, data, params.threadManufacturerForImport, false, nullptr).Succeeded();
}

} // namespace

bool DesignNeedsFixing(const Qh4::IEmbSubDesign& design)
{
    if (design.GetType() != Qh4::EmbSubDesignType::Embroidery)
        return false;
    const auto params = design.GetRecreationParams();
    // Without a record there is nothing to fix. The cast gives null for a record of any other
    // class, and that is what makes the answer true.
    return params && !dynamic_cast<const Qh4::RecreationParams::CEmbTransformationParam*>(params.get());
}

bool DesignsNeedFixing(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    for (const auto& d : designs)
        if (d && DesignNeedsFixing(*d))
            return true;
    return false;
}

OpenResultSubdesign CreateOpenResultSubdesign(const Qh4::IEmbSubDesign& design)
{
    return OpenResultSubdesign{std::shared_ptr<Qh4::IEmbSubDesign>(design.Clone())};
}

OpenResult OpenZudizoRuzodeDesignFromFile(const std::wstring& path, const OpenParams& params)
{
    const std::string utf8 = WidePathToUtf8(path);
    auto file = pf::ReadRegularFile(utf8, kMaxStitchEditDesignBytes);
    if (!file.Succeeded()) {
        pf::Log("OpenZudizoRuzodeDesign - %s: %s\n", utf8.c_str(), pf::FileReadStatusText(file.status));
        return FailedOpen(OpenResult::kCannotOpen);
    }
    return OpenZudizoRuzodeDesignFromBytes(file.bytes.data(), file.bytes.size(), LoweredExtensionOf(path), params);
}

OpenResult OpenZudizoRuzodeDesignFromBytes(const std::uint8_t* bytes, std::size_t count, const std::string& extension,
                                           const OpenParams& params)
{
    if (bytes == nullptr || count == 0)
        return FailedOpen(OpenResult::kNoBytes);
    // Repeats the limit of the file path for callers that come with bytes of their own, before the
    // block is copied.
    if (count > kMaxStitchEditDesignBytes)
        return FailedOpen(OpenResult::kCannotOpen);

    Qh4::Qh4DesignData data;
    bool loaded = false;
    try {
        loaded = LoadDesignRecord(std::vector<std::uint8_t>(bytes, bytes + count), extension, params, data);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // A damaged file must not look like an empty one.
        pf::Log("OpenZudizoRuzodeDesign - .%s bytes not read: %s\n", extension.c_str(), e.what());
        loaded = false;
    }
    if (!loaded)
        return FailedOpen(OpenResult::kCannotOpen);

    OpenResult result;
    if (extension == "qh4") {
        // Without a callback such designs open unasked. A refusal gives the same code as an
        // unreadable file, so a caller can't tell the two apart by the code.
        if (params.askToOpenDesignsNeedingFixing && DesignsNeedFixing(data.subDesigns) &&
            !params.askToOpenDesignsNeedingFixing())
            return FailedOpen(OpenResult::kCannotOpen);
        // Null entries are dropped in both branches, which lets the trim loop below use
        // entry.design unchecked.
        for (const auto& d : data.subDesigns)
            if (d)
                result.designs.push_back(CreateOpenResultSubdesign(*d));
    } else {
        for (const auto& d : data.subDesigns)
            if (d)
                result.designs.push_back(OpenResultSubdesign{d});
    }
    result.hoop = data.hoop;
    result.background = data.background;
    result.splitting = data.splitting;

    if (params.addTrimsAutomatically) {
        // Trims are tried on a clone, and the entry is replaced only when at least one was added;
        // otherwise it keeps the sub-design it had.
        for (auto& entry : result.designs) {
            CZudizoRuzodeDesign trimmed(entry.design->Clone());
            if (AutoAddTrimInDesign(trimmed) > 0)
                entry.design = trimmed.subDesign;
        }
    }
    return result;
}

} // namespace QorSoftware::StitchEditing
