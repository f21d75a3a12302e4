#pragma once
// A pattern's data for one fabric (or the pattern's own under key 0): five groups
// of records and a thread, each held here or read and written through the linked
// base work set. Storing at level 0 takes a group over; any other level changes
// the nearest work set that holds it.
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

class SDS_PatternWorkSet {
public:
    // A stored thread portion above this becomes kDefaultThreadPortion.
    static constexpr int kMaxThreadPortion = 128;
    static constexpr int kDefaultThreadPortion = 78;

    // A root (null parent) holds every group with the defaults; any other holds none.
    SDS_PatternWorkSet(unsigned int key, SDS_PatternWorkSet const* parent);
    // The copy Clone makes: the groups the source held, linked to the new parent.
    SDS_PatternWorkSet(SDS_PatternWorkSet const* source, SDS_PatternWorkSet const* parent);
    SDS_PatternWorkSet(const SDS_PatternWorkSet&) = delete;
    SDS_PatternWorkSet& operator=(const SDS_PatternWorkSet&) = delete;
    virtual ~SDS_PatternWorkSet();
    virtual SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) = 0;

    // Each from the nearest holder on the chain, whose key goes to holder when given.
    SD_SEW_RECOMMENDATIONS GetRecommendations(unsigned int* holder = nullptr) const;
    SD_SCALE_SETTINGS GetScaleSettings(unsigned int* holder = nullptr) const;
    SD_SETTING GetSettings(unsigned int* holder = nullptr) const;
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters(unsigned int* holder = nullptr) const;
    SD_SETTING GetUserSettings(unsigned int* holder = nullptr) const;
    SDC_Thread* GetThread(unsigned int* holder = nullptr) const;

    void SetRecommendations(SD_SEW_RECOMMENDATIONS value, int level);
    void SetScaleSettings(SD_SCALE_SETTINGS value, int level);
    void SetSettings(SD_SETTING value, int level);
    void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS value, int level);
    void SetUserSettings(SD_SETTING value, int level);
    void CreateThread();
    // Relative scale settings and user sizes to micrometres by the stitch extents, the
    // default sizes to the scale's defaults and, when asked (always for relative ones),
    // user sizes outside the scale to its defaults; the user settings as they now read.
    SD_SETTING SettleSizes(int lengthExtent, int widthExtent, bool keepUserInScale);
    // True when a portion above the limit was replaced.
    static bool ValidatePortionValue(int& portion);

    unsigned int GetId() const { return m_id; }
    SDC_Thread* getItsSDC_Thread() const { return itsSDC_Thread; }
    void setItsSDC_Thread(SDC_Thread* thread) { itsSDC_Thread = thread; }
    SDS_PatternWorkSet* getItsSDS_PatternWorkSet() const { return itsSDS_PatternWorkSet; }
    void setItsSDS_PatternWorkSet(SDS_PatternWorkSet* parent) { itsSDS_PatternWorkSet = parent; }
    bool holdsRecommendations() const { return m_hasRecommendations; }
    bool holdsScaleSettings() const { return m_hasScaleSettings; }
    bool holdsSettings() const { return m_hasSettings; }
    bool holdsStaticParameters() const { return m_hasStaticParameters; }
    bool holdsUserSettings() const { return m_hasUserSettings; }

protected:
    void cleanUpRelations()
    {
        itsSDC_Thread = nullptr;
        itsSDS_PatternWorkSet = nullptr;
    }

private:
    template <class T>
    struct Group {
        T SDS_PatternWorkSet::*value;
        bool SDS_PatternWorkSet::*held;
    };
    template <class T>
    T read(Group<T> group, unsigned int* holder) const;
    template <class T>
    void store(Group<T> group, T const& value, int level);

    SD_SEW_RECOMMENDATIONS m_recommendations;
    bool m_hasRecommendations = false;
    SD_SCALE_SETTINGS m_scaleSettings;
    bool m_hasScaleSettings = false;
    SD_SETTING m_settings;
    bool m_hasSettings = false;
    SD_PATTERN_STATIC_PARAMETERS m_staticParameters;
    bool m_hasStaticParameters = false;
    SD_SETTING m_userSettings;
    bool m_hasUserSettings = false;
    unsigned int m_id = 0;
    SDC_Thread* itsSDC_Thread = nullptr;
    SDS_PatternWorkSet* itsSDS_PatternWorkSet = nullptr;
};
