#pragma once
// Building side of a text design; it adds nothing.

#include "Seamio/Interfaces/ifcSDTextDesign.h"

class ifcSDTextDesignCreate : public ifcSDTextDesign {};
