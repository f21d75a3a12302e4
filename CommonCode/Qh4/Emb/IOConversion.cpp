/*
 * Translates threads, appliqués and sub-designs between the editing model and the records of the
 * container format. When writing, SubDesignEncoder splits the stitches at their colour changes
 * into blocks with a start point, a thread and byte code of relative moves; when reading, a block
 * becomes a colour-change stitch followed by what the decoder hands to StitchWriter. Thread and
 * effect conversion call each other, because an effect can hold a second thread. Byte code that
 * cannot be decoded, and a stop or appliqué that cannot be encoded, end the conversion with a
 * Qh4Exception.
 */
#include "Qh4/Emb/IOConversion.h"

#include "Maths/CurveToPolyCubicBezier.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/IO/StitchReadWrite.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <typeinfo>

namespace QorSoftware::Qh4::IOConversion {

using libQh4::Qh4Exception;

namespace {

// Red sits in the low byte: 0xFF8000 gives r 0, g 128, b 255. The top byte is dropped, and FromRgb
// leaves it zero.
libQh4::Qh4Rgb ToRgb(uint32_t bgr) { return {uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16)}; }
uint32_t FromRgb(const libQh4::Qh4Rgb& c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

// Material values above 10 turn into rayon in both directions, so a record never gets a byte that
// the reading side would replace.
uint8_t MaterialToRecord(MaterialType m) { return uint8_t(m) <= 10 ? uint8_t(m) : uint8_t(MaterialType::Rayon); }
MaterialType MaterialFromRecord(uint8_t m) { return m <= 10 ? MaterialType(m) : MaterialType::Rayon; }

const std::map<uint8_t, AppliqueType>& AppliqueTypes()
{
    // Both directions search this one table, so a new type needs just one entry here.
    static const std::map<uint8_t, AppliqueType> table{{0, AppliqueType::FabricApplique},
                                                       {1, AppliqueType::PictureApplique},
                                                       {2, AppliqueType::CutOutApplique},
                                                       {3, AppliqueType::QuickApplique}};
    return table;
}

// Fills stitches made beforehand as plain, selected and visible, one per command.
class StitchWriter final {
public:
    // Nothing is checked against an end, so out must have room for as many stitches as the decoder
    // can deliver.
    explicit StitchWriter(CEmbStitch* out) : m_out(out) {}
    void OnCmdStitch(int16_t x, int16_t y) { Next(x, y); }
    // Eight plain stitches, as (x, y) pairs.
    void OnCmdStitches(const int32_t* points)
    {
        for (int i = 0; i < 8; ++i)
            m_out[i].pt = CommonTypes::PointI{points[2 * i], points[2 * i + 1]};
        m_out += 8;
    }
    void OnCmdTrim(int16_t x, int16_t y) { Next(x, y).stitchType = EmbStitchType::Trim; }
    void OnCmdStop(int16_t x, int16_t y, std::string text)
    {
        CEmbStitch& s = Next(x, y);
        s.stitchType = EmbStitchType::Stop;
        s.stitchData = std::make_unique<StopData>(std::move(text));
    }
    void OnCmdApplique(int16_t x, int16_t y, const libQh4::Applique& record)
    {
        CEmbStitch& s = Next(x, y);
        s.stitchType = EmbStitchType::Applique;
        s.stitchData = ConvertApplique(record).Clone();
    }
    CEmbStitch* End() const { return m_out; }

private:
    CEmbStitch& Next(int16_t x, int16_t y)
    {
        m_out->pt = CommonTypes::PointI{x, y};
        return *m_out++;
    }

    CEmbStitch* m_out;
};

// Every command of the byte code takes two bytes at least, so a block's size bounds
// its stitches: they are made at once and the ones left over cut off again.
void AppendBlockStitches(const libQh4::ColourBlock& block, std::vector<CEmbStitch>& stitches)
{
    const size_t first = stitches.size();
    // Seven bytes can hold three commands at most, so three stitches are made. The writer's
    // pointer is taken after this resize, because growing may move the list.
    stitches.resize(first + block.stitchData.size() / 2);
    StitchWriter writer(stitches.data() + first);
    libQh4::StitchReadWrite decoder(block.stitchData);
    // The moves in the byte code are relative, so decoding starts at the block's start point, the
    // same point from which the encoder measures the first move.
    decoder.Init(block.start.x, block.start.y);
    const bool decoded = decoder.ReadStitchesTo(writer);
    // Cut before the failure is reported, so the list ends with the last stitch written even when
    // -2 is thrown.
    stitches.resize(size_t(writer.End() - stitches.data()));
    if (!decoded)
        throw Qh4Exception{-2};
}

// A null effect fails every cast and comes out as null, the same as a kind that has no record. The
// twin and dual needle go back through ConvertThread, so a second thread's own effect is converted
// too.
std::unique_ptr<libQh4::ColourEffect> ConvertEffect(const IColourEffect* effect)
{
    if (auto* e = dynamic_cast<const CE_PuffyFoam*>(effect)) {
        auto r = std::make_unique<libQh4::PuffyFoam>();
        r->Height = e->height;
        return r;
    }
    if (auto* e = dynamic_cast<const CE_TwinNeedle*>(effect)) {
        auto r = std::make_unique<libQh4::TwinNeedle>();
        r->Width = e->width;
        r->thread = ConvertThread(e->secondThread);
        return r;
    }
    if (auto* e = dynamic_cast<const CE_DualNeedle*>(effect)) {
        auto r = std::make_unique<libQh4::DualNeedle>();
        r->thread = ConvertThread(e->secondThread);
        return r;
    }
    if (auto* e = dynamic_cast<const CE_WingNeedle*>(effect)) {
        auto r = std::make_unique<libQh4::WingNeedle>();
        r->Width = e->width;
        return r;
    }
    if (auto* e = dynamic_cast<const CE_FeltingNeedle*>(effect)) {
        auto r = std::make_unique<libQh4::FeltingNeedle>();
        r->colour = ToRgb(e->colour);
        return r;
    }
    if (auto* e = dynamic_cast<const CE_CutworkNeedle*>(effect)) {
        auto r = std::make_unique<libQh4::CutworkNeedle>();
        r->Type = e->needleType;
        return r;
    }
    return nullptr;
}

std::shared_ptr<const IColourEffect> ConvertEffect(const libQh4::ColourEffect* effect)
{
    if (auto* e = dynamic_cast<const libQh4::PuffyFoam*>(effect)) {
        auto r = std::make_shared<CE_PuffyFoam>();
        r->height = e->Height;
        return r;
    }
    if (auto* e = dynamic_cast<const libQh4::TwinNeedle*>(effect)) {
        auto r = std::make_shared<CE_TwinNeedle>();
        r->width = e->Width;
        r->SetSecondThread(ConvertThread(e->thread));
        return r;
    }
    if (auto* e = dynamic_cast<const libQh4::DualNeedle*>(effect)) {
        auto r = std::make_shared<CE_DualNeedle>();
        r->SetSecondThread(ConvertThread(e->thread));
        return r;
    }
    if (auto* e = dynamic_cast<const libQh4::WingNeedle*>(effect)) {
        auto r = std::make_shared<CE_WingNeedle>();
        r->width = e->Width;
        return r;
    }
    if (auto* e = dynamic_cast<const libQh4::FeltingNeedle*>(effect)) {
        auto r = std::make_shared<CE_FeltingNeedle>();
        r->colour = FromRgb(e->colour);
        return r;
    }
    if (auto* e = dynamic_cast<const libQh4::CutworkNeedle*>(effect)) {
        auto r = std::make_shared<CE_CutworkNeedle>();
        r->needleType = e->Type;
        return r;
    }
    return nullptr; // cording and ribbon has no model counterpart
}

// Keeps the low 16 bits instead of clamping, so 70000 becomes 4464.
int16_t To16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

// A sub-design's stitches into its colour blocks' byte code. The block being written
// grows in a buffer of its own and is copied out once, exactly sized, when it closes.
class SubDesignEncoder {
public:
    SubDesignEncoder(const IEmbSubDesign& design, libQh4::SubDesign& record) : m_design(design), m_record(record) {}

    // One stitch with the colour index a visit gives.
    void Add(const CEmbStitch& s, unsigned colour)
    {
        ++visited;
        // The bounds use the full 32-bit position, before To16, and leave appliqué stitches out.
        if (s.stitchType != EmbStitchType::Applique)
            WidenBounds(measured, s.pt);
        if (s.stitchType == EmbStitchType::ColourChange) {
            // A colour change writes no bytes: its position becomes the start of the new block,
            // and the reader makes the stitch again from that. An index without a thread gets a
            // default one.
            Begin(s.pt, colour < m_design.GetColourCount() ? m_design.GetColour(colour) : CEmbThread());
            return;
        }
        // The block starts at the stitch itself, so for an ordinary stitch the first move is (0,
        // 0).
        if (!m_open) // stitches before the first colour change get a block of their own
            Begin(s.pt, m_design.GetColourCount() ? m_design.GetColour(0) : CEmbThread());
        switch (s.stitchType) {
        case EmbStitchType::Stitch: {
            // EncodeMove gets a bare pointer, so the room must be there first. Room may replace
            // the buffer, which is why the address is taken after it.
            Room(libQh4::StitchReadWrite::kMaxMoveBytes);
            const int16_t x = To16(s.pt.x), y = To16(s.pt.y);
            m_length = size_t(Move(m_bytes.get() + m_length, x, y) - m_bytes.get());
            ++ordinary;
            break;
        }
        case EmbStitchType::Stop: {
            // A stop without data is written with an empty text. Stops, trims and appliqués do not
            // touch m_x and m_y, so the next move is still measured from the last ordinary stitch
            // or the block's start.
            auto* stop = dynamic_cast<const StopData*>(s.GetEmbStitchData());
            std::vector<uint8_t> bytes;
            if (!libQh4::StitchReadWrite(bytes).WriteStop(stop ? stop->text : std::string()))
                throw Qh4Exception{-4};
            Append(bytes);
            break;
        }
        case EmbStitchType::Trim:
            Room(2);
            m_length = size_t(libQh4::StitchReadWrite::EncodeTrim(m_bytes.get() + m_length) - m_bytes.get());
            break;
        case EmbStitchType::Applique:
            if (auto* data = dynamic_cast<const AppliqueData*>(s.GetEmbStitchData())) {
                std::vector<uint8_t> bytes;
                if (!libQh4::StitchReadWrite(bytes).WriteApplique(ConvertApplique(*data)))
                    throw Qh4Exception{-4};
                Append(bytes);
            }
            break;
        default: break;
        }
    }

    // A whole stitch list, as VisitStitchesInPlace walks it: runs of ordinary stitches
    // in an open block go through a loop that keeps its state in locals.
    void AddAll(const std::vector<CEmbStitch>& stitches)
    {
        unsigned colour = 0xFFFFFFFFu; // no colour before the first change
        const CEmbStitch* s = stitches.data();
        const CEmbStitch* const end = s + stitches.size();
        while (s != end) {
            // The fast loop needs an open block; a leading ordinary stitch goes through Add once,
            // which opens one, and the next pass comes here.
            if (m_open && s->stitchType == EmbStitchType::Stitch) {
                Room(libQh4::StitchReadWrite::kMaxMoveBytes);
                uint8_t* out = m_bytes.get() + m_length;
                // The last position from which a move of the largest size still fits. Room has
                // just made space for one, so the first pass needs no test, and once out goes
                // beyond last the outer loop returns to Room for a larger buffer.
                uint8_t* const last = m_bytes.get() + m_capacity - libQh4::StitchReadWrite::kMaxMoveBytes;
                // Bytes written through a uint8_t pointer may alias the members, so working on
                // those directly could force a reload after each move; locals avoid this.
                CommonTypes::RectI r = measured;
                int16_t x = m_x, y = m_y;
                const CEmbStitch* const first = s;
                // The prefetch address is computed as an integer because near the end of the list
                // it lies beyond the last stitch, where pointer arithmetic is undefined; the
                // prefetch itself does not fault on such an address.
                do {
                    // The list is read far faster than the hardware fetches it ahead unasked.
                    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(s) + 48 * sizeof *s));
                    const CommonTypes::PointI p = s->pt;
                    r.left = std::min(r.left, p.x);
                    r.top = std::min(r.top, p.y);
                    r.right = std::max(r.right, p.x);
                    r.bottom = std::max(r.bottom, p.y);
                    const int16_t nx = To16(p.x), ny = To16(p.y);
                    // The difference wraps in 16 bits: from 30000 to -30000 it is 5536, and adding
                    // that in 16 bits lands on -30000 again.
                    out = libQh4::StitchReadWrite::EncodeMove(out, int16_t(uint16_t(nx) - uint16_t(x)),
                                                              int16_t(uint16_t(ny) - uint16_t(y)));
                    x = nx;
                    y = ny;
                    ++s;
                } while (s != end && s->stitchType == EmbStitchType::Stitch && out <= last);
                measured = r;
                m_x = x;
                m_y = y;
                m_length = size_t(out - m_bytes.get());
                ordinary += uint32_t(s - first);
                visited += uint32_t(s - first);
                continue;
            }
            // Stepped before Add, which needs the new block's index; the first step wraps from
            // 0xFFFFFFFF to 0.
            if (s->stitchType == EmbStitchType::ColourChange)
                ++colour;
            Add(*s, colour);
            ++s;
        }
    }

