#pragma once
// The limit dictionaries of the library's layouts: lengths in millimetres under names
// such as "MinStitchLength", made into each loaded layout's dictionary. Registering a
// layout's limits with the keys its owner reads records every key the layout lacks, so
// a test can hold all layouts to their readers.
#include "Platform/AppKit/Layout.h"

#include <memory>
#include <string>
#include <vector>

struct QorLayoutLimit {
    const char* key;
    float mm;
};

// Records the layout's limits and the keys its owner reads (a name already known keeps
// its first record).
void AddQorUIFrameworkLayoutLimits(const std::string& layoutName, std::vector<QorLayoutLimit> limits,
                                   const std::vector<std::string>& keysRead);
// "layout: key" for each key read that its layout's limits lack.
std::vector<std::string> QorUIFrameworkMissingLimitKeys();
// The recorded limits of a layout; empty for an unknown one.
std::vector<QorLayoutLimit> QorUIFrameworkLayoutLimits(const std::string& layoutName);
// A dictionary of the layout's recorded limits, made in the loading context.
std::shared_ptr<QorPlatform::Foundation::DictionaryObject>
MakeQorLayoutLimitsDictionary(QorPlatform::AppKit::LayoutContext& ctx, const std::string& layoutName);
