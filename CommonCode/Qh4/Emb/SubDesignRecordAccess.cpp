#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

namespace QorSoftware::Qh4 {

bool CEmbSubDesign::IsBeadParams() const
{
    return dynamic_cast<const RecreationParams::CEmbBeadParam*>(recreationParams.get()) != nullptr;
}

bool CEmbSubDesign::IsRibbonParams() const { return GetRibbonParams() != nullptr; }
bool CEmbSubDesign::IsYarnParams() const { return GetYarnParams() != nullptr; }
bool CEmbSubDesign::IsPearlParams() const { return GetPearlParams() != nullptr; }

std::shared_ptr<const RecreationParams::CEmbRibbonParam> CEmbSubDesign::GetRibbonParams() const
{
    return std::dynamic_pointer_cast<const RecreationParams::CEmbRibbonParam>(recreationParams);
}

std::shared_ptr<const RecreationParams::CEmbYarnParam> CEmbSubDesign::GetYarnParams() const
{
    return std::dynamic_pointer_cast<const RecreationParams::CEmbYarnParam>(recreationParams);
}

std::shared_ptr<const RecreationParams::CEmbPearlParam> CEmbSubDesign::GetPearlParams() const
{
    return std::dynamic_pointer_cast<const RecreationParams::CEmbPearlParam>(recreationParams);
}

} // namespace QorSoftware::Qh4