    void Close()
    {
        // The copy is sized to the bytes in use, while m_bytes keeps its capacity for the next
        // block. Begin closes the block before it, but the final one reaches the record only if
        // the caller calls Close after the last stitch.
        if (m_open)
            m_record.colourBlocks.push_back(
                {m_start, ConvertThread(m_thread), std::vector<uint8_t>(m_bytes.get(), m_bytes.get() + m_length)});
        m_open = false;
    }

    uint32_t ordinary = 0, visited = 0;
    CommonTypes::RectI measured = NoBounds();

private:
    void Begin(const CommonTypes::PointI& pt, CEmbThread blockThread)
    {
        Close();
        // The move origin is set to the wrapped start, so the first move is relative to the very
        // point stored in the record.
        m_start = {To16(pt.x), To16(pt.y)};
        m_x = m_start.x;
        m_y = m_start.y;
        m_thread = std::move(blockThread);
        m_length = 0;
        m_open = true;
    }
    uint8_t* Move(uint8_t* out, int16_t x, int16_t y)
    {
        out = libQh4::StitchReadWrite::EncodeMove(out, int16_t(uint16_t(x) - uint16_t(m_x)),
                                                  int16_t(uint16_t(y) - uint16_t(m_y)));
        m_x = x;
        m_y = y;
        return out;
    }
    // At least n bytes free behind the block's bytes.
    void Room(size_t n)
    {
        if (m_capacity - m_length >= n)
            return;
        // Doubling keeps the number of copies low, but one large piece may need more: with 4096 of
        // 4096 bytes in use, n = 10000 gives 14096, not 8192.
        const size_t capacity = std::max({m_capacity * 2, m_length + n, size_t(4096)});
        auto bytes = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (m_length)
            std::memcpy(bytes.get(), m_bytes.get(), m_length);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    void Append(const std::vector<uint8_t>& bytes)
    {
        Room(bytes.size());
        // memcpy must not get a null pointer even for zero bytes, and an empty vector may hand one
        // out.
        if (!bytes.empty())
            std::memcpy(m_bytes.get() + m_length, bytes.data(), bytes.size());
        m_length += bytes.size();
    }

    const IEmbSubDesign& m_design;
    libQh4::SubDesign& m_record;
    bool m_open = false;
    libQh4::Qh4Point m_start;
    CEmbThread m_thread;
    int16_t m_x = 0, m_y = 0;
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_length = 0, m_capacity = 0;
};

} // namespace

