/*
 * Turns the bytes of one stitch file into sub-designs and answers questions of size and notes
 * about them. Both constructors hand their bytes to Load, which identifies the format, runs the
 * loader, refuses a design that sews nothing and only then fills the fields and hides long
 * stitches. m_valid is set last, so an early return leaves the object invalid with the reason in
 * m_error. The later edits and measurements work on m_designs, whose sub-designs are shared with
 * whoever called innerDesigns().
 */
#include "SharedCode/DesignFile.h"

#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Platform/Foundation/RegularFile.h"
#include "SharedCode/FileTypes.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::Services {

// Codes without a text of their own, such as 2 and 6, come out as a number. Load passes -1 when
// the loader failed without a code, which reads "error -1".
std::string LoadErrorText(int code)
{
    switch (code) {
    case 0: return "not enough memory";
    case 1: return "bad file version";
    case 3: return "unsupported format";
    case 4: return "file corrupt";
    case 5: return "bad XY coordinates";
    case 7: return "no embroidery data";
    case 8: return "VP3 file corrupt";
    case 9: return "not a recognised file type";
    default: return "error " + std::to_string(code);
    }
}

std::string UnreadableDesignText(const std::string& reason)
{
    return reason.empty() ? std::string("cannot read the design") : "cannot read the design: " + reason;
}

// Only the extents count, not where the bounds lie: left -850 and right 850 give 1700, which just
// fits a width of 1700. The subtraction is done in 64 bits because two int coordinates far apart
// could overflow.
bool FitsHoop(const CommonTypes::RectI& b, CommonTypes::SizeI size)
{
    return std::int64_t(b.right) - b.left <= size.width && std::int64_t(b.bottom) - b.top <= size.height;
}

QORDesignFile::QORDesignFile(const std::string& path, std::uint64_t maxBytes) : m_path(path)
{
    const QorPlatform::Foundation::FileReadResult read = QorPlatform::Foundation::ReadRegularFile(path, maxBytes);
    if (!read.Succeeded()) {
        m_error = QorPlatform::Foundation::FileReadStatusText(read.status);
        return;
    }
    Load(read.bytes, path);
}

QORDesignFile::QORDesignFile(const std::vector<std::uint8_t>& bytes, const std::string& name) : m_path(name)
{
    Load(bytes, name);
}

void QORDesignFile::Load(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    const std::optional<StitchFormats::Format> format = StitchFormats::Identify(bytes, name);
    if (!format) {
        const FileKind* kind = FileKindForName(name);
        m_error = kind == nullptr ? "unknown kind of file" : "not a design file this program reads";
        return;
    }
    Qh4::Qh4DesignData data;
    std::wstring storedName;
    try {
        // The loader is told to skip its long-stitch pass, since the loop at the end of Load runs
        // it together with this program's own.
        const StitchFormats::LoadReturn r =
            StitchFormats::Load(bytes, *format, data, 0, false, &storedName, Qh4::LongStitchPass::Skip);
        if (!r.Succeeded()) {
            m_error = LoadErrorText(r.error.has_value() ? *r.error : -1);
            return;
        }
        if (r.endsEarly.has_value())
            m_warning = StitchFormats::EndsEarlyText(*r.endsEarly);
    } catch (const std::exception& e) {
        m_error = std::string("cannot read: ") + e.what();
        return;
    }
    // One sewn stitch anywhere is enough: the visitor stops at the first, and the remaining
    // sub-designs are then not visited.
    bool sews = false;
    for (const auto& d : data.subDesigns)
        if (d && !sews)
            d->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
                sews = s.stitchType == Qh4::EmbStitchType::Stitch;
                return sews ? Qh4::IEmbSubDesign::VisitContinuation::Stop : Qh4::IEmbSubDesign::VisitContinuation::Continue;
            });
    // Readers take empty and cut-short files as a lone colour change; there is nothing
    // to convert, draw or describe in them.
    if (!sews) {
        m_error = LoadErrorText(7);
        return;
    }
    if (data.hoop)
        m_hoop = *data.hoop;
    m_designName = Utf16ToUtf8(storedName);
    m_notation = data.info.notation.blocks;
    // Null sub-designs are left out here, so the other methods can dereference each entry
    // unchecked.
    m_designs.clear();
    for (const auto& d : data.subDesigns)
        if (d)
            m_designs.push_back(d);
    // The loader's pass and this one in one go, with the same flags: the decision is
    // made once and the hidden runs are drawn again twice.
    constexpr int kLongStitchPasses = 2;
    for (const auto& d : m_designs)
        StitchAlgorithms::HideIrrelevantLongStitches(*d, kLongStitchPasses);
    m_valid = true;
}

// The new note goes in front: "A" added to an old "B" gives "A; B".
void QORDesignFile::addExtraNote(const std::string& note)
{
    if (note.empty() || m_designs.empty())
        return;
    Qh4::IEmbSubDesign& first = *m_designs.front();
    std::string current;
    if (first.HasTextType(Qh4::EmbTextType::Notes))
        current = first.GetDesignText(Qh4::EmbTextType::Notes, std::wstring(L"\u2028"));
    first.SetDesignText(Qh4::EmbTextType::Notes, current.empty() ? note : note + "; " + current);
}

// Only a size with both sides zero lifts the restriction, and it does so even for an empty design;
// one zero side is compared like any other.
bool QORDesignFile::isFitIntoHoopSize(CommonTypes::SizeI size) const
{
    if (size.width == 0 && size.height == 0)
        return true;
    if (m_designs.empty())
        return false;
    return FitsHoop(Qh4::GetBounds(m_designs, Qh4::EGetBounds::Stitches), size);
}

CommonTypes::SizeI QORDesignFile::designSize() const
{
    if (m_designs.empty())
        return {0, 0};
    const CommonTypes::RectI b = Qh4::GetBounds(m_designs, Qh4::EGetBounds::Stitches);
    return {b.right - b.left, b.bottom - b.top};
}

} // namespace QorSoftware::Services
