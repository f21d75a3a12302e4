// The "%emng%" record: mark, u16 version, lettering part, monogram part, little-endian.
// Every read is checked against the bytes left; Load reads into a copy, so a bad or
// truncated record leaves the description as it was.
#include "Monogramming/MonogramData.h"

#include "CanFileManager/ShapeListLimits.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Qh4/Emb/EmbThreadChunk.h"
#include "Qh4/IO/Qh4Exception.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace QorSoftware {

void Write(CBaseArchiver& ar, const std::wstring& text, bool sixteenBit)
{
    // The count goes out ahead of the text and is in encoded bytes, not characters, so the whole
    // text is encoded first. A single "é" gives a count of 2.
    std::string bytes;
    if (sixteenBit) {
        for (wchar_t c : text)
            AppendUtf8(static_cast<uint32_t>(c) & 0xFFFF, bytes);
    } else {
        for (unsigned short unit : MakeUtf16(text))
            AppendUtf8(unit, bytes);
    }
    ar << uint32_t(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.size(), bytes.data());
}

bool Read(CBaseArchiver& ar, std::wstring& text, bool sixteenBit)
{
    // Checked beforehand because the count below is read without a check of its own.
    if (ar.BytesRemaining() < sizeof(uint32_t))
        return false;
    uint32_t count = 0;
    ar >> count;
    // Comes before the buffer is made, so a damaged count cannot ask for more memory than the data
    // has bytes.
    if (count > ar.BytesRemaining())
        return false;
    std::string bytes(count, '\0');
    if (count != 0 && ar.Read(count, bytes.data()) != count)
        return false;
    // Each unit was encoded by itself, surrogates included.
    std::basic_string<unsigned short> units;
    for (wchar_t c : ExpandUtf8KeepingSurrogates(bytes))
        units.push_back(static_cast<unsigned short>(static_cast<uint32_t>(c)));
    // Both branches end the text at the first zero unit. The first keeps each unit as a character
    // of its own, the second leaves the units to ExpandUtf16. The text is assigned only here,
    // after the last check that can fail.
    if (sixteenBit) {
        std::wstring out;
        for (unsigned short unit : units) {
            if (unit == 0)
                break;
            out.push_back(wchar_t(unit));
        }
        text = std::move(out);
    } else {
        text = ExpandUtf16<wchar_t>(units.c_str());
    }
    return true;
}

namespace Lettering::Monogramming {
namespace {

// Thrown from the field helpers to leave the nested Serialize calls at once; Data::Load catches it
// and answers RecordBad.
struct BadRecord {};

// True only when loading one of the two known versions. The parts test it before their first
// field, so an unknown version consumes no bytes.
bool Reads(const CBaseArchiver& ar, int version)
{
    return !ar.IsStoring() && (version == kRecordVersion || version == kRecordVersionOld);
}

// Stored fixes the width in the record whatever type the member has: the border type is 32 bits in
// memory but two bytes here, and a bool takes one byte.
template <class Stored, class Value>
void Field(CBaseArchiver& ar, Value& value)
{
    if (ar.IsStoring())
        ar.WriteViaTmp<Stored>(value);
    else
        ar.ReadViaTmp<Stored>(value, true);
}

void WideField(CBaseArchiver& ar, std::wstring& text)
{
    // The Serialize methods return 0 even on a bad record, so a failed read has to become an
    // exception.
    if (ar.IsStoring())
        Write(ar, text, false);
    else if (!Read(ar, text, false))
        throw BadRecord{};
}

// A narrow text with a u16 byte count.
void ShortTextField(CBaseArchiver& ar, std::string& text)
{
    if (ar.IsStoring()) {
        // The count has 16 bits, so at most 65535 bytes are written; a longer text is cut, and
        // count and bytes still agree.
        const size_t count = std::min<size_t>(text.size(), std::numeric_limits<uint16_t>::max());
        ar << uint16_t(count);
        if (count != 0)
            ar.Write(count, text.data());
        return;
    }
    uint16_t count = 0;
    ar.ReadT(count, true);
    if (count > ar.BytesRemaining())
        throw BadRecord{};
    std::string bytes(count, '\0');
    if (count != 0 && ar.Read(count, bytes.data()) != count)
        throw BadRecord{};
    text = std::move(bytes);
}

void WriteThread(CBaseArchiver& ar, const Qh4::CEmbThread& thread)
{
    // The chunk goes to the stream under the archiver, between fields written through the archiver
    // itself, so both have to work at the same position.
    Qh4::SerializeWriteAsChunk(thread, *ar.GetUnderlyingStream());
}

Qh4::CEmbThread ReadThread(CBaseArchiver& ar)
{
    Qh4::CEmbThread thread; // a chunk of another kind or a newer version leaves the default
    Qh4::SerializeReadAsChunk(thread, *ar.GetUnderlyingStream());
    return thread;
}

// Returns the size of the list when nothing matches, which is also the index the thread gets once
// the caller appends it.
size_t IndexOf(const std::vector<Qh4::CEmbThread>& threads, const Qh4::CEmbThread& thread)
{
    for (size_t i = 0; i < threads.size(); ++i)
        if (Qh4::Equal_Simple(threads[i], thread, true))
            return i;
    return threads.size();
}

} // namespace

// One method serves both directions, so the order of the calls is the record's format: moving,
// adding or dropping one makes existing records unreadable. The same holds for the other Serialize
// methods.
int Lettering::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    WideField(ar, m_letters);
    Field<uint32_t>(ar, m_layout);
    WideField(ar, m_envelopeCategory);
    WideField(ar, m_envelopeName);
    return 0;
}

