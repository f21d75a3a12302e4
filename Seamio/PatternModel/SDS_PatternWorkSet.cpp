/*
 * Keeps a pattern's records in a chain of work sets, so that a set needs to hold only the groups
 * in which it differs from its base. A read climbs the parent links to the first set whose held
 * flag for that group is true. A write uses the same flags to choose its target, so a change made
 * through a child can land in the base and show in other sets that read through it. The thread is
 * looked up along the same chain, with its pointer serving as the flag. SettleSizes works on top
 * of these getters and setters to bring sizes to micrometres.
 */
#include "Seamio/PatternModel/SDS_PatternWorkSet.h"

#include "Seamio/Framework/LogError.h"

namespace {
// The six length limits fence five ranges and the seven width limits fence six, one step to a
// range, so arrays, counts and loop bounds must change together. The default length of 15000 falls
// between 10000 and 30000, where the step is 2000.
SD_SCALE_SETTINGS rootScaleSettings()
{
    SD_SCALE_SETTINGS s;
    s.scaleKind = SD_SCALE_KIND_MICROMETRES;
    s.lengthStepCount = 5;
    const unsigned int lengthLimits[] = {0, 4000, 10000, 30000, 45000, 10000000};
    const unsigned int lengthSteps[] = {500, 1000, 2000, 3000, 5000};
    for (int i = 0; i < 6; ++i) s.lengthRangeLimits[i] = lengthLimits[i];
    for (int i = 0; i < 5; ++i) s.lengthSteps[i] = lengthSteps[i];
    s.lengthMin = 750;
    s.lengthDefault = 15000;
    s.lengthMax = 35000;
    s.widthStepCount = 6;
    const unsigned int widthLimits[] = {0, 3000, 6000, 10000, 30000, 45000, 10000000};
    const unsigned int widthSteps[] = {250, 500, 1000, 2000, 3000, 5000};
    for (int i = 0; i < 7; ++i) s.widthRangeLimits[i] = widthLimits[i];
    for (int i = 0; i < 6; ++i) s.widthSteps[i] = widthSteps[i];
    s.widthMin = 0;
    s.widthDefault = 7500;
    s.widthMax = 9000;
    return s;
}

// Fields not set here, such as the thread portion and the sizes, keep the record's own defaults.
SD_SETTING rootSettings()
{
    SD_SETTING s;
    s.presserFootPressure = 60;
    s.threadTension = 46;
    return s;
}

SD_PATTERN_STATIC_PARAMETERS rootStaticParameters()
{
    SD_PATTERN_STATIC_PARAMETERS p;
    p.needlePositioningAllowed = 1;
    p.lockMode = 4;
    p.densityMax = 19;
    return p;
}
} // namespace

// The parent is linked but not owned, so it must outlive this set. The const is cast away because
// a store at a nonzero level may write into the parent.
SDS_PatternWorkSet::SDS_PatternWorkSet(unsigned int key, SDS_PatternWorkSet const* parent)
    : m_id(key), itsSDS_PatternWorkSet(const_cast<SDS_PatternWorkSet*>(parent))
{
    if (parent) return;
    m_recommendations.needleType = 1;
    m_scaleSettings = rootScaleSettings();
    m_settings = rootSettings();
    m_staticParameters = rootStaticParameters();
    // The user settings start out equal to the settings but are a group of their own, so a later
    // change to one does not reach the other.
    m_userSettings = m_settings;
    m_hasRecommendations = m_hasScaleSettings = m_hasSettings = m_hasStaticParameters = m_hasUserSettings = true;
}

