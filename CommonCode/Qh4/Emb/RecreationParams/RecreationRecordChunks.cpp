/*
 * Registers nine recreation record classes through one call, each by its own static Register, so
 * callers need not know the single classes.
 */
#include "Qh4/Emb/RecreationParams/RecreationRecordChunks.h"

#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

namespace QorSoftware::Qh4::RecreationParams {

void RegisterRecreationRecordChunks()
{
    // The sequence of these calls is the registry order that the header states, so moving a line
    // changes that order; a new record class needs its own line here.
    CEmbTransformationParam::Register();
    CEmbLetteringParam::Register();
    CEmbBeadParam::Register();
    CEmbRibbonParam::Register();
    CEmbSuperDesignParam::Register();
    CEmbMonogramParam::Register();
    CEmbVodSubDesignParam::Register();
    CEmbYarnParam::Register();
    CEmbPearlParam::Register();
}

} // namespace QorSoftware::Qh4::RecreationParams
