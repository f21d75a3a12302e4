#pragma once
// The settings a document shares with its design list, its groups, its elements and
// its views.
#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

struct CEmbroiderySettings {
    // 1 while the members of groups are edited one by one, 0 otherwise; -1 until the
    // document has chosen.
    int32_t individualEditMode = -1;
};

class CWithEmbroiderySettings {
public:
    virtual ~CWithEmbroiderySettings() = default;
    // A null pointer keeps the settings held before.
    void SetEmbroiderySettings(std::shared_ptr<CEmbroiderySettings> settings)
    {
        if (settings)
            m_settings = std::move(settings);
    }
    const std::shared_ptr<CEmbroiderySettings>& GetEmbroiderySettings() const { return m_settings; }
    bool IsIndividualEditMode() const { return m_settings && m_settings->individualEditMode == 1; }

    // Groups hand their pointer to a member directly, past the member's own setter.
    std::shared_ptr<CEmbroiderySettings> m_settings;
};

} // namespace QorSoftware::EmbroideryEditing
