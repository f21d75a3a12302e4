#pragma once
// The base text source: the English texts of the summary identifiers, and motif groups,
// categories and numbers from the motif databases.
#include "ObjectSummary/ISummaryText.h"

#include <memory>
#include <string>

namespace MotifRun {
class CMultiMotifCachedDb;
}

namespace QorSoftware::CanFileManager::SummaryText {

class SummaryTextBase : public ISummaryText {
public:
    SummaryTextBase();
    ~SummaryTextBase() override;

    std::wstring GetString(const StringId& id) override { return GetStringImpl(id); }
    // False for a motif the databases do not know.
    bool GetMotifExtraInfo(unsigned motifId, std::wstring& group, std::wstring& category, unsigned& pattern) override;
    // The English text of a summary identifier, else the fallback widened from UTF-8.
    std::wstring GetStringImpl(const StringId& id) override;

    struct EnglishText {
        std::string utf8;
        std::wstring wide;
    };
    // The English text of a summary identifier's key; null for any other key.
    static const EnglishText* Catalogued(const std::string& key);
    // The name of a motif group code; empty for an unknown code.
    static std::wstring StringFromMotifGroup(unsigned group);

private:
    std::shared_ptr<MotifRun::CMultiMotifCachedDb> m_motifs; // made on first use
};

} // namespace QorSoftware::CanFileManager::SummaryText