AppliqueType ConvertAppliqueType(uint8_t type)
{
    // Unknown bytes become fabric appliqué; the other direction gives 0 for a type outside the
    // table, which reads back as the same.
    auto it = AppliqueTypes().find(type);
    return it != AppliqueTypes().end() ? it->second : AppliqueType::FabricApplique;
}

uint8_t ConvertAppliqueType(AppliqueType type)
{
    for (const auto& [byte, t] : AppliqueTypes())
        if (t == type)
            return byte;
    return 0;
}

AppliqueData::TextureType ConvertAppliqueTexture(uint8_t texture)
{
    return texture <= 7 ? AppliqueData::TextureType(texture) : AppliqueData::TextureType::Woven;
}

uint8_t ConvertAppliqueTexture(AppliqueData::TextureType texture)
{
    return uint8_t(texture) <= 7 ? uint8_t(texture) : 7;
}

AppliqueData::ImageType ConvertImageType(libQh4::EQh4ImgFmt type)
{
    return type == libQh4::Qh4ImgPng ? AppliqueData::ImageType::Png
        : type == libQh4::Qh4ImgJpeg ? AppliqueData::ImageType::Jpeg
                                     : AppliqueData::ImageType::NoImage;
}

libQh4::EQh4ImgFmt ConvertImageType(AppliqueData::ImageType type)
{
    return type == AppliqueData::ImageType::Png ? libQh4::Qh4ImgPng
        : type == AppliqueData::ImageType::Jpeg ? libQh4::Qh4ImgJpeg
                                                : libQh4::Qh4ImgNone;
}

