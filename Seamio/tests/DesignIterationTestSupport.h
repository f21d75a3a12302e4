#pragma once
// Design trees for the iteration tests: normal designs of colour blocks with a
// given number of stitches each, composites holding them (basting designs put in
// directly), the real iterators installed for the test's life, and the error
// log recording what the iterators report.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ColourBlockTestSupport.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"

namespace iterationtest {

// A normal design with one block per count, each block count moves of (dx, 0)
// laid at its offset; the design's id in ids when given.
inline SDE_NormalDesign* Normal(RCPtr<SharedMutex> const& mutex, std::initializer_list<int> counts,
    std::vector<Coordinate_T<int>> const& offsets = {}, int dx = 10)
{
    auto* design = new SDE_NormalDesign(mutex);
    std::size_t i = 0;
    for (int count : counts) {
        ifcSDColourBlock* block = design->CreateColourBlock();
        if (count) block->AddStitchData(colourblocktest::Chunk(colourblocktest::Steps(count, dx, 0)), SD_STITCH_DATA_DESIGN);
        if (i < offsets.size()) block->SetOffset(offsets[i]);
        design->AddColourBlock(block);
        ++i;
    }
    return design;
}

// Installs the iterators for the fixture's life and records reports.
class IterationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = SDE_GetIteratorMakers();
        SDE_InstallDesignIteration();
        m_savedLog = gErrorLog;
        gErrorLog = &errors;
    }
    void TearDown() override
    {
        gErrorLog = m_savedLog;
        SDE_InstallIteratorMakers(m_saved);
    }
    bool reported(std::string const& unit, int line, std::string const& text) const
    {
        const std::string wanted = unit + ":" + std::to_string(line) + ":" + text;
        for (std::string const& l : errors.lines)
            if (l == wanted) return true;
        return false;
    }

    // with the pattern factories: pattern designs take part in the walks
    SeamioTestLibrary library {true};
    RecordingErrorLog errors;
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();

private:
    SDE_IteratorMakers m_saved;
    ifcErrorLog* m_savedLog = nullptr;
};

} // namespace iterationtest
