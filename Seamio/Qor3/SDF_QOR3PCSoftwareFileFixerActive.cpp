/*
 * A state machine fed by the loader's reports, which works out how far designs and colour blocks
 * have to move. ReportRootChildren peeks at the root's children and picks the starting state;
 * after that a design's offset is reported first, then for each block its offset followed by its
 * stitch data. The reports set a target beside each reported offset, and the two translation
 * getters return target minus offset. A report that comes out of this order ends in NotFixed or
 * Idle, where IsActivated is false.
 */
#include "Seamio/Qor3/SDF_QOR3PCSoftwareFileFixerActive.h"

#include <cstdlib>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/ifcVFile.h"

namespace {
Coordinate_T<int> plus(Coordinate_T<int> a, Coordinate_T<int> b) { return {a.x + b.x, a.y + b.y}; }
Coordinate_T<int> minus(Coordinate_T<int> a, Coordinate_T<int> b) { return {a.x - b.x, a.y - b.y}; }
} // namespace

void SDF_QOR3PCSoftwareFileFixerActive::GetColourBlockTranslation(Coordinate_T<int>& t) { t = minus(m_blockTarget, m_blockOffset); }
void SDF_QOR3PCSoftwareFileFixerActive::GetDesignTranslation(Coordinate_T<int>& t) { t = minus(m_designTarget, m_designOffset); }
// TwoDesigns and LoneDesign are only candidates: the answer turns true once the first block's
// offset has been accepted.
bool SDF_QOR3PCSoftwareFileFixerActive::IsActivated() const
{
    return m_state == FirstBlock || m_state == Fixing || m_state == LaterBlock;
}
// Only the state is cleared; the points and the reference stay until the next ReportRootChildren.
void SDF_QOR3PCSoftwareFileFixerActive::Reset() { m_state = Idle; }

bool SDF_QOR3PCSoftwareFileFixerActive::peekAtOneSingleDesign(ifcVFile* file, Coordinate_T<int>& point)
{
    if (!file) return false;
    std::uint16_t id = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
    if (!SDF_QOR3Parser::deserializeDataHeader(file, id, version, size)) return false;
    std::unique_ptr<SDF_QOR3Parser> parser(SDF_QOR3Parser::CreateParser(id));
    if (!parser || id != SD_TYPE_NORMAL_DESIGN || version > SDF_QOR3Version::GetCurrentVersion(id)) return false;
    ifcSDDesignCreate* read = nullptr;
    const bool ok = parser->Deserialize(file, version, read, nullptr);
    // Owned before the result is tested, so a design built by a failed read is freed as well.
    std::unique_ptr<ifcSDDesignCreate> design(read);
    if (!ok || !design) return false;
    point = design->GetSettings().Position;
    std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    if (!it) return false;
    it->FirstDesign(SD_DIRECTION_FORWARD);
    it->FirstColourBlock(SD_DIRECTION_FORWARD);
    ifcSDColourBlock* block = it->IsDoneColourBlock(SD_DIRECTION_FORWARD) ? nullptr : it->GetCurrentColourBlock();
    if (!block) return false;
    point = plus(point, block->GetOffset());
    return true;
}

void SDF_QOR3PCSoftwareFileFixerActive::ReportRootChildren(ifcVFile* file, std::uint16_t count)
{
    if (!file) return;
    const unsigned int at = file->Tell();
    m_first = m_second = Coordinate_T<int>();
    m_reference = nullptr;
    if (count == 2) {
        m_state = Idle;
        // The second peek starts where the first one stopped, so it makes sense only after a first
        // success.
        const bool both = peekAtOneSingleDesign(file, m_first) && peekAtOneSingleDesign(file, m_second);
        // First points (-120, 30) and (120, 45) qualify because their x values cancel out; a y of
        // 0 in either one is enough by itself.
        if (both && (m_first.y == 0 || m_second.y == 0 || m_first.x + m_second.x == 0)) {
            m_state = TwoDesigns;
            m_reference = &m_first;
        } else {
            m_state = NotFixed;
        }
    } else if (count == 1) {
        m_state = LoneDesign;
        // Nothing was peeked at, so the reference is the origin.
        m_reference = &m_first;
    } else {
        m_state = NotFixed;
    }
    // The children are still to be loaded, so the position goes back whatever the peeking found.
    file->Seek(static_cast<int>(at), 1);
}

void SDF_QOR3PCSoftwareFileFixerActive::ReportDesignOffset(const Coordinate_T<int> p)
{
    m_blockOffset = m_blockTarget = Coordinate_T<int>();
    // Equal offset and target mean no translation until stitch data arrives.
    m_designOffset = m_designTarget = p;
    if (m_state == TwoDesigns || m_state == LoneDesign) return;
    // Another design after at least one finished block is the second one, which is measured
    // against its own point.
    if (m_state == Fixing) {
        m_state = TwoDesigns;
        m_reference = &m_second;
        return;
    }
    m_state = Idle;
}

void SDF_QOR3PCSoftwareFileFixerActive::ReportColourBlockOffset(const Coordinate_T<int> o)
{
    switch (m_state) {
    case TwoDesigns:
        m_state = FirstBlock;
        m_blockOffset = o;
        break;
    case LoneDesign:
        // With a tolerance of 50, a design at x 30 and a block at 15 pass with 45; a block at 25
        // gives 55 and is not fixed.
        if (std::abs(m_designOffset.x + o.x) <= m_tolerance && std::abs(m_designOffset.y + o.y) <= m_tolerance) {
            m_state = FirstBlock;
            m_blockOffset = o;
        } else {
            m_state = NotFixed;
        }
        break;
    case Fixing:
        m_state = LaterBlock;
        m_blockOffset = o;
        // Takes the design's move back out, so the block stays in place: a design moved by 8 turns
        // a block offset of 20 into 12.
        m_blockTarget = minus(o, minus(m_designTarget, m_designOffset));
        break;
    default: m_state = NotFixed;
    }
}

Coordinate_T<int> SDF_QOR3PCSoftwareFileFixerActive::firstVector(SD_STITCH_DATA& data)
{
    Coordinate_T<int> v;
    // Without a first vector the block counts as starting at its offset.
    if (!m_converter.extract1stVector(data, v)) return Coordinate_T<int>();
    return v;
}

void SDF_QOR3PCSoftwareFileFixerActive::ReportColourBlockStitchData(SD_STITCH_DATA& data)
{
    if (!m_reference) return;
    if (m_state == FirstBlock) {
        m_state = Fixing;
        // The design moves to its first stitch and the first block to the design's origin. With
        // the reference at (100, 40) and a first vector of (3, -2) the target is (103, 38).
        m_designTarget = plus(firstVector(data), *m_reference);
        m_blockTarget = Coordinate_T<int>();
    } else if (m_state == LaterBlock) {
        m_state = Fixing;
        // For a design moved from (90, 40) to (103, 38), a block at (20, 5) with first vector (1,
        // 1) gets (21, 6) minus (13, -2), which is (8, 8). Its start remains at (111, 46) in both
        // reckonings.
        m_blockTarget = minus(plus(m_blockOffset, firstVector(data)), minus(m_designTarget, m_designOffset));
    } else {
        m_state = NotFixed;
    }
}
