/*
 * Turns a caller's letters into one font file, built in memory and then handed to a byte vector, a
 * stream, an open file or a path. Each letter is serialised to its own buffer when it is added,
 * because the table at the front of the font needs the byte counts before the first letter body is
 * written. The write methods share WriteToStreamImpl, which puts the signature and producer, fills
 * a temporary font object and lets that serialise itself.
 */
#include "StitchFormats/Zk3/Zk3ReadWrite.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <algorithm>

namespace QorSoftware::Zk3Lib {

using namespace Vp3Lib;

// Scales both points by 100 and turns y over, so a start of (2, 5) becomes (200, -500). Has to run
// before SerializeWrite, which would otherwise put the zeros the fields start with.
void CZk3FontCharacterEmb::PrepareBaselineData(const SizeI& start, const SizeI& end)
{
    m_baseStartX = 100 * start.width;
    m_baseStartY = -100 * start.height;
    m_baseEndX = 100 * end.width;
    m_baseEndY = -100 * end.height;
}

unsigned CZk3FontCharacterEmb::SerializeWrite(ByteWriter& out) const
{
    CWriteClassInfoBlock block(out, {17, 0, 0, 0});
    for (int v : {m_baseStartX, m_baseStartY, m_baseEndX, m_baseEndY})
        out.PutBE(std::int32_t(v));
    m_design.SerializeWriteBody(out);
    return 0;
}

bool CZK3FontData::Init(const IDesign& design, SizeI start, SizeI end)
{
    CZk3FontCharacterEmb record;
    // Stops at the first item whose command is neither 1 nor 2. A letter without such an item is
    // written with an empty design in place of its own.
    bool sewn = false;
    auto reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone() && !sewn; reader->Next()) {
        const std::uint8_t c = reader->GetCurrentItem().command;
        sewn = c != 1 && c != 2;
    }
    if (!record.Load(sewn ? design : static_cast<const IDesign&>(CSimpleDesign())))
        return false;
    record.PrepareBaselineData(start, end);
    if (design.GetStitchCount() != 0) {
        const RectI r = design.GetDesignRectangle();
        // Widened to 64 bits before subtracting so that edges far apart cannot overflow an int.
        // Adding 5 before the division rounds to the nearest whole: 124 gives 12, 125 gives 13.
        m_width = static_cast<int>((std::int64_t(r.right) - r.left + 5) / 10);
        m_height = static_cast<int>((std::int64_t(r.bottom) - r.top + 5) / 10);
    }
    ByteWriter out;
    const unsigned result = record.SerializeWrite(out);
    m_stream.Assign(out.Bytes().data(), out.Size());
    m_byteCount = static_cast<std::uint32_t>(out.Size());
    return result == 0;
}

CZK3EmbFontFile::CZK3EmbFontFile(std::wstring name, std::uint16_t size, Zk3FontStyle style, Zk3CharSet charSet)
    : m_name(std::move(name)), m_size(size), m_style(style), m_charSet(charSet)
{
}

bool CZK3EmbFontFile::AddFontCharacter(std::uint32_t code, const Zk3FontData& data)
{
    if (!data.design)
        return false;
    auto character = std::make_unique<CZK3FontData>();
    if (!character->Init(*data.design, data.baseLineStart, data.baseLineEnd))
        return false;
    // Reached only after Init has succeeded, so a refused letter changes neither the maxima nor
    // the map.
    m_maxWidth = std::max(m_maxWidth, character->m_width);
    m_maxHeight = std::max(m_maxHeight, character->m_height);
    m_characters[code] = std::move(character);
    return true;
}

std::string CZK3EmbFontFile::GetCharSetName() const
{
    static const char* const names[] = {"Western1",  "Western2",  "Western3", "Western4",
                                        "Cyrillic1", "Cyrillic2", "Hiragana1"};
    // A value outside the enum gives an empty name, which SerializeWrite reports as
    // Zk3NoCharSetName.
    const int i = static_cast<int>(m_charSet);
    return i >= 0 && i < 7 ? names[i] : std::string();
}

