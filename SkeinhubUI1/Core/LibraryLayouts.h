#pragma once
// The library's layouts (its windows, sheets, views and collection items), built in code
// and registered by name with the user-interface model, as interface files would be
// found in the library's folder. Each class that loads one adds its builder here.
#include "Platform/AppKit/Layout.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Registers every layout of the library once; later calls do nothing. Called by the
// loader below, so no program needs to.
void RegisterQorUIFrameworkLayouts();

// The libraries above the core (the viewers, the pickers ...) add their layouts here, by
// one explicit call each before they load one; a name already known is kept as it was.
void AddQorUIFrameworkLayouts(std::vector<std::pair<std::string, QorPlatform::AppKit::LayoutBuilder>> layouts);

// The names of the layouts registered by the call above, in order.
const std::vector<std::string>& QorUIFrameworkLayoutNames();

// Builds the named layout of the library for the owner (registering the library's
// layouts first); ObjectError for a name the library has no layout of.
std::vector<std::shared_ptr<QorPlatform::Foundation::Object>>
LoadQorUIFrameworkLayout(const std::string& name, const std::shared_ptr<QorPlatform::Foundation::Object>& owner);
