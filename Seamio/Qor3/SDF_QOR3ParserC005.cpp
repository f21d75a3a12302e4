/*
 * Stores the thread of a colour block and carries cutting needle blocks through the same thread
 * record. On writing, such a block's thread is replaced by a marker thread whose serial number
 * stands for the needle angle. On reading, a thread with the marker's manufacturer and nickname
 * turns the block back into a cutting needle block. Both directions use one table, so they have to
 * be changed together.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC005.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/PatternModel/SDC_Thread.h"

// Both names are written to files and compared on reading. With a changed text, files saved
// earlier would no longer be recognised as cutting needle blocks.
const char* const SDF_QOR3ParserC005::s_cuttingNeedleTechniqueManufacturer = "Quendra Cutwork Needle";
const char* const SDF_QOR3ParserC005::s_cuttingNeedleTechniqueNickname = "Cutwork Needle";
const unsigned char SDF_QOR3ParserC005::s_cuttingNeedleTechniqueMaterialType = 1;
const unsigned char SDF_QOR3ParserC005::s_cuttingNeedleTechniqueWeight = 40;

namespace {
// One row for each angle. The serial is the text that is written, and readAs lists the texts
// accepted on reading, with null for unused places.
struct Marker {
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type;
    const char* serial;
    RGB_T colour;
    const char* readAs[4];
};
// By needle angle 0, 45, 90 and 135 degrees; "0000" is 90 degrees.
const Marker kMarkers[] = {
    {SD_CUTTING_NEEDLE_0, "2", {255, 255, 0}, {"2", "0002", "0", nullptr}},
    {SD_CUTTING_NEEDLE_45, "3", {0, 255, 0}, {"3", "0003", "45", nullptr}},
    {SD_CUTTING_NEEDLE_90, "4", {0, 0, 255}, {"4", "0004", "0000", "90"}},
    {SD_CUTTING_NEEDLE_135, "1", {255, 0, 0}, {"1", "0001", "135", nullptr}},
};
} // namespace

void SDF_QOR3ParserC005::serializeSpecialHandlingOfCuttingNeedleTechnique(ifcSDColourBlock* block, ifcSDThread* thread)
{
    ifcSDCuttingNeedleTechniqueColourBlock* technique = block && thread ? block->GetCuttingNeedleTechniqueColourBlockIfc() : nullptr;
    if (!technique) return;
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
    technique->GetType(type);
    // The type is used directly as an index into kMarkers, so this range test must come first and
    // the rows must stay in the order of the enum values.
    if (type < SD_CUTTING_NEEDLE_0 || type > SD_CUTTING_NEEDLE_135) return;
    const Marker& marker = kMarkers[type];
    // Both calls return 0 on success. Clearing the list first makes the added colour number 0, the
    // one fetched next.
    if (thread->DeleteAllThreadColours() != 0 || thread->AddThreadColour() != 0) return;
    ifcSDThreadColour* colour = thread->GetThreadColour(0);
    if (!colour) return;
    colour->SetColour(marker.colour);
    thread->SetManufacturer(s_cuttingNeedleTechniqueManufacturer);
    thread->SetMaterialType(s_cuttingNeedleTechniqueMaterialType);
    thread->SetNickname(s_cuttingNeedleTechniqueNickname);
    thread->SetSerialNr(marker.serial);
    thread->SetThreadWeight(s_cuttingNeedleTechniqueWeight);
}

void SDF_QOR3ParserC005::deserializeSpecialHandlingOfCuttingNeedleTechnique(ifcSDColourBlockCreate* block, ifcSDThread* thread)
{
    if (!block || !thread) return;
    OMString manufacturer;
    OMString nickname;
    OMString serial;
    thread->GetManufacturer(manufacturer);
    thread->GetNickname(nickname);
    thread->GetSerialNr(serial);
    // Both names must match, ignoring case; an ordinary thread leaves the block's technique type
    // untouched.
    if (manufacturer.CompareNoCase(s_cuttingNeedleTechniqueManufacturer) != 0 ||
        nickname.CompareNoCase(s_cuttingNeedleTechniqueNickname) != 0)
        return;
    // A marker thread with an unlisted serial sets the type to none. For example, "3", "0003" and
    // "45" all give 45 degrees.
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
    for (const Marker& marker : kMarkers)
        for (const char* text : marker.readAs)
            if (text && serial.CompareNoCase(text) == 0) type = marker.type;
    block->SetCuttingNeedleTechniqueType(type);
}

bool SDF_QOR3ParserC005::serializeThreadOrEffect(ifcVFile* file, ifcSDColourBlock* block)
{
    if (!file || !block) return false;
    // The marker values are set on a clone, so saving does not change the block's own thread.
    std::unique_ptr<ifcSDThread> clone(block->CreateThreadClone());
    if (!clone) return false;
    serializeSpecialHandlingOfCuttingNeedleTechnique(block, clone.get());
    return writeThread(file, threadInfo(clone.get()));
}

bool SDF_QOR3ParserC005::deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDColourBlockCreate* block)
{
    if (!block) return false;
    ifcSDThread* read = nullptr;
    if (!deserializeThread(file, version, read)) return false;
    // The thread read from the file is owned here and is deleted on return, after it has been
    // handed to SetThread.
    std::unique_ptr<ifcSDThread> thread(read);
    deserializeSpecialHandlingOfCuttingNeedleTechnique(block, thread.get());
    block->SetThread(thread.get());
    return true;
}