unsigned CZK3EmbFontFile::SerializeWrite(ByteWriter& out) const
{
    CWriteClassInfoBlock block(out, {29, 0, 0, 0});
    if (m_characters.empty())
        return Zk3NoCharacter;
    PutWide(out, m_name);
    const std::string charSet = GetCharSetName();
    if (charSet.empty())
        return Zk3NoCharSetName;
    out.Put8(static_cast<std::uint8_t>(charSet.size()));
    out.Put(charSet);
    out.PutBE(m_size);
    out.Put8(static_cast<std::uint8_t>(m_style));
    const UUID id = MakeUuid();
    out.Put(id.data(), id.size());
    out.PutBE(static_cast<std::uint16_t>(m_maxWidth));
    out.PutBE(static_cast<std::uint16_t>(m_maxHeight));
    out.PutBE(static_cast<std::uint16_t>(m_characters.size()));
    // Offsets count from the first letter body, not from the start of the file: letters of 300 and
    // 420 bytes get 0 and 300. The bodies must follow in table order, which holds since both loops
    // walk the same sorted map.
    std::uint32_t offset = 0;
    for (const auto& [code, c] : m_characters) {
        out.PutBE(static_cast<std::uint16_t>(code));
        out.PutBE(offset);
        offset += c->m_byteCount;
    }
    for (const auto& [code, c] : m_characters)
        out.Put(c->m_stream.Bytes().data(), c->m_stream.Bytes().size());
    return Zk3Ok;
}

CZK3ReadWrite::CZK3ReadWrite(std::wstring name, std::uint16_t size, Zk3FontStyle style, Zk3CharSet charSet,
                             CVP3ReadWrite* owner)
    : m_name(std::move(name)), m_size(size), m_style(style), m_charSet(charSet), m_owner(owner)
{
}

unsigned CZK3ReadWrite::WriteToStreamImpl(const Zk3FontMap& characters, ByteWriter& out) const
{
    out.Put(m_strQOR, 5);
    out.Put8(0);
    PutWide(out, GetProducerString());
    CZK3EmbFontFile font(m_name, m_size, m_style, m_charSet);
    for (const auto& [code, data] : characters)
        font.AddFontCharacter(code, data);
    return font.SerializeWrite(out);
}

unsigned CZK3ReadWrite::WriteToBytes(const Zk3FontMap& characters, std::vector<std::uint8_t>& bytes)
{
    ByteWriter out;
    const unsigned r = WriteToStreamImpl(characters, out);
    bytes = std::move(out.Bytes());
    return r;
}

unsigned CZK3ReadWrite::WriteToStream(const Zk3FontMap& characters, IArchiverStream& stream)
{
    ByteWriter out;
    const unsigned r = WriteToStreamImpl(characters, out);
    if (!out.WriteTo(stream))
        return Zk3NoFile;
    return r;
}

unsigned CZK3ReadWrite::WriteToFile(const Zk3FontMap& characters, std::FILE* file)
{
    if (file == nullptr)
        return Zk3NoFile;
    Archivers::FileStreamRW stream(file, false);
    const unsigned r = WriteToStream(characters, stream);
    // The flush is tried only after a good write, and its failure replaces the good result.
    return r == Zk3Ok && !stream.Flush() ? Zk3NoFile : r;
}

unsigned CZK3ReadWrite::WriteToFile(const Zk3FontMap& characters, const wchar_t* path)
{
    if (path == nullptr)
        return Zk3NoFile;
    // Serialised in memory first, so a font that fails returns before anything is staged for the
    // path.
    ByteWriter out;
    const unsigned r = WriteToStreamImpl(characters, out);
    if (r != Zk3Ok)
        return r;
    QorPlatform::Foundation::SaveTransaction save;
    if (!save.Stage(Utf16ToUtf8(std::wstring(path)), out.Bytes()) || !save.Commit())
        return Zk3NoFile;
    return Zk3Ok;
}

} // namespace QorSoftware::Zk3Lib
