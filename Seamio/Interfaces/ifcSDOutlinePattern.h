#pragma once
// An outline pattern: its outline data.

#include <list>

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDOutlinePattern {
public:
    virtual ~ifcSDOutlinePattern() = default;
    virtual std::list<SD_OUTLINE_DATA> GetObjectdata() = 0;
};
