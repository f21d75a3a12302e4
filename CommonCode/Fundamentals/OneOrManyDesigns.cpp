#include "Fundamentals/OneOrManyDesigns.h"

namespace QorSoftware::Qh4 {

COneOrManyDesigns::DesignList COneOrManyDesigns::AsMany() const
{
    if (one == nullptr)
        return many;
    // Callers take a list of mutable designs; the single one is not changed through it.
    return {std::shared_ptr<IEmbSubDesign>(const_cast<IEmbSubDesign*>(one), [](IEmbSubDesign*) {})};
}

} // namespace QorSoftware::Qh4