int Font::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring()) {
        // Dropped before the version test, since MonogramData::Serialize counts on this even for a
        // version that is not read.
        m_database.reset();
        if (!Reads(ar, version))
            return 0;
    }
    ShortTextField(ar, m_fontId);
    Field<uint8_t>(ar, m_isUserFont);
    Field<int32_t>(ar, m_size);
    Field<int32_t>(ar, m_reserved);
    Field<int32_t>(ar, m_widthPercent);
    if (ar.IsStoring()) {
        // The count is that of the colour entries, not of the distinct threads; a thread used by
        // several entries is written once for each.
        ar << uint32_t(m_colourIndex.size());
        // The loop below checks an index against m_threads but also uses it on m_fontThreads, so
        // the two lists must be equally long. They differ after an old record with colours was
        // loaded, which fills only m_threads.
        if (version != kRecordVersionOld && m_fontThreads.size() != m_threads.size())
            m_fontThreads = m_threads;
        // An index outside the lists (only from direct field writes) still writes its
        // entry, as the default thread, so the count stays true.
        const Qh4::CEmbThread fallback = Qh4::MakeSoldierBlue();
        for (int32_t index : m_colourIndex) {
            const bool inside = index >= 0 && size_t(index) < m_threads.size();
            // An old record has a single thread per entry, the current one a pair with the font's
            // own thread first.
            if (version != kRecordVersionOld)
                WriteThread(ar, inside ? m_fontThreads[size_t(index)] : fallback);
            WriteThread(ar, inside ? m_threads[size_t(index)] : fallback);
        }
    } else {
        uint32_t count = 0;
        ar.ReadT(count, true);
        // Every chunk takes more than one byte: a count the data cannot hold is refused
        // before anything grows by it.
        if (count > ar.BytesRemaining())
            throw BadRecord{};
        // Both versions start from empty lists: an old record read over a description
        // with colours must not index into the colours it had.
        m_colourIndex.clear();
        m_fontThreads.clear();
        m_threads.clear();
        if (version == kRecordVersion) {
            // Both threads are read before the lookup so that the position stays right for the
            // next entry. Font threads red, blue, red give the list red, blue and the indices 0,
            // 1, 0. The thread chosen for the third entry is dropped: the one read with the first
            // red stands.
            for (uint32_t k = 0; k < count; ++k) {
                Qh4::CEmbThread fontThread = ReadThread(ar);
                Qh4::CEmbThread chosen = ReadThread(ar);
                size_t i = IndexOf(m_fontThreads, fontThread);
                if (i == m_fontThreads.size()) {
                    m_fontThreads.push_back(std::move(fontThread));
                    m_threads.push_back(std::move(chosen));
                }
                m_colourIndex.push_back(int32_t(i));
            }
        } else {
            // With no font thread in the record, the chosen threads themselves are reduced to
            // distinct ones, and m_fontThreads stays empty.
            for (uint32_t k = 0; k < count; ++k) {
                Qh4::CEmbThread thread = ReadThread(ar);
                size_t i = IndexOf(m_threads, thread);
                if (i == m_threads.size())
                    m_threads.push_back(std::move(thread));
                m_colourIndex.push_back(int32_t(i));
            }
        }
    }
    // The number of lists is fixed by the array and is not written, so changing the array's size
    // changes the format.
    for (auto& list : m_shapeLists) {
        if (ar.IsStoring()) {
            list.SerializeWriteV1(ar, ShapeListObjects::SchemaWriteVersion::Current);
        } else {
            // Load works on a copy of the current description, whose lists still hold its objects.
            list.clear();
            ShapeListObjects::SerializeReadV1Bounded(ar, list);
        }
    }
    return 0;
}

