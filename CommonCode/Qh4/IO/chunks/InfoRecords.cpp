#include "Qh4/IO/chunks/InfoRecords.h"

#include "Qh4/IO/chunks/ContainerChunks.h"

#include <cstring>

namespace QorSoftware::libQh4 {

namespace {

const char* const kBlockTags[3] = {"ntes", "stgs", "tags"};

void SerializeNotation(IStreamArchiver& ar, Notation& n)
{
    if (ar.IsStoring()) {
        ar.Wui16(CheckedCount<uint16_t>(n.blocks.size()));
        for (const auto& b : n.blocks) {
            if (b.type > 2)
                throw Qh4Exception{-4};
            const char* tag = kBlockTags[b.type];
            ar.Wvui8(std::vector<uint8_t>(tag, tag + 4));
            ar.Wstr(b.text);
        }
        return;
    }
    uint16_t count = 0;
    ar.Rui16Ex("NumberOfBlocks", count);
    ar.BeginVectorOf("Blocks");
    for (uint16_t i = 0; i < count; ++i) {
        ar.BeginVectorItem();
        std::vector<uint8_t> tag;
        std::string text;
        ar.Rvui8Ex("Block-Type", tag, 4);
        ar.RstrEx("Block-Text", text);
        for (uint8_t t = 0; t < 3; ++t) {
            if (std::memcmp(tag.data(), kBlockTags[t], 4) == 0) {
                n.blocks.push_back({t, std::move(text)});
                break;
            }
        }
        ar.EndVectorItem();
    }
    ar.EndVectorOf("Blocks");
}

class InfoChunk : public Qh4ChunkOf<InfoChunk, Info> {
public:
    static const char* _GetName() { return "info"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Info& r = m_record;
        if (ar.IsStoring()) {
            WriteNestedChunk(ar, r.notation);
            ar.Wui32(r.StitchCount).Wui32(r.ColourCount).Wui16(r.SubDesignCount).WRect(r.BoundingBox);
            return true;
        }
        ReadNestedChunk(ar, r.notation);
        ar.Rui32Ex("StitchCount", r.StitchCount);
        ar.Rui32Ex("ColourCount", r.ColourCount);
        ar.Rui16Ex("SubDesignCount", r.SubDesignCount);
        ar.RRectEx("BoundingBox", r.BoundingBox);
        return true;
    }
};

class NotationChunk : public Qh4ChunkOf<NotationChunk, Notation> {
public:
    static const char* _GetName() { return "nttn"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        SerializeNotation(ar, m_record);
        return true;
    }
};

class HoopChunk : public Qh4ChunkOf<HoopChunk, Hoop> {
public:
    static const char* _GetName() { return "hoop"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Hoop& r = m_record;
        if (ar.IsStoring()) {
            ar.Wstr(r.ID).Wstr(r.UIHint).Wui8(r.Orientation).Wui16(r.Width).Wui16(r.Height);
            return true;
        }
        ar.RstrEx("ID", r.ID);
        ar.RstrEx("UIHint", r.UIHint);
        ar.Rui8Ex("Orientation", r.Orientation);
        ar.Rui16Ex("Width", r.Width);
        ar.Rui16Ex("Height", r.Height);
        return true;
    }
};

class BackgroundChunk : public Qh4ChunkOf<BackgroundChunk, Background> {
public:
    static const char* _GetName() { return "bkgd"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        Background& r = m_record;
        if (ar.IsStoring()) {
            if (r.ImageFormat == 0)
                throw Qh4Exception{-4};
            ar.Wui8(r.Type).Wui8(r.ImageFormat);
            ar.Wui32(CheckedCount<uint32_t>(r.ImageData.size())).Wvui8(r.ImageData);
            ar.Wui32(CheckedCount<uint32_t>(r.MaskData.size())).Wvui8(r.MaskData);
            ar.Wstr(r.ImageID).WSizeF(r.RenderingSize).Wbool(r.IsTiled).WPoint(r.ImageOffset);
            ar.Wangle(r.Rotation).Wui16(r.Thickness).Wui8(r.Alpha);
            return true;
        }
        ar.Rui8Ex("Type", r.Type);
        ar.Rui8Ex("ImageFormat", r.ImageFormat);
        if (r.ImageFormat == 0)
            throw Qh4Exception{-2};
        uint32_t size = 0;
        ar.Rui32Ex("ImageDataSize", size);
        ar.Rvui8Ex("ImageData", r.ImageData, size);
        ar.Rui32Ex("MaskDataSize", size);
        ar.Rvui8Ex("MaskData", r.MaskData, size);
        ar.RstrEx("ImageID", r.ImageID);
        ar.RSizeFEx("RenderingSize", r.RenderingSize);
        ar.RboolEx("IsTiled", r.IsTiled);
        ar.RPointEx("ImageOffset", r.ImageOffset);
        ar.RangleEx("Rotation", r.Rotation);
        ar.Rui16Ex("Thickness", r.Thickness);
        ar.Rui8Ex("Alpha", r.Alpha);
        return true;
    }
};

} // namespace

void RegisterInfoRecordChunks()
{
    RegisterChunkClass<InfoChunk, Info>();
    RegisterChunkClass<NotationChunk, Notation>();
    RegisterChunkClass<HoopChunk, Hoop>();
    RegisterChunkClass<BackgroundChunk, Background>();
}

} // namespace QorSoftware::libQh4