// Without a source even the parent link is skipped: the set keeps key 0 and holds no group.
SDS_PatternWorkSet::SDS_PatternWorkSet(SDS_PatternWorkSet const* source, SDS_PatternWorkSet const* parent)
{
    if (!source) {
        LogError("SDS_PatternWorkSet", 127, "src == NULL");
        return;
    }
    itsSDS_PatternWorkSet = const_cast<SDS_PatternWorkSet*>(parent);
    // The thread is copied rather than shared because each set deletes its own on destruction.
    if (source->itsSDC_Thread) itsSDC_Thread = new SDC_Thread(source->itsSDC_Thread);
    // Each condition assigns the flag and tests it. A group that the source merely inherited stays
    // unheld here and is read through the new parent.
    if ((m_hasRecommendations = source->m_hasRecommendations)) m_recommendations = source->m_recommendations;
    if ((m_hasScaleSettings = source->m_hasScaleSettings)) m_scaleSettings = source->m_scaleSettings;
    if ((m_hasSettings = source->m_hasSettings)) m_settings = source->m_settings;
    if ((m_hasStaticParameters = source->m_hasStaticParameters)) m_staticParameters = source->m_staticParameters;
    if ((m_hasUserSettings = source->m_hasUserSettings)) m_userSettings = source->m_userSettings;
    m_id = source->m_id;
}

SDS_PatternWorkSet::~SDS_PatternWorkSet()
{
    delete itsSDC_Thread;
    cleanUpRelations();
}

template <class T>
T SDS_PatternWorkSet::read(Group<T> group, unsigned int* holder) const
{
    // When no set on the chain holds the group, holder is left untouched.
    const SDS_PatternWorkSet* w = this;
    while (w && !(w->*group.held)) w = w->itsSDS_PatternWorkSet;
    // A work set left empty by a copy from nothing answers the record's defaults.
    if (!w) return T();
    if (holder) *holder = w->m_id;
    return w->*group.value;
}

template <class T>
void SDS_PatternWorkSet::store(Group<T> group, T const& value, int level)
{
    SDS_PatternWorkSet* w = this;
    // The climb ends at the last set of the chain even if that does not hold the group, so there
    // is always a target. If only the base holds it, level 1 on a child changes the base, while
    // level 0 writes to the child and hides the base's value from it.
    if (level != 0) {
        while (!(w->*group.held) && w->itsSDS_PatternWorkSet) w = w->itsSDS_PatternWorkSet;
    }
    w->*group.held = true;
    w->*group.value = value;
}

SD_SEW_RECOMMENDATIONS SDS_PatternWorkSet::GetRecommendations(unsigned int* holder) const
{
    return read(Group<SD_SEW_RECOMMENDATIONS> {&SDS_PatternWorkSet::m_recommendations,
                    &SDS_PatternWorkSet::m_hasRecommendations},
        holder);
}

SD_SCALE_SETTINGS SDS_PatternWorkSet::GetScaleSettings(unsigned int* holder) const
{
    return read(Group<SD_SCALE_SETTINGS> {&SDS_PatternWorkSet::m_scaleSettings, &SDS_PatternWorkSet::m_hasScaleSettings},
        holder);
}

SD_SETTING SDS_PatternWorkSet::GetSettings(unsigned int* holder) const
{
    return read(Group<SD_SETTING> {&SDS_PatternWorkSet::m_settings, &SDS_PatternWorkSet::m_hasSettings}, holder);
}

SD_PATTERN_STATIC_PARAMETERS SDS_PatternWorkSet::GetStaticParameters(unsigned int* holder) const
{
    return read(Group<SD_PATTERN_STATIC_PARAMETERS> {&SDS_PatternWorkSet::m_staticParameters,
                    &SDS_PatternWorkSet::m_hasStaticParameters},
        holder);
}

SD_SETTING SDS_PatternWorkSet::GetUserSettings(unsigned int* holder) const
{
    return read(Group<SD_SETTING> {&SDS_PatternWorkSet::m_userSettings, &SDS_PatternWorkSet::m_hasUserSettings},
        holder);
}

SDC_Thread* SDS_PatternWorkSet::GetThread(unsigned int* holder) const
{
    // Unlike read, this stops on the last set when there is no thread at all; holder then gets
    // that set's key and the result is null.
    const SDS_PatternWorkSet* w = this;
    while (!w->itsSDC_Thread && w->itsSDS_PatternWorkSet) w = w->itsSDS_PatternWorkSet;
    if (holder) *holder = w->m_id;
    return w->itsSDC_Thread;
}