int Border::SatinBorder::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    Field<int32_t>(ar, m_density);
    Field<int32_t>(ar, m_width);
    Field<uint8_t>(ar, m_underlay);
    return 0;
}

int Border::RunningStitch::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    Field<int32_t>(ar, m_stitchLength);
    return 0;
}

int Border::TripleStitch::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    Field<int32_t>(ar, m_stitchLength);
    return 0;
}

int Border::Serialize(AppliqueSelection& selection, CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    // The picture kind is not kept by the current version: it stands as the default
    // plain colour there.
    const AppliqueSelection plain;
    // Matters only when storing: on loading, kindIndex still has its old value here and is tested
    // again after the fields are read.
    const bool asPlain = version == kRecordVersion && selection.kindIndex == 2;
    if (ar.IsStoring()) {
        // Only the kind, colour and texture are replaced by the defaults; the rotation here and
        // the fabric and factors below are written from the real selection.
        const AppliqueSelection& s = asPlain ? plain : selection;
        ar << uint8_t(s.kindIndex) << s.quickColour.red << s.quickColour.green << s.quickColour.blue
           << uint32_t(s.quickTexture) << uint32_t(selection.rotation);
    } else {
        Field<uint8_t>(ar, selection.kindIndex);
        ar.ReadT(selection.quickColour.red, true);
        ar.ReadT(selection.quickColour.green, true);
        ar.ReadT(selection.quickColour.blue, true);
        Field<uint32_t>(ar, selection.quickTexture);
        Field<uint32_t>(ar, selection.rotation);
    }
    ShortTextField(ar, selection.fabricId);
    if (ar.IsStoring()) {
        ar << selection.factors[0] << selection.factors[1];
    } else {
        ar.ReadT(selection.factors[0], true);
        ar.ReadT(selection.factors[1], true);
        // Done after the last field, so the record is consumed in full before the values are
        // replaced. An old record keeps kind 2 as read.
        if (version == kRecordVersion && selection.kindIndex == 2) {
            selection.kindIndex = plain.kindIndex;
            selection.quickColour = plain.quickColour;
            selection.quickTexture = plain.quickTexture;
        }
    }
    return 0;
}

int Border::Serialize(AppliqueOptions& options, CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    // m_matchPlacementLine has no field, so after a load it keeps the value the description had
    // before.
    Field<uint8_t>(ar, options.m_method);
    Field<int32_t>(ar, options.m_pieceMargin);
    Field<int32_t>(ar, options.m_runningStitchLength);
    Field<int32_t>(ar, options.m_doubleStitchLength);
    return 0;
}

