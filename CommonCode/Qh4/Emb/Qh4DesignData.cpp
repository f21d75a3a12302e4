/*
 * Fills the info block of a design from its sub-designs and keeps the process-wide set of
 * flippable hoops. The bounds functions all end in SetBoundingBox, whether the rectangles are
 * measured here or handed in. The counting function sets the bounds first and then converts each
 * sub-design to a record to count from it.
 */
#include "Qh4/Emb/Qh4DesignData.h"

#include "Qh4/Emb/IOConversion.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Fundamentals/Synchronized.h"

#include <mutex>
#include <set>

namespace QorSoftware::Qh4 {

namespace {

Synchronized<std::set<std::string>>& FlippableHoops()
{
    static Synchronized<std::set<std::string>> set;
    static std::once_flag once;
    // The built-in hoop is inserted just once per process, so removing it later is not undone by
    // the next call.
    std::call_once(once, [] { set([](auto& s) { s.insert("BCMolne_240x150_Special_Techniques_Hoop"); }); });
    return set;
}

} // namespace

void Qh4DesignData::CalculateNotation()
{
    std::string texts[2];
    const EmbTextType types[2] = {EmbTextType::Notes, EmbTextType::Settings};
    for (const auto& d : subDesigns) {
        if (!d)
            continue;
        const auto present = d->EnumerateTextTypes();
        for (int i = 0; i < 2; ++i) {
            if (!present.count(types[i]))
                continue;
            // The text is fetched with U+2028, the Unicode line separator, as its second argument.
            const std::string text = d->GetDesignText(types[i], optional<std::wstring>(std::wstring(1, L'\u2028')));
            if (text.empty())
                continue;
            if (!texts[i].empty())
                texts[i] += "\n";
            texts[i] += text;
        }
    }
    // Both blocks are written even when their texts are empty, replacing whatever blocks were
    // there.
    info.notation.blocks = {{0, texts[0]}, {1, texts[1]}};
}

void Qh4DesignData::AddFlippableHoopID(const std::string& id)
{
    FlippableHoops()([&id](auto& s) { s.insert(id); });
}

void Qh4DesignData::RemoveFlippableHoopID(const std::string& id)
{
    FlippableHoops()([&id](auto& s) { s.erase(id); });
}

bool Qh4DesignData::IsFlippableHoopID(const std::string& id)
{
    return FlippableHoops()([&id](const auto& s) { return s.count(id) != 0; });
}

namespace {

void SetBoundingBox(const CommonTypes::RectI& r, libQh4::Info& info)
{
    // Going through unsigned types keeps the low 16 bits: 40000 is stored as -25536.
    info.BoundingBox = {int16_t(uint16_t(uint32_t(r.left))), int16_t(uint16_t(uint32_t(r.top))),
                        int16_t(uint16_t(uint32_t(r.right))), int16_t(uint16_t(uint32_t(r.bottom)))};
}

} // namespace

void SetupQh4DesignDataInfoBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns, libQh4::Info& info)
{
    SetBoundingBox(GetBounds(subDesigns, EGetBounds::Stitches), info);
}

void SetQh4DesignDataInfoBounds(bool designs, const std::vector<CommonTypes::RectI>& bounds, libQh4::Info& info)
{
    SetBoundingBox(UniteBounds(designs, bounds), info);
}

void SetupQh4DesignDataInfoCountsAndBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns,
                                           libQh4::Info& info)
{
    SetupQh4DesignDataInfoBounds(subDesigns, info);
    // The loop below adds to these fields, so values from an earlier call must be cleared first.
    info.StitchCount = 0;
    info.ColourCount = 0;
    info.SubDesignCount = 0;
    for (const auto& d : subDesigns) {
        if (!d)
            continue;
        // The record is scratch, needed only for its number of colour blocks, and is dropped after
        // each sub-design.
        libQh4::SubDesign record;
        const auto counts = IOConversion::ConvertSubDesign(d, record, false);
        info.StitchCount += counts.first;
        info.ColourCount += uint32_t(record.colourBlocks.size());
        ++info.SubDesignCount;
    }
}

} // namespace QorSoftware::Qh4
