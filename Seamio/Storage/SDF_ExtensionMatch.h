#pragma once
#include <initializer_list>

#include "Seamio/Framework/OMString.h"

// True when the extension, taken whole, equals one of the given ones (each with
// its leading dot), ignoring ASCII letter case.
bool SDF_ExtensionIsOneOf(const OMString& extension, std::initializer_list<const char*> extensions);