libQh4::Applique ConvertApplique(const AppliqueData& data)
{
    libQh4::Applique r;
    for (const auto& shape : data.shapes) {
        std::vector<libQh4::QorCurve> points;
        for (const auto& p : shape)
            points.push_back({{p.point.x, p.point.y}, uint8_t(p.corner ? 1 : 0)});
        r.shapes.push_back(std::move(points));
        // The curve is derived from the shape's points and stored next to them, so beziers[i]
        // belongs to shapes[i]. Reading back uses the points alone.
        const auto chain = Maths::QorCurveToPolyCubicBezier([&shape](uint32_t i) { return shape[i].point; },
                                                            [&shape](uint32_t i) { return shape[i].corner; },
                                                            uint32_t(shape.size()), 0.6f);
        std::vector<libQh4::Qh4PointF> bezier;
        for (const auto& p : chain)
            bezier.push_back({p.x, p.y});
        r.beziers.push_back(std::move(bezier));
    }
    r.Type = ConvertAppliqueType(data.type);
    r.Thickness = data.thickness;
    r.ImageType = ConvertImageType(data.imageType);
    r.RenderingSize = {data.renderingSize.width, data.renderingSize.height};
    r.Position = {data.position.x, data.position.y};
    r.Rotation = data.rotation;
    r.FabricUUID = data.fabricUUID;
    r.QuickAppliqueColor = {data.quickAppliqueColor.red, data.quickAppliqueColor.green, data.quickAppliqueColor.blue};
    r.QuickAppliqueTexture = ConvertAppliqueTexture(data.quickAppliqueTexture);
    if (data.imageData)
        r.ImageData = *data.imageData;
    return r;
}

