/*
 * Lets a caller read and set a button pattern's repetitions without naming a part. Both calls look
 * the part up afresh through programmablePart and pass its number to SDS_PartPattern. When no part
 * qualifies they log an error; the getter then returns 0 and the setter changes nothing.
 */
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"

#include "Seamio/Framework/LogError.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDSewButtonPatternFactory)

ifcSDPattern* SDS_SewButtonPattern::Clone()
{
    return static_cast<ifcSDPartPatternCreate*>(new SDS_SewButtonPattern(this));
}

unsigned int SDS_SewButtonPattern::programmablePart() const
{
    unsigned int number = 1;
    for (const SD_PART_DATA* part : parts()) {
        // If part 1 is not repeatable and part 2 is associated with another, a free part 3 gives
        // 3.
        if (part->notRepeatable == 0 && part->associatedPart == -1) return number;
        ++number;
    }
    return 0;
}

unsigned int SDS_SewButtonPattern::GetNumberOfRepetitions()
{
    unsigned int part = programmablePart();
    if (!part) {
        LogError("SDS_SewButtonPattern", 76, "Non existing programmable part");
        return 0;
    }
    return SDS_PartPattern::GetNumberOfRepetitions(part);
}

void SDS_SewButtonPattern::SetNumberOfRepetitions(unsigned int count)
{
    unsigned int part = programmablePart();
    if (!part) {
        LogError("SDS_SewButtonPattern", 105, "Non existing programmable part");
        return;
    }
    SDS_PartPattern::SetNumberOfRepetitions(part, count);
}

ifcSDPartPatternCreate* SDS_SewButtonPatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDPartPatternCreate>(new SDS_SewButtonPattern(SD_TYPE_SEWBUTTON));
}
