/*
 * Answers text lookups from a table keyed by identifier name, built once from the catalogue and
 * only read afterwards. Motif details come from a database object that is created at the first
 * question and kept for later ones.
 */
#include "ObjectSummary/SummaryTextBase.h"

#include "Fundamentals/TextConversions.h"
#include "MotifManager/MultiMotifCachedDb.h"

#include <array>
#include <unordered_map>

namespace QorSoftware::CanFileManager::SummaryText {

namespace {

// The names of the motif groups by their code (MotifRun::CMultiMotifCachedDb::GroupOfCategory).
const std::array<const wchar_t*, 4> kStringFromMotifGroups = {L"Brennmark Corvel", L"Molne", L"Zovudezar", L"My Motifs"};

const std::unordered_map<std::string, SummaryTextBase::EnglishText>& EnglishTable()
{
    static const auto table = [] {
        std::unordered_map<std::string, SummaryTextBase::EnglishText> t;
        for (const CatalogueEntry& e : SummaryStringCatalogue())
            t.emplace(e.accessor().key, SummaryTextBase::EnglishText{e.english, ExpandUtf8(e.english)});
        // Each text is stored in UTF-8 and already widened, so a lookup need not convert it again.
        return t;
    }();
    return table;
}

} // namespace

SummaryTextBase::SummaryTextBase() = default;
SummaryTextBase::~SummaryTextBase() = default;

const SummaryTextBase::EnglishText* SummaryTextBase::Catalogued(const std::string& key)
{
    const auto& table = EnglishTable();
    const auto it = table.find(key);
    // The pointer stays valid because the table is static and does not change after it is built.
    return it == table.end() ? nullptr : &it->second;
}

std::wstring SummaryTextBase::GetStringImpl(const StringId& id)
{
    if (const EnglishText* english = Catalogued(id.key))
        return english->wide;
    return ExpandUtf8(id.fallback);
}

std::wstring SummaryTextBase::StringFromMotifGroup(unsigned group)
{
    // Codes 0 to 3 select a name; 4 and above would read past the array.
    return group < kStringFromMotifGroups.size() ? kStringFromMotifGroups[group] : L"";
}

bool SummaryTextBase::GetMotifExtraInfo(unsigned motifId, std::wstring& group, std::wstring& category,
                                        unsigned& pattern)
{
    if (!m_motifs)
        m_motifs = std::make_shared<MotifRun::CMultiMotifCachedDb>();
    // Local variables take the answer, so the caller's three outputs stay untouched when the motif
    // is unknown.
    unsigned groupCode = 0;
    std::wstring categoryName;
    unsigned position = 0;
    if (!m_motifs->GetMotifExtraInfo(motifId, groupCode, categoryName, position))
        return false;
    group = StringFromMotifGroup(groupCode);
    category = categoryName;
    pattern = position;
    return true;
}

} // namespace QorSoftware::CanFileManager::SummaryText
