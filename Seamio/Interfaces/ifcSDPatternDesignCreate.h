#pragma once
// Building side of a pattern design; it adds nothing.

#include "Seamio/Interfaces/ifcSDPatternDesign.h"

class ifcSDPatternDesignCreate : public ifcSDPatternDesign {};