void SDS_PatternWorkSet::SetRecommendations(SD_SEW_RECOMMENDATIONS value, int level)
{
    store(Group<SD_SEW_RECOMMENDATIONS> {&SDS_PatternWorkSet::m_recommendations,
              &SDS_PatternWorkSet::m_hasRecommendations},
        value, level);
}

void SDS_PatternWorkSet::SetScaleSettings(SD_SCALE_SETTINGS value, int level)
{
    store(Group<SD_SCALE_SETTINGS> {&SDS_PatternWorkSet::m_scaleSettings, &SDS_PatternWorkSet::m_hasScaleSettings},
        value, level);
}

void SDS_PatternWorkSet::SetSettings(SD_SETTING value, int level)
{
    // The value is this method's own copy, so a correction reaches the stored record but not the
    // caller's.
    ValidatePortionValue(value.threadPortion);
    store(Group<SD_SETTING> {&SDS_PatternWorkSet::m_settings, &SDS_PatternWorkSet::m_hasSettings}, value, level);
}

void SDS_PatternWorkSet::SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS value, int level)
{
    store(Group<SD_PATTERN_STATIC_PARAMETERS> {&SDS_PatternWorkSet::m_staticParameters,
              &SDS_PatternWorkSet::m_hasStaticParameters},
        value, level);
}

void SDS_PatternWorkSet::SetUserSettings(SD_SETTING value, int level)
{
    ValidatePortionValue(value.threadPortion);
    store(Group<SD_SETTING> {&SDS_PatternWorkSet::m_userSettings, &SDS_PatternWorkSet::m_hasUserSettings}, value,
        level);
}

void SDS_PatternWorkSet::CreateThread()
{
    // Looks at this set alone, not at the chain: afterwards GetThread returns this set's own
    // thread even if the base has one.
    if (!itsSDC_Thread) itsSDC_Thread = new SDC_Thread();
}

bool SDS_PatternWorkSet::ValidatePortionValue(int& portion)
{
    // The limit itself is accepted: 128 stays, 129 becomes 78.
    if (portion <= kMaxThreadPortion) return false;
    portion = kDefaultThreadPortion;
    return true;
}

SD_SETTING SDS_PatternWorkSet::SettleSizes(int lengthExtent, int widthExtent, bool keepUserInScale)
{
    SD_SETTING U = GetUserSettings();
    SD_SCALE_SETTINGS C = GetScaleSettings();
    if (C.scaleKind == SD_SCALE_KIND_RELATIVE) {
        SDConvertRelativeScale(C, lengthExtent, widthExtent);
        // Level 1 puts the converted scale back in the set it was read from, so other sets that
        // read through that holder see it too.
        SetScaleSettings(C, 1);
    }
    SD_SETTING base = GetSettings();
    base.scaleKind = SD_SCALE_KIND_MICROMETRES;
    base.length = C.lengthDefault;
    base.width = C.widthDefault;
    SetSettings(base, 1);
    // Remembered before the kind is overwritten, because the range check below depends on it as
    // well.
    bool relative = U.scaleKind == SD_SCALE_KIND_RELATIVE;
    if (relative) {
        U.scaleKind = SD_SCALE_KIND_MICROMETRES;
        U.length = SDRelativeToMicrometres(U.length, lengthExtent);
        U.width = SDRelativeToMicrometres(U.width, widthExtent);
    }
    // Sizes already in micrometres are neither checked nor stored unless keepUserInScale is set.
    // With the root's scale, a length of 40000 exceeds 35000 and becomes 15000, while a width of
    // 8000 lies within 0 to 9000 and stays.
    if (relative || keepUserInScale) {
        if (U.length < C.lengthMin || U.length > C.lengthMax) U.length = C.lengthDefault;
        if (U.width < C.widthMin || U.width > C.widthMax) U.width = C.widthDefault;
        SetUserSettings(U, 1);
    }
    return U;
}
