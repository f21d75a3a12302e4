/*
 * Reads and writes pattern designs as a fixed sequence of three parts: the design base, the thread
 * or colour effect, and the pattern. The shared deserialize and serialize set that order and leave
 * the middle part to a virtual hook, which the subclasses fill with a thread or a colour effect. A
 * colour block variant supplies the same kind of hook for its own base class. The first part that
 * fails ends the work with false.
 */
#include "Seamio/Qor3/SDF_QOR3ParserPatternDesign.h"

#include <memory>

#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDColourEffect.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"

// Gives null when no factory is registered, a result that deserialize rejects before it reads
// anything.
ifcSDDesignCreate* SDF_QOR3ParserPatternDesign::createDesign()
{
    ifcSDPatternDesignFactory* factory = ifcSDPatternDesignFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

bool SDF_QOR3ParserPatternDesign::deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design,
                                              ifcSDDesign* reference)
{
    // The parts must be read in the order serialize writes them, since each starts where the one
    // before it ended. A later failure leaves the design with what earlier parts have set.
    if (!file || !design || !deserializeBase(file, version, design, reference)) return false;
    ifcSDPatternDesign* patternDesign = design->GetPatternDesignIfc();
    if (!patternDesign || !deserializeThreadOrEffect(file, version, patternDesign)) return false;
    ifcSDPattern* pattern = nullptr;
    if (!deserializePattern(file, version, pattern)) return false;
    patternDesign->SetPattern(pattern);
    return true;
}

bool SDF_QOR3ParserPatternDesign::serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    // A null file or design ends up as a null pattern, so the single test below covers every
    // missing input before the first byte is written.
    ifcSDPatternDesign* patternDesign = file && design ? design->GetPatternDesignIfc() : nullptr;
    ifcSDPattern* pattern = patternDesign ? patternDesign->GetPatternIfc() : nullptr;
    // the design's face of its pattern is there also when it holds none
    auto* wrapper = dynamic_cast<SDE_PatternWrapper*>(pattern);
    if (!pattern || (wrapper && !wrapper->getItsIfcSDPattern())) return false;
    return serializeBase(file, design, reference) && serializeThreadOrEffect(file, patternDesign) &&
           serializePattern(file, pattern);
}

bool SDF_QOR3ParserC034::deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDPatternDesign* design)
{
    ifcSDThread* read = nullptr;
    // The design is tested first, so a null one consumes nothing from the file.
    if (!design || !deserializeThread(file, version, read)) return false;
    // The thread is deleted on return, so the pointer handed to the design is good only during the
    // SetThread call.
    std::unique_ptr<ifcSDThread> thread(read);
    design->SetThread(thread.get());
    return true;
}

bool SDF_QOR3ParserC034::serializeThreadOrEffect(ifcVFile* file, ifcSDPatternDesign* design)
{
    if (!file || !design) return false;
    std::unique_ptr<ifcSDColourEffect> effect(design->CreateColourEffectClone());
    ifcSDColourEffectFactory* effects = ifcSDColourEffectFactory::Instance();
    // The design's own thread is used if either the factory or the effect is missing. With both
    // present, a null from CreateThread fails the write and there is no fallback to that thread.
    std::unique_ptr<ifcSDThread> thread(effects && effect ? effects->CreateThread(effect.get()) : design->CreateThreadClone());
    if (!thread) return false;
    return writeThread(file, threadInfo(thread.get()));
}

bool SDF_QOR3ParserC036::deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDPatternDesign* design)
{
    ifcSDColourEffect* read = nullptr;
    if (!design || !deserializeColourEffect(file, version, read)) return false;
    std::unique_ptr<ifcSDColourEffect> effect(read);
    design->SetColourEffect(effect.get());
    return true;
}

bool SDF_QOR3ParserC036::serializeThreadOrEffect(ifcVFile* file, ifcSDPatternDesign* design)
{
    std::unique_ptr<ifcSDColourEffect> effect(design ? design->CreateColourEffectClone() : nullptr);
    // A design without a colour effect fails here, when serialize has already written the base
    // part.
    return effect && serializeColourEffect(file, effect.get());
}

bool SDF_QOR3ParserC035::deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDColourBlockCreate* block)
{
    ifcSDColourEffect* read = nullptr;
    if (!block || !deserializeColourEffect(file, version, read)) return false;
    // As with the pattern design hooks, the effect read lives only until this function returns.
    std::unique_ptr<ifcSDColourEffect> effect(read);
    block->SetColourEffect(effect.get());
    return true;
}

bool SDF_QOR3ParserC035::serializeThreadOrEffect(ifcVFile* file, ifcSDColourBlock* block)
{
    std::unique_ptr<ifcSDColourEffect> effect(block ? block->CreateColourEffectClone() : nullptr);
    return effect && serializeColourEffect(file, effect.get());
}
