#include "Services/Clipcast/SharedVideoData.h"

#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4Values/EmbThread.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::Clipcast {

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;
using QorPlatform::Foundation::ValueDictionary;

namespace {

constexpr const char kHandOverFolderName[] = "qorclipcast";
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr int kNameAttempts = 16;

const Value* Entry(const ValueDictionary& d, const char* key)
{
    const auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

Picture PictureFrom(const ValueDictionary& d)
{
    const Value* data = Entry(d, "appliqueImageData");
    if (!data || !data->Bytes() || data->Bytes()->empty())
        return {};
    return QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(data->Bytes()->data(), data->Bytes()->size());
}

const ValueDictionary& DictionaryOrThrow(const Value* v, const char* what)
{
    if (!v || !v->Dictionary())
        throw BadTypeException(what);
    return *v->Dictionary();
}

} // namespace

bool operator|(const Value* entry, AsBool_)
{
    if (!entry || !entry->IsNumber())
        throw BadTypeException("not a number");
    return entry->AsBool();
}

float operator|(const Value* entry, AsFloat_)
{
    if (!entry || !entry->IsNumber())
        throw BadTypeException("not a number");
    return float(entry->AsDouble());
}

SharedVideoDataPoint operator|(const Value* entry, AsPoint_)
{
    const auto* p = entry ? entry->Get<QorPlatform::Foundation::Point>() : nullptr;
    if (!p)
        throw BadTypeException("not a point value");
    return {p->x, p->y};
}

std::shared_ptr<Qh4::IEmbSubDesign> GrabFirstDesignFromData(const std::vector<uint8_t>* data)
{
    if (!data || data->empty())
        return {};
    Qh4::Qh4DesignData design;
    const auto status = Qh4::EmbIO::Load(std::vector<uint8_t>(*data), design);
    if (!status || design.subDesigns.empty())
        return {};
    return design.subDesigns.front();
}

bool ReadSharedVideoData(std::span<const uint8_t> bytes, SharedVideoData& job)
{
    try {
        SharedVideoData r;
        const auto root = QorPlatform::Foundation::UnarchivedRootObject(bytes);
        if (!root || !root->Dictionary())
            return false;
        const ValueDictionary& d = DictionaryOrThrow(Entry(*root->Dictionary(), kHandOverRootKey), "no job");
        r.isLifeviewNotDesignPlayer = Entry(d, "isLifeviewNotDesignPlayer") | AsBool_{};
        try {
            r.isLifeviewMyDemo = Entry(d, "isLifeviewMyDemo") | AsBool_{};
        } catch (...) {
            r.isLifeviewMyDemo = false;
        }
        const Value* title = Entry(d, "videoTitle");
        if (!title || !title->String())
            return false;
        r.videoTitle = *title->String();
        try {
            const float position = Entry(d, "designPlayerSliderPosition") | AsFloat_{};
            if (position < kSliderAtEnd)
                r.designPlayerSliderPosition = position;
        } catch (...) {
        }
        try {
            const Value* main = Entry(d, "mainDesign");
            r.design = GrabFirstDesignFromData(main ? main->Bytes() : nullptr);
        } catch (...) {
            r.design.reset();
        }
        try {
            const Value* deco = Entry(d, "decoDesign");
            const auto sub = GrabFirstDesignFromData(deco ? deco->Bytes() : nullptr);
            if (sub)
                r.decorations =
                    std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbBeadParam>(sub->GetRecreationParams());
        } catch (...) {
            r.decorations.reset();
        }
        if (Entry(d, "backgroundQuad")) {
            const ValueDictionary& q = DictionaryOrThrow(Entry(d, "backgroundQuad"), "no quad");
            const Value* points = Entry(q, "quadPoints");
            if (!points || !points->Array() || points->Array()->size() < 4)
                return false;
            SharedVideoDataBackgroundQuad quad;
            quad.appliqueImage = PictureFrom(q);
            for (size_t i = 0; i < 4; ++i)
                quad.quad[i] = &(*points->Array())[i] | AsPoint_{};
            r.backgroundQuad = std::move(quad);
        }
        if (Entry(d, "backgroundTiled")) {
            const ValueDictionary& t = DictionaryOrThrow(Entry(d, "backgroundTiled"), "no tiles");
            SharedVideoDataBackgroundTiled tiled;
            tiled.appliqueImage = PictureFrom(t);
            tiled.topLeft = Entry(t, "topLeft") | AsPoint_{};
            tiled.width = Entry(t, "width") | AsFloat_{};
            tiled.height = Entry(t, "height") | AsFloat_{};
            tiled.rotationDegrees = Entry(t, "rotationDegrees") | AsFloat_{};
            r.backgroundTiled = std::move(tiled);
        }
        job = std::move(r);
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<std::vector<uint8_t>> ArchiveDesignPlayerJob(const SharedVideoData& job)
{
    ValueDictionary d{{"isLifeviewNotDesignPlayer", Value(job.isLifeviewNotDesignPlayer)},
                      {"videoTitle", Value(job.videoTitle)}};
    if (job.isLifeviewNotDesignPlayer)
        d["isLifeviewMyDemo"] = Value(job.isLifeviewMyDemo);
    else if (job.designPlayerSliderPosition)
        d["designPlayerSliderPosition"] = Value(*job.designPlayerSliderPosition);
    const auto container = [](std::shared_ptr<Qh4::IEmbSubDesign> sub) -> std::optional<std::vector<uint8_t>> {
        Qh4::Qh4DesignData data;
        data.subDesigns.push_back(std::move(sub));
        std::vector<uint8_t> bytes;
        if (!Qh4::EmbIO::Save(bytes, data, Qh4::EmbIO::OverwriteCountsAndBounds))
            return std::nullopt;
        return bytes;
    };
    if (job.design) {
        auto bytes = container(std::shared_ptr<Qh4::IEmbSubDesign>(job.design->Clone()));
        if (!bytes)
            return std::nullopt;
        d["mainDesign"] = Value(std::move(*bytes));
    }
    if (job.decorations) {
        // One colour-change stitch of a black thread carrying the bead record.
        auto beads = std::make_shared<Qh4::CEmbSubDesign>();
        beads->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", ""), {0, 0});
        beads->SetType(Qh4::EmbSubDesignType::Beads);
        beads->SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters>(job.decorations->Clone()));
        auto bytes = container(std::move(beads));
        if (!bytes)
            return std::nullopt;
        d["decoDesign"] = Value(std::move(*bytes));
    }
    return QorPlatform::Foundation::ArchivedDataWithRootObject(ValueDictionary{{kHandOverRootKey, Value(std::move(d))}});
}

std::string HandOverFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    const std::string folder = std::string(runtime) + "/" + kHandOverFolderName;
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST)
        return {};
    struct stat st;
    // Only a folder of our own, not a link someone put there.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

std::string StoreHandOverArchive(std::span<const uint8_t> bytes)
{
    const std::string folder = HandOverFolder();
    if (folder.empty())
        return {};
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "/job-%08x%08x.qorclipcast", random(), random());
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        size_t done = 0;
        bool ok = true;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += size_t(n);
        }
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(path.c_str());
            return {};
        }
        return path;
    }
    return {};
}

HandOverEntry ClassifyHandOverEntry(const std::string& path)
{
    const std::string folder = HandOverFolder();
    if (folder.empty() || path.empty())
        return HandOverEntry::None;
    std::error_code ec;
    const auto named = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec || !named.has_filename())
        return HandOverEntry::None;
    // Only the folders on the way are resolved, never the entry.
    const auto parent = std::filesystem::canonical(named.parent_path(), ec);
    if (ec)
        return HandOverEntry::None;
    const auto home = std::filesystem::canonical(folder, ec);
    if (ec || parent != home)
        return HandOverEntry::None;
    struct stat st;
    if (::lstat(named.c_str(), &st) != 0)
        return HandOverEntry::None;
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid() ? HandOverEntry::Own : HandOverEntry::Refused;
}

} // namespace QorSoftware::Clipcast
