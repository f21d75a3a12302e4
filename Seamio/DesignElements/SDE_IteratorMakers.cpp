/*
 * Keeps one process-wide set of makers, replaced whole by each install call.
 */
#include "Seamio/DesignElements/SDE_IteratorMakers.h"

namespace {
SDE_IteratorMakers gIteratorMakers;
} // namespace

void SDE_InstallIteratorMakers(SDE_IteratorMakers const& makers) { gIteratorMakers = makers; }

SDE_IteratorMakers const& SDE_GetIteratorMakers() { return gIteratorMakers; }
