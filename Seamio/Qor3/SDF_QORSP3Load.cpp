/*
 * Reads a ".sp3" container in a fixed order: header, produced-by text, frame of the root record,
 * then the root itself through its parser. The parser fills a list of patterns that this code owns
 * until it hands them to the caller or to a sequence.
 */
#include "Seamio/Qor3/SDF_QORSP3Load.h"

#include <memory>
#include <mutex>

#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Spx/SDF_SPxFormat.h"

bool SDF_QORSP3Load::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".sp3"}); }

bool SDF_QORSP3Load::Load(ifcVFile* file, ifcSDPattern*& pattern)
{
    if (!file) return false;
    // the parsers' switches are the process's
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    if (!readQORHeader(file)) return false;
    // The result is not tested, so a failure here does not by itself end the load.
    readProducedByStr(file);
    std::uint16_t classId = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    // Root versions from 0 up to the current one are accepted; a newer one is refused before
    // parsing.
    if (!SDF_QOR3Parser::deserializeDataHeader(file, classId, version, size) || classId != SD_TYPE_ROOT ||
        version > SDF_QOR3Version::GetCurrentVersion(SD_TYPE_ROOT))
        return false;

    SDF_QOR3Parser::PatternList patterns;
    std::unique_ptr<SDF_QOR3Parser> root(SDF_QOR3Parser::CreateParser(SD_TYPE_ROOT));
    const bool read = root && root->Deserialize(file, version, patterns);
    root.reset();
    if (read && patterns.size() == 1) {
        pattern = patterns.front();
        return true;
    }
    if (read && patterns.size() > 1) {
        ifcSDPatternSequenceFactory* factory = ifcSDPatternSequenceFactory::Instance();
        std::unique_ptr<ifcSDPatternCreate> made(factory ? factory->Create() : nullptr);
        if (ifcSDPatternSequence* sequence = made ? made->GetPatternSequenceIfc() : nullptr) {
            // the sequence owns each pattern from its push on
            while (!patterns.empty()) {
                sequence->PushBack(patterns.front());
                patterns.pop_front();
            }
            pattern = made.release();
            return true;
        }
    }
    // Reached after a failed read, with an empty list or without a sequence to fill. No pattern
    // has been pushed by then, so deleting them all cannot touch one that a sequence owns.
    for (ifcSDPattern* p : patterns) delete p;
    pattern = nullptr;
    return false;
}
