/*
 * Keeps a picture's pixel words in a heap-allocated vector beside its width, height and
 * premultiplied flag, and supplies the storage, alpha conversion, transparency tests and binary
 * dump built on them. Members that replace or hand over the store call InitImpl first, so a
 * picture can be used again after DeinitImpl has dropped its store. Pixel access goes through
 * GetData, whose null result stands for "no pixels". The alpha conversions change the words and
 * the flag together, because the flag alone tells other code how to read the colour bytes.
 */
#include "Graphics/ColourMap32bit.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace QorSoftware::Graphics {

namespace {

inline uint8_t PremultiplyChannel(uint32_t c, uint32_t a)
{
    // Adding 127 rounds to nearest: c = 101 at a = 128 gives (12928 + 127) / 255 = 51, where plain
    // division would give 50.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * a + 127) / 255));
}

inline uint8_t UnPremultiplyChannel(uint32_t c, uint32_t a)
{
    // The caller must have dealt with a = 0, since a is the divisor. The cap matters when a colour
    // byte exceeds its alpha: c = 200 at a = 100 gives 510, stored as 255.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

constexpr char kDumpMagic[] = "CColourMap32bit";
// Counts the letters without the terminating zero, which is therefore not part of the dump.
constexpr size_t kDumpMagicLength = 15;

} // namespace

uint32_t PremultiplyARGB(uint32_t word)
{
    const uint32_t a = word >> 24;
    if (a == 255)
        return word;
    // The colour under a fully transparent pixel is dropped here, so converting back cannot
    // restore it.
    if (a == 0)
        return 0;
    return (a << 24) | (uint32_t(PremultiplyChannel((word >> 16) & 0xFF, a)) << 16) |
           (uint32_t(PremultiplyChannel((word >> 8) & 0xFF, a)) << 8) | PremultiplyChannel(word & 0xFF, a);
}

void PremultiplyARGB(uint8_t& alpha, uint8_t& c0, uint8_t& c1, uint8_t& c2)
{
    if (alpha == 255)
        return;
    if (alpha == 0) {
        c0 = c1 = c2 = 0;
        return;
    }
    c0 = PremultiplyChannel(c0, alpha);
    c1 = PremultiplyChannel(c1, alpha);
    c2 = PremultiplyChannel(c2, alpha);
}

uint32_t UnPremultiplyARGB(uint32_t word)
{
    const uint32_t a = word >> 24;
    if (a == 255)
        return word;
    // Must come before the channel work, which divides by alpha.
    if (a == 0)
        return 0;
    return (a << 24) | (uint32_t(UnPremultiplyChannel((word >> 16) & 0xFF, a)) << 16) |
           (uint32_t(UnPremultiplyChannel((word >> 8) & 0xFF, a)) << 8) | UnPremultiplyChannel(word & 0xFF, a);
}

void UnPremultiplyARGB(uint8_t& alpha, uint8_t& c0, uint8_t& c1, uint8_t& c2)
{
    if (alpha == 255)
        return;
    if (alpha == 0) {
        c0 = c1 = c2 = 0;
        return;
    }
    c0 = UnPremultiplyChannel(c0, alpha);
    c1 = UnPremultiplyChannel(c1, alpha);
    c2 = UnPremultiplyChannel(c2, alpha);
}

CColourMap32bit::CColourMap32bit() { InitImpl(); }

CColourMap32bit::CColourMap32bit(uint32_t width, uint32_t height)
{
    InitImpl();
    m_width = width;
    m_height = height;
    m_store->assign(static_cast<size_t>(width * height), 0u);
}

CColourMap32bit::~CColourMap32bit() { DeinitImpl(); }

void CColourMap32bit::InitImpl()
{
    // An existing store is kept, so calling this repeatedly never loses pixels.
    if (!m_store)
        m_store = std::make_unique<PixelStore>();
}

void CColourMap32bit::DeinitImpl() { m_store.reset(); }

SizeI CColourMap32bit::GetSize() const
{
    return SizeI{static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};
}

// A missing store and an empty one look the same to callers. The pointer is good only until the
// store is replaced, resized or swapped.
uint32_t* CColourMap32bit::GetData() { return (m_store && !m_store->empty()) ? m_store->data() : nullptr; }

const uint32_t* CColourMap32bit::GetData() const
{
    return (m_store && !m_store->empty()) ? m_store->data() : nullptr;
}

// The premultiplied flag stays as it was; a caller bringing words of the other kind sets it as
// well, as Clone does. A null source gives a fully transparent picture of the requested size.
void CColourMap32bit::SetData(const uint32_t* source, uint32_t width, uint32_t height)
{
    InitImpl();
    const size_t count = width * height;
    if (count == 0 || !source) {
        m_store->assign(count, 0u);
    } else {
        // The source may be our own store.
        PixelStore copy(source, source + count);
        m_store->swap(copy);
    }
    m_width = width;
    m_height = height;
}

// Sets only the number of words. Width and height keep their values, which is why Fill, Dump and
// the transparency tests take the smaller of the area and the store's length.
void CColourMap32bit::ResizeAndFill(uint32_t count, uint32_t value)
{
    InitImpl();
    m_store->clear();
    m_store->assign(count, value);
}

void CColourMap32bit::Fill(uint32_t word)
{
    const size_t count = std::min<size_t>(m_width * m_height, m_store ? m_store->size() : 0);
    if (count)
        std::fill_n(m_store->data(), count, word);
}

CColourMap32bit::ImplDataRef CColourMap32bit::ImplData()
{
    InitImpl();
    // The references are the live members: writing through them takes effect at once, and the
    // caller has to keep width times height in step with the vector. The pixel reference ends with
    // DeinitImpl.
    return ImplDataRef{m_width, m_height, premultiplied, *m_store};
}

CColourMap32bit::Detached CColourMap32bit::detach()
{
    InitImpl();
    // The size has to be captured before it is zeroed below. The pixels are moved rather than
    // copied, and the clear() that follows puts the moved-from vector into a known empty state.
    Detached d{std::move(*m_store), GetSize(), premultiplied};
    m_store->clear();
    m_width = 0;
    m_height = 0;
    return d;
}

void CColourMap32bit::swap(CColourMap32bit& other)
{
    // Both stores must exist because their contents are exchanged, not the owning pointers. No
    // pixel is copied.
    InitImpl();
    other.InitImpl();
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(premultiplied, other.premultiplied);
    m_store->swap(*other.m_store);
}

std::unique_ptr<CColourMap32bit> CColourMap32bit::Clone() const
{
    auto copy = std::make_unique<CColourMap32bit>();
    copy->SetData(GetData(), m_width, m_height);
    copy->premultiplied = premultiplied;
    return copy;
}

void CColourMap32bit::ConvertToPremultipliedAlpha()
{
    // Makes repeated calls harmless; multiplying by alpha a second time would darken the picture.
    if (premultiplied)
        return;
    if (uint32_t* px = GetData())
        for (size_t i = 0, n = m_store->size(); i < n; ++i)
            if ((px[i] >> 24) != 255)
                px[i] = PremultiplyARGB(px[i]);
    premultiplied = true;
}

void CColourMap32bit::ConvertToUnPremultipliedAlpha()
{
    // A round trip can lose colour at low alpha: a channel of 100 at alpha 1 premultiplies to 227
    // / 255 = 0 and comes back as 0.
    if (!premultiplied)
        return;
    if (uint32_t* px = GetData())
        for (size_t i = 0, n = m_store->size(); i < n; ++i)
            px[i] = UnPremultiplyARGB(px[i]);
    premultiplied = false;
}

bool CColourMap32bit::IsFullyTransparent() const
{
    const uint32_t* px = GetData();
    const size_t n = px ? std::min<size_t>(m_width * m_height, m_store->size()) : 0;
    // A picture without pixels counts as fully transparent here, while HasTransparency answers
    // false for it.
    return std::all_of(px, px + n, [](uint32_t w) { return (w >> 24) == 0; });
}

bool CColourMap32bit::HasTransparency() const
{
    const uint32_t* px = GetData();
    const size_t n = px ? std::min<size_t>(m_width * m_height, m_store->size()) : 0;
    return std::any_of(px, px + n, [](uint32_t w) { return (w >> 24) != 255; });
}

// The premultiplied flag is not written, so whoever loads the dump has to know it from elsewhere.
void CColourMap32bit::Dump(FILE* stream) const
{
    if (!stream)
        return;
    std::fwrite(kDumpMagic, 1, kDumpMagicLength, stream);
    const uint32_t size[2] = {m_width, m_height};
    for (uint32_t v : size) {
        // Shifting the bytes out fixes the file's order whatever the byte order of the machine.
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, stream);
    }
    const uint32_t* px = GetData();
    const size_t n = px ? std::min<size_t>(m_width * m_height, m_store->size()) : 0;
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min<size_t>(n, 1 << 16) * 4);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = px[i];
        bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
        // Flushes at 65536 words, the amount reserved above, so the buffer does not grow past its
        // reservation.
        if (bytes.size() >= (1 << 18)) {
            std::fwrite(bytes.data(), 1, bytes.size(), stream);
            bytes.clear();
        }
    }
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

