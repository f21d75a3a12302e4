/*
 * Makes bartack and darning patterns, which share one class and differ here only in the type
 * constant passed in. A density step changes the repetition counts of the free parts, so the
 * pattern stays near its stored length while the stitches move closer or further apart.
 * updateProperties() extends the base pass: it derives a density from the measured feed where none
 * is stored, then runs the base pass again with it.
 */
#include "Seamio/PatternModel/SDS_PartPatternGen.h"

#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDBartackPatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDDarningPatternFactory)

namespace {
ifcSDPartPatternCreate* makeGenerated(unsigned short sdType)
{
    return SDS_WithMachineBrand<ifcSDPartPatternCreate>(new SDS_PartPatternGen(sdType));
}

// An index past the end of the table is read as the last step.
int densityStep(unsigned char density) { return SDS_DENSITY_INFO_TABLE[std::min<int>(density, SDS_DENSITY_STEPS - 1)]; }
} // namespace

ifcSDPartPatternCreate* SDS_BartackPatternFactory::Create() { return makeGenerated(SD_TYPE_BARTACK); }

ifcSDPartPatternCreate* SDS_DarningPatternFactory::Create() { return makeGenerated(SD_TYPE_DARNING); }

SDS_PartPatternGen::SDS_PartPatternGen(unsigned short sdType) : SDS_PartPatternKind(sdType) {}

ifcSDPattern* SDS_PartPatternGen::Clone() { return static_cast<ifcSDPartPatternCreate*>(new SDS_PartPatternGen(this)); }

unsigned int SDS_PartPatternGen::GetControllableProperties() const
{
    // The refresh may fill in a missing density, and the density bit below depends on it.
    ensureProperties();
    unsigned int mask = SDS_STATUS_GENERATED_CONTROLLABLE;
    if (GetUserSettings().density != SD_DENSITY_NOT_SET) mask |= SDS_STATUS_DENSITY;
    return balanceControls(mask);
}

int SDS_PartPatternGen::DensityInc()
{
    // The operation must come first, because densityChange() works from the density then stored.
    if (!densityOperation(SDS_PATTERN_OPERATION_INC)) return 0;
    densityChange();
    return 1;
}

int SDS_PartPatternGen::DensityDec()
{
    if (!densityOperation(SDS_PATTERN_OPERATION_DEC)) return 0;
    densityChange();
    return 1;
}

void SDS_PartPatternGen::DensityLimit(int& low, int& high) const
{
    ensureProperties();
    SDS_PartPattern::DensityLimit(low, high);
}

// Refits the repetition counts to the stored density. For a single free part with feed 10,
// reference 5 and step 8, one repetition advances 8 * 10 / 5 = 16. At scale 1.6, ten repetitions
// measure 160; with a stored length of 192 the excess is -32, so the count becomes 192 / 16 = 12.
void SDS_PartPatternGen::densityChange()
{
    SD_GEOMETRIC_PROPERTIES G = GetGeometricProperties();
    SD_SETTING U = getItsCurrentWorkSet()->GetUserSettings();
    int excess = SeamioDetail::sub32(SeamioDetail::sub32(G.maxY, G.minY), static_cast<int>(U.length));
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    SDS_PartDataList* list = w ? w->GetPartDataForChange() : nullptr;
    const SDS_StitchDataList& data = stitchData();
    if (list) {
        for (SD_PART_DATA* part : *list) {
            if (!freeRepeatable(*part)) continue;
            RCPtr<SDC_StitchDataContainer> container;
            if (!itsSDS_PartPatternHelper->GetStitchData(data, part->stitchDataNumber, container)) continue;
            // Without a reference advance there is nothing to divide by: the part keeps its count.
            if (m_densityReferenceLength == 0) continue;
            int endY = container->GetGeometricProperties().endY;
            long long feed = endY < 0 ? -static_cast<long long>(endY) : endY;
            long long repetitionFeed = static_cast<long long>(densityStep(U.density)) * feed / m_densityReferenceLength;
            // A feed of 0 or a result rounded down to 0 would otherwise be the divisor below.
            if (repetitionFeed < 1) repetitionFeed = 1;
            float length = m_lengthScale.GetFloat() * static_cast<float>(part->numberOfRepetitions);
            float count = (length * static_cast<float>(feed) - static_cast<float>(excess)) / static_cast<float>(repetitionFeed);
            int repetitions = FloatingPointUtility::ToInt32(count);
            part->numberOfRepetitions = repetitions < 1 ? 1u : static_cast<unsigned int>(repetitions);
        }
    }
    // Set before the notification, so a getter called in response measures the new counts.
    markOutdated();
    notifyPropertyStatusChanged(SDS_STATUS_DENSITY_CHANGE);
}

void SDS_PartPatternGen::updateProperties()
{
    // Remembered now because the base pass clears the flag.
    bool rawWasOutdated = m_rawPropertiesOutdated != 0;
    SDS_PartPattern::updateProperties();
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    if (!ws) return;
    SD_SETTING S = ws->GetSettings();
    SD_SETTING U = ws->GetUserSettings();
    if (S.density == SD_DENSITY_NOT_SET || U.density == SD_DENSITY_NOT_SET) {
        if (U.density == SD_DENSITY_NOT_SET) {
            const SDS_StitchDataList& data = stitchData();
            for (const SD_PART_DATA* part : parts()) {
                if (part->scaleYDisabled || part->notRepeatable) continue;
                RCPtr<SDC_StitchDataContainer> container;
                if (!itsSDS_PartPatternHelper->GetStitchData(data, part->stitchDataNumber, container)) continue;
                // Needs the length scale from the first pass. Each qualifying part overwrites the
                // value, so the last one decides; if none qualifies, the density stays unset.
                U.density = static_cast<unsigned char>(
                    findDensityIndex(m_lengthScale * container->GetGeometricProperties().endY));
            }
            // Clearing the length makes the second pass store the one that results from the chosen
            // density step.
            U.length = SD_SIZE_NOT_SET;
        }
        if (S.density == SD_DENSITY_NOT_SET) {
            S.density = U.density;
            ws->SetSettings(S, 1);
        }
        ws->SetUserSettings(U, 1);
        SDS_PartPattern::updateProperties();
    }
    // Runs last, when the base pass has cleared the outdated flag, so ensureProperties() does not
    // start another pass from within this one.
    if (rawWasOutdated && GetMachineSettingsAwareness()) {
        SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
        int distance = machine ? machine->GetSDTwinNeedleDistance() : 0;
        if (distance > 0) NotifyTwinNeedleChanged(distance);
    }
}
