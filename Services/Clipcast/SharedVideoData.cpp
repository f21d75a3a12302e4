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
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::Clipcast {

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;
using QorPlatform::Foundation::ValueDictionary;

namespace {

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
