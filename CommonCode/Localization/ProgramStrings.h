#pragma once
// The running program's own string tables, as a platform bundle carries "<table>.strings":
// each program installs the tables it carries while it starts, and the shared libraries
// look their texts up in them by table and key.
#include <map>
#include <string>

namespace QorSoftware::Localization {

// The table a lookup without a table name reads.
inline constexpr const char* kDefaultStringsTable = "Localizable";

// Installs (or replaces) a table; an empty table removes it. Main thread, at start-up.
void SetProgramStringsTable(const std::string& table, std::map<std::string, std::string> texts);

// As the platform answers a bundle lookup: the table's text for the key; else the
// default value when it is not empty; else the key itself. In the default table the
// program's translations of English texts (SetEnglishTextHook) answer first.
std::string ProgramLocalizedString(const std::string& key, const std::string& defaultValue = {},
                                   const std::string& table = kDefaultStringsTable);

} // namespace QorSoftware::Localization