int Border::Serialize(CBaseArchiver& ar, int version)
{
    if (!ar.IsStoring() && !Reads(ar, version))
        return 0;
    Field<uint16_t>(ar, m_type);
    Field<int32_t>(ar, m_margin);
    Field<uint8_t>(ar, m_rounded);
    Field<uint8_t>(ar, m_individual);
    // The settings of all the line kinds are stored whatever m_type says, so those of the kinds
    // not in use survive saving and loading.
    m_satin.Serialize(ar, version);
    m_running.Serialize(ar, version);
    m_triple.Serialize(ar, version);
    m_motif.Serialize(ar);
    if (ar.IsStoring())
        WriteThread(ar, m_thread);
    else
        m_thread = ReadThread(ar);
    Field<uint8_t>(ar, m_applique);
    Serialize(m_appliqueSelection, ar, version);
    Serialize(m_appliqueOptions, ar, version);
    return 0;
}

int MonogramData::Serialize(CBaseArchiver& ar, int version)
{
    // With an unknown version nothing is read; the fonts are still called for the side effect of
    // their Serialize.
    if (!ar.IsStoring() && !Reads(ar, version)) {
        m_largeFont.Serialize(ar, version); // releases the open fonts
        m_smallFont.Serialize(ar, version);
        return 0;
    }
    Field<uint8_t>(ar, m_separateSmallFont);
    Field<int32_t>(ar, m_spacing1);
    Field<int32_t>(ar, m_spacing2);
    m_largeFont.Serialize(ar, version);
    m_smallFont.Serialize(ar, version);
    Field<uint16_t>(ar, m_useBorder);
    m_border.Serialize(ar, version);
    return 0;
}

int Data::Serialize(CBaseArchiver& ar, int version)
{
    m_lettering.Serialize(ar, version);
    m_monogram.Serialize(ar, version);
    return 0;
}

int Data::Save(CBaseArchiver& ar)
{
    // The mark goes out without its terminating zero: six bytes, then two for the version, so the
    // lettering part starts at byte 8.
    ar.Write(kMarkLength, m_strMGAMark);
    ar << uint16_t(kRecordVersion);
    Serialize(ar, kRecordVersion);
    return RecordOk;
}

int Data::Load(CBaseArchiver& ar)
{
    char mark[kMarkLength] = {};
    // Input shorter than the mark, an empty file included, also counts as a wrong mark.
    if (ar.Read(kMarkLength, mark) != kMarkLength || std::memcmp(mark, m_strMGAMark, kMarkLength) != 0)
        return RecordWrongMark;
    if (ar.BytesRemaining() < sizeof(uint16_t))
        return RecordBad;
    uint16_t version = 0;
    ar >> version;
    // Versions 1 to 255 carry no parts this reader knows: answered with the description kept.
    if (version >= 1 && version < kRecordVersionOld)
        return RecordOk;
    // Refuses version 0 and anything above 257.
    if (version != kRecordVersion && version != kRecordVersionOld)
        return RecordBad;
    // A failure halfway leaves only this copy partly filled. Copying a font does not carry its
    // open database, so after a successful load the fonts have to be opened again.
    Data loaded(*this);
    // BadRecord has no base class, so the std::exception handler would not catch it. That last
    // handler takes the remaining standard exceptions, such as a failed allocation.
    try {
        loaded.Serialize(ar, version);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        return RecordBad;
    } catch (const BadRecord&) {
        return RecordBad;
    } catch (const libQh4::Qh4Exception&) {
        return RecordBad;
    } catch (const CBaseArchiver::BadSchema&) {
        return RecordBad;
    } catch (const std::exception&) {
        return RecordBad;
    }
    *this = loaded;
    return RecordOk;
}

int Data::Save(const std::wstring& path)
{
    // The record is built in memory first, so an exception while serialising comes before any file
    // is touched.
    MemoryWriteArchiverT<CBaseArchiver> ar;
    Save(ar);
    QorPlatform::Foundation::SaveTransaction save;
    if (!save.Stage(WidePathToUtf8(path), std::span<const uint8_t>(ar.GetBytes())) || !save.Commit())
        return RecordCannotWrite;
    return RecordOk;
}

int Data::Load(const std::wstring& path)
{
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return RecordCannotOpen;
    // Declared before the archiver that points to it, so it is destroyed after the archiver.
    Archivers::FileStreamRW stream(file, true);
    CBaseArchiver ar(&stream, false);
    return Load(ar);
}

} // namespace Lettering::Monogramming
} // namespace QorSoftware
