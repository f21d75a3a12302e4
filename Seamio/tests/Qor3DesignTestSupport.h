/*
 * Turns plain lists of block values into design objects through the library's factories, and turns
 * a design back into plain values that a test can compare. A list of BlockSpec goes through
 * fillDesign, which serves normalDesign and letterDesign alike, while designChunk packs the stitch
 * bytes. On the way back blocksOf walks a design and copies what it finds into BlockSeen, and
 * characterOf reaches a letter's own interface. The builders hand out unique_ptr owners, and the
 * functions share no state between calls.
 */
#pragma once
// Normal and letter designs built from a few colour blocks of short stitches,
// and what the tests look at of the blocks of a design read back.
#include <memory>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignCreate.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"
#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_Thread.h"

namespace qor3test {
using Bytes = std::vector<unsigned char>;

// Short design-encoded stitches: a byte each for x and y in units of 100 micrometres.
inline SD_STITCH_DATA designChunk(const Bytes& moves)
{
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_DESIGN;
    d.version = 1;
    d.resolutionX = d.resolutionY = 100;
    // The size counts bytes, not stitches: {0, 0, 97, 3} gives size 4 and holds two stitches. The
    // new[] buffer leaves inside the returned struct and is not freed here.
    d.size = static_cast<unsigned>(moves.size());
    d.data = new unsigned char[moves.size()];
    std::copy(moves.begin(), moves.end(), d.data);
    return d;
}

// Tests fill this by position in braces, so the order of the fields matters and a new field
// belongs at the end with a default. {{0, 0}, {0, 0, 1, 1}, {1, 1, 1}, "N"} gives a block with a
// thread and no cutting technique.
struct BlockSpec {
    Coordinate_T<int> offset;
    Bytes moves;
    RGB_T colour;
    const char* nickname;
    // When false, colour and nickname go unused and SetThread is not called.
    bool withThread = true;
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE technique = SD_CUTTING_NEEDLE_NONE;
};

// Places the design and gives it the blocks.
inline void fillDesign(ifcSDDesignCreate* design, Coordinate_T<int> position, const std::vector<BlockSpec>& blocks)
{
    SD_DESIGN_SETTING s = design->GetSettings();
    s.Position = position;
    design->SetSetUp(s, AffineTransform());
    ifcSDNormalDesignCreate* normal = design->GetNormalDesignCreateIfc();
    for (const BlockSpec& b : blocks) {
        auto* block = dynamic_cast<ifcSDColourBlockCreate*>(normal->CreateColourBlock());
        if (b.withThread) {
            // The thread stays owned here and is deleted at the end of this branch, after the
            // block was given a plain pointer to it.
            std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
            // Clearing first makes the colour added next number 0, whatever a new thread starts
            // with.
            thread->DeleteAllThreadColours();
            thread->AddThreadColour();
            thread->GetThreadColour(0)->SetColour(b.colour);
            thread->SetNickname(b.nickname);
            thread->SetManufacturer("Maker");
            block->SetThread(thread.get());
        }
        block->SetCuttingNeedleTechniqueType(b.technique);
        block->AddStitchData(designChunk(b.moves), SD_STITCH_DATA_COMMON);
        block->SetOffset(b.offset);
        normal->AddColourBlock(block);
    }
}

inline std::unique_ptr<ifcSDDesignCreate> normalDesign(Coordinate_T<int> position, const std::vector<BlockSpec>& blocks)
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDNormalDesignFactory::Instance()->Create());
    fillDesign(design.get(), position, blocks);
    return design;
}

// What the tests look at of a block; the iterator owns the block it hands out.
struct BlockSeen {
    Coordinate_T<int> offset;
    Bytes chunk;
    int resolutionX = 0;
    OMString nickname, serial, manufacturer;
    RGB_T colour;
    // Set when the block hands out the cutting-needle interface, whatever type that interface then
    // reports.
    bool cutwork = false;
    SD_CUTTING_NEEDLE_TECHNIQUE_TYPE technique = SD_CUTTING_NEEDLE_NONE;
};

inline std::vector<BlockSeen> blocksOf(ifcSDDesign* design)
{
    std::vector<BlockSeen> out;
    std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_DEEP));
    it->FirstDesign(SD_DIRECTION_FORWARD);
    for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
         it->NextColourBlock(SD_DIRECTION_FORWARD)) {
        ifcSDColourBlock* block = it->GetCurrentColourBlock();
        // A new value each turn, so a block without stitch data or thread shows the defaults and
        // not what the block before it had.
        BlockSeen seen;
        seen.offset = block->GetOffset();
        SD_STITCH_DATA d = block->GetStitchdata(SD_STITCH_DATA_COMMON);
        if (d.data) seen.chunk.assign(d.data, d.data + d.size);
        seen.resolutionX = d.resolutionX;
        if (ifcSDThread* thread = block->GetThread()) {
            thread->GetNickname(seen.nickname);
            thread->GetSerialNr(seen.serial);
            thread->GetManufacturer(seen.manufacturer);
            if (thread->GetThreadColour(0)) thread->GetThreadColour(0)->GetColour(seen.colour);
        }
        if (auto* technique = block->GetCuttingNeedleTechniqueColourBlockIfc()) {
            seen.cutwork = true;
            technique->GetType(seen.technique);
        }
        out.push_back(seen);
    }
    return out;
}

// A letter of one block whose second stitch tells the letters apart (a
// reader may fold the first one into the block's offset).
inline std::unique_ptr<ifcSDDesignCreate> letterDesign(unsigned short code, const ifcSDFontUniqueVal& fontId,
                                                        SD_FONT_CHARACTER_BASELINE baseline = {})
{
    std::unique_ptr<ifcSDDesignCreate> design(ifcSDCharacterDesignFactory::Instance()->Create());
    // The low seven bits of the code become the x of the second stitch: 'a' (97) gives the bytes
    // 0, 0, 97, 3. Codes 128 apart would get the same stitches.
    fillDesign(design.get(), {0, 0},
               {{{0, 0}, {0, 0, static_cast<unsigned char>(code & 0x7F), 3}, {1, 2, 3}, "Letter"}});
    ifcSDCharacterDesignCreate* c = design->GetNormalDesignCreateIfc()->GetCharacterDesignCreateIfc();
    c->SetBaseLine(baseline);
    SD_FONT_CHARACTER_PARAMETERS parameters;
    parameters.unicode = code;
    parameters.uniqueFontId = fontId;
    parameters.kerningBefore = 9;
    c->SetFontCharParameters(parameters);
    return design;
}

// Null for a null design and for one without a normal or a character part, so callers need to test
// just the result. The pointer belongs to the design and must not be used after it.
inline ifcSDCharacterDesign* characterOf(ifcSDDesign* design)
{
    ifcSDNormalDesign* normal = design ? design->GetNormalDesignIfc() : nullptr;
    return normal ? normal->GetCharacterDesignIfc() : nullptr;
}

} // namespace qor3test