void CColourMap32bit::UnDump(FILE* stream)
{
    if (!stream)
        return;
    auto fail = [] { throw std::runtime_error("Unable to load CColourMap32bit"); };
    char magic[kDumpMagicLength] = {};
    if (std::fread(magic, 1, kDumpMagicLength, stream) != kDumpMagicLength ||
        std::memcmp(magic, kDumpMagic, kDumpMagicLength) != 0)
        fail();
    uint8_t header[8];
    if (std::fread(header, 1, 8, stream) != 8)
        fail();
    const uint32_t width = header[0] | header[1] << 8 | header[2] << 16 | uint32_t(header[3]) << 24;
    const uint32_t height = header[4] | header[5] << 8 | header[6] << 16 | uint32_t(header[7]) << 24;
    // The stored size is not trusted: a product that wraps in 32 bits is refused, and
    // the store only grows as pixel bytes actually arrive.
    const uint64_t count = uint64_t(width) * height;
    if (count > UINT32_MAX)
        fail();
    // Pixels collect in a local vector and are swapped in after the last read, so a throw on the
    // way leaves the members alone.
    PixelStore pixels;
    constexpr size_t kChunkWords = 1 << 16;
    std::vector<uint8_t> chunk;
    while (pixels.size() < count) {
        // The last chunk may be shorter: 70000 pixels are read as 65536 and then 4464 words.
        const size_t words = std::min<size_t>(kChunkWords, count - pixels.size());
        chunk.resize(words * 4);
        if (std::fread(chunk.data(), 1, chunk.size(), stream) != chunk.size())
            fail();
        for (size_t i = 0; i < words; ++i) {
            const uint8_t* b = &chunk[i * 4];
            pixels.push_back(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
        }
    }
    InitImpl();
    m_store->swap(pixels);
    m_width = width;
    m_height = height;
}

} // namespace QorSoftware::Graphics
