#pragma once
// Colour-block test helpers: chunks of moves in whole micrometres, a colour
// effect, a calculator factory that owns what it hands out, and a block whose
// owning design is a bare leaf design with a settable transform.
#include <memory>
#include <vector>

#include "DesignTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"
#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_IfcThreadPortionCalculatorFactory.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/Interfaces/ifcSDColourEffect.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"

namespace colourblocktest {

struct Move {
    int x, y;
    SD_COMMAND command = 0;
};

// SDC001 in whole micrometres (or S001 when a trim needs it), owned by whoever takes it.
inline SD_STITCH_DATA Chunk(std::vector<Move> const& moves, SD_DATA_FORMAT format = SD_DATA_FORMAT_SDC001)
{
    std::deque<SD_STITCH_UM> list;
    for (Move const& m : moves) {
        SD_STITCH_UM s;
        s.x = VFIXED(m.x);
        s.y = VFIXED(m.y);
        s.command = m.command;
        list.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(list, format, d, 1);
    return d;
}

// count moves of (dx, dy).
inline std::vector<Move> Steps(int count, int dx, int dy)
{
    return std::vector<Move>(static_cast<std::size_t>(count), Move {dx, dy});
}

// Every record of a container as whole-micrometre moves with their commands.
inline std::vector<Move> Moves(SDC_StitchDataContainer const& data)
{
    std::vector<Move> out;
    unsigned char* p = data.GetFirstStitchData(SD_DIRECTION_FORWARD);
    SD_STITCH_UM s;
    while (!data.IsDone(p, SD_DIRECTION_FORWARD) && !data.GetNextStitch(p, SD_DIRECTION_FORWARD, s))
        out.push_back({static_cast<int>(s.x) + static_cast<int>(s.z), static_cast<int>(s.y), s.command});
    return out;
}

inline bool operator==(Move const& a, Move const& b) { return a.x == b.x && a.y == b.y && a.command == b.command; }

class TestSerialization : public ifcSDColourEffectSerialization {
public:
    TestSerialization(std::vector<unsigned char> bytes, unsigned int shortBy) : m_bytes(std::move(bytes)), m_shortBy(shortBy) {}
    void GetSize(unsigned int& size) const override { size = static_cast<unsigned int>(m_bytes.size()); }
    unsigned int Write(unsigned char* buffer, unsigned int size) const override
    {
        unsigned int n = std::min<unsigned int>(size, static_cast<unsigned int>(m_bytes.size())) - m_shortBy;
        std::copy(m_bytes.begin(), m_bytes.begin() + n, buffer);
        return n;
    }

private:
    std::vector<unsigned char> m_bytes;
    unsigned int m_shortBy;
};

class TestColourEffect : public ifcSDColourEffect {
public:
    TestColourEffect(unsigned char material, std::vector<unsigned char> bytes = {}, unsigned int shortBy = 0)
        : material(material), bytes(std::move(bytes)), shortBy(shortBy) {}
    ifcSDColourEffect* Clone() const override { return new TestColourEffect(material, bytes, shortBy); }
    ifcSDColourEffectSerialization* CreateSerialization() const override { return new TestSerialization(bytes, shortBy); }
    unsigned char GetMaterialType() const override { return material; }

    unsigned char material;
    std::vector<unsigned char> bytes;
    unsigned int shortBy;
};

// Hands out real embroidery calculators and frees them itself.
class OwningCalculatorFactory : public SDE_IfcThreadPortionCalculatorFactory {
public:
    ThreadPortionCalculatorEmb* Create() override
    {
        made.push_back(std::make_unique<ThreadPortionCalculatorEmb>());
        return made.back().get();
    }
    std::vector<std::unique_ptr<ThreadPortionCalculatorEmb>> made;
};

// A block of a leaf design, the design's observers writing into log.
class BlockFixture {
public:
    BlockFixture() { design.Attach(&observer); }
    ~BlockFixture()
    {
        block.reset();
        design.Detach(&observer);
    }
    // Places the design and lets the block take the new transform.
    void placeDesign(AffineTransform const& transform)
    {
        design.SetSetUp(design.GetSettings(), transform);
        block->NotifyPropertyStatusChanged(kPositionChanged, design.GetNodeId());
    }
    unsigned int colourChanges() const
    {
        unsigned int n = 0;
        for (auto const& e : log)
            if (e.flags == kColourBlockColourChanged) ++n;
        return n;
    }

    SeamioTestLibrary library;
    designtest::Log log;
    designtest::PublicObserver observer {log, "design"};
    designtest::LeafDesign design;
    std::unique_ptr<SDE_ColourBlockDesign> block = std::make_unique<SDE_ColourBlockDesign>(&design, design.GetSharedMutex());
};

} // namespace colourblocktest
