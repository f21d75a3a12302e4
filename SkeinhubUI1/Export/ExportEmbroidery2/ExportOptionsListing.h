#pragma once
// The diagnostic listing of every option of the export dialog's options model, one
// "name = value" line each, walked over an explicit table of the model's properties.
#include <string>
#include <vector>

class ExportEmbroidery2Settings;

std::string ExportOptionsListing(const ExportEmbroidery2Settings& options);
// The properties the listing knows, in its order.
std::vector<std::string> ExportOptionsListingNames();
