#pragma once
// The library's thread factory: every thread it makes is a default SDC_Thread.
#include "Seamio/Interfaces/ifcSDThreadFactory.h"

class SDE_ThreadFactory : public ifcSDThreadFactory {
public:
    SDE_ThreadFactory() = default;
    ifcSDThread* Create() override;
};