AppliqueData ConvertApplique(const libQh4::Applique& record)
{
    AppliqueData d;
    d.type = ConvertAppliqueType(record.Type);
    d.imageType = ConvertImageType(libQh4::EQh4ImgFmt(record.ImageType));
    d.renderingSize = {record.RenderingSize.cx, record.RenderingSize.cy};
    d.position = {record.Position.x, record.Position.y};
    d.rotation = record.Rotation;
    d.thickness = record.Thickness;
    d.fabricUUID = record.FabricUUID;
    d.quickAppliqueColor = {record.QuickAppliqueColor.r, record.QuickAppliqueColor.g, record.QuickAppliqueColor.b};
    d.quickAppliqueTexture = ConvertAppliqueTexture(record.QuickAppliqueTexture);
    for (const auto& shape : record.shapes) {
        std::vector<AppliqueData::Point_Corner> points;
        for (const auto& p : shape)
            points.push_back({{p.point.x, p.point.y}, p.corner != 0});
        d.shapes.push_back(std::move(points));
    }
    // Made even for an empty image, so imageData is never null after reading, although it may be
    // null when an appliqué is written.
    d.imageData = std::make_shared<const std::vector<uint8_t>>(record.ImageData);
    return d;
}

libQh4::Thread ConvertThread(const CEmbThread& thread)
{
    libQh4::Thread r;
    r.Manufacturer = thread.manufacturerName;
    r.Identifier = thread.serialNumber;
    r.Name = thread.nickName;
    r.IsBlended = thread.blend == 1 ? 1 : 0;
    r.Weight = thread.threadWeight;
    r.MaterialType = MaterialToRecord(thread.materialType);
    if (!thread.colours.empty()) {
        r.PrimaryColour = ToRgb(thread.colours[0].rgb);
        // A single colour is stored without its length, which reads back as 1. With two or more,
        // the first goes to the primary fields and the rest to variegation, with lengths cut to 16
        // bits.
        if (thread.colours.size() >= 2) {
            r.PrimaryColourLength = uint16_t(thread.colours[0].length);
            for (size_t i = 1; i < thread.colours.size(); ++i)
                r.variegation.push_back({ToRgb(thread.colours[i].rgb), uint16_t(thread.colours[i].length)});
        }
    }
    r.colourEffect = ConvertEffect(thread.colourEffect.get());
    return r;
}

CEmbThread ConvertThread(const libQh4::Thread& record)
{
    CEmbThread t;
    t.colours.clear();
    t.manufacturerName = record.Manufacturer;
    t.serialNumber = record.Identifier;
    t.nickName = record.Name;
    t.blend = record.IsBlended ? 1 : 0;
    t.threadWeight = record.Weight;
    t.materialType = MaterialFromRecord(record.MaterialType);
    t.colours.push_back({FromRgb(record.PrimaryColour), record.variegation.empty() ? 1u : record.PrimaryColourLength});
    for (const auto& v : record.variegation)
        t.colours.push_back({FromRgb(v.colour), v.length});
    t.colourEffect = ConvertEffect(record.colourEffect.get());
    return t;
}

