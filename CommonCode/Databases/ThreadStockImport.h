#pragma once
// Import of a thread stock document (the JSON text the thread stock program writes)
// into the user thread database, and the built-in default document of a new database.
#include "Fundamentals/Json/JsonNode.h"
#include "Qh4Values/EmbThread.h"

#include <string>

namespace QorSoftware::Data {

class CThreadColourDB;

// Adds every thread of every range, ranges in document order and threads in numeric
// order of their keys, in one transaction: false (and nothing added) when the document
// is not a version "1.0" stock document or a thread cannot be read or added.
bool PopulateFromJson(CThreadColourDB& db, const std::string& json);

// The thread one thread object describes; throws std::invalid_argument for a colour or
// length that is not a decimal number.
Qh4::CEmbThread ColourDataFromNode(const Json::CShNode& thread, const std::string& rangeName);

// The 21 default user threads of range "My Threads".
const std::string& DefaultUserThreadsDocument();

// The seeding body: the default document and then the default chosen ranges, each
// added only when not chosen already.
void ImportDefaultUserThreads(CThreadColourDB& db);
// Installs ImportDefaultUserThreads as the seeding of every newly opened database.
void InstallDefaultUserThreadsImport();

} // namespace QorSoftware::Data