std::pair<uint32_t, uint32_t> ConvertSubDesign(const std::shared_ptr<IEmbSubDesign>& design, libQh4::SubDesign& record,
                                               bool keepHoopSide, CommonTypes::RectI* bounds)
{
    // Types 0 to 2 have the same numbers in the record; 3 to 6 become 0 and are recovered on
    // reading from the class of the recreation record.
    const uint8_t type = uint8_t(design->GetType());
    if (type <= 2)
        record.Type = type;
    else if (type <= 6)
        record.Type = 0; // decorations travel in their recreation record
    record.HoopSide = keepHoopSide && design->GetHoopSide() == EmbHoopSide::Second ? 1 : 0;
    record.GroupID = design->GetGroupId();
    if (auto params = design->GetRecreationParams())
        record.recreationParams = params->Clone();
    for (EmbTextType t : design->EnumerateTextTypes()) {
        if (t != EmbTextType::Notes && t != EmbTextType::Settings)
            continue;
        record.notation.blocks.push_back(
            {uint8_t(t), design->GetDesignText(t, optional<std::wstring>(std::wstring(1, L'\u2028')))});
    }

    SubDesignEncoder encoder(*design, record);
    // The plain sub-design is walked without a call through a function object per stitch.
    if (const auto* plain = dynamic_cast<const CEmbSubDesign*>(design.get());
        plain != nullptr && typeid(*plain) == typeid(CEmbSubDesign)) {
        // Only the exact class takes this way: a derived one could override VisitStitches to show
        // something other than its own list.
        encoder.AddAll(plain->stitches);
    } else {
        design->VisitStitches([&encoder](const CEmbStitch& s, unsigned, unsigned colour) {
            encoder.Add(s, colour);
            return IEmbSubDesign::VisitContinuation::Continue;
        });
    }
    encoder.Close();
    // Stays at NoBounds() for a design holding no stitches or just appliqué ones.
    if (bounds)
        *bounds = encoder.measured;
    return {encoder.ordinary, encoder.visited};
}

std::shared_ptr<IEmbSubDesign> ConvertSubDesign(const libQh4::SubDesign& record)
{
    auto sub = std::make_shared<CEmbSubDesign>();
    std::shared_ptr<const libQh4::RecreationParameters> params;
    if (record.recreationParams)
        params = std::shared_ptr<const libQh4::RecreationParameters>(record.recreationParams->Clone());
    // Goes before SetType: a null record resets a decoration type to embroidery, which would undo
    // a type already taken from the record.
    sub->SetRecreationParams(params);
    optional<EmbSubDesignType> decoration;
    if (params)
        decoration = DecorationTypeOfRecord(*params);
    sub->SetType(decoration ? *decoration : EmbSubDesignType(record.Type));
    for (const auto& block : record.notation.blocks) {
        // Blocks of other types are skipped, and of two blocks with the same type the later text
        // wins.
        if (block.type == 1)
            sub->SetDesignText(EmbTextType::Settings, optional<std::string>(block.text));
        else if (block.type == 0)
            sub->SetDesignText(EmbTextType::Notes, optional<std::string>(block.text));
    }
    sub->SetHoopSide(record.HoopSide == 1 ? EmbHoopSide::Second : EmbHoopSide::First);
    sub->SetGroupId(record.GroupID);
    // Every stitch takes at least two bytes of the byte code: room for all of them at once.
    size_t most = 0;
    // One for the colour-change stitch plus the bound that AppendBlockStitches uses: a block of 10
    // bytes counts 6. The temporary resize there therefore never outgrows the reserve.
    for (const auto& block : record.colourBlocks)
        most += 1 + block.stitchData.size() / 2;
    sub->stitches.reserve(most);
    for (const auto& block : record.colourBlocks) {
        sub->AddColourStitch(ConvertThread(block.thread), CommonTypes::PointI{block.start.x, block.start.y}, true,
                             true);
        // A block that fails to decode throws out of here, and the sub-design built so far is
        // dropped.
        AppendBlockStitches(block, sub->stitches);
    }
    return sub;
}

} // namespace QorSoftware::Qh4::IOConversion
