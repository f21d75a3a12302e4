// The system's monogram settings file: it reads, it holds the built-in settings, and an
// assistant started without user settings takes it.
#include "SkeinhubUI1/DesignAssistants/tests/MonogramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace MonogramTests;
using QorSoftware::Lettering::Monogramming::Data;

namespace {

// Loads the settings file from the test data folder, compares it with the description the model
// builds in code, then puts it at the fixture's system path and starts a model from it.
const std::filesystem::path kShipped = std::filesystem::path(QOR_TEST_DATA_DIR) / "Default.emng";

TEST_F(MonogramFixture, ShippedDefaultFileHoldsTheBuiltInSettings)
{
    Data read;
    ASSERT_EQ(read.Load(kShipped.wstring()), 0);
    const Data expected = MAModel::defaultDescription(*QorSoftware::Lettering::Monogramming::MakeEnvelopeData());
    EXPECT_EQ(read.m_lettering, expected.m_lettering);
    EXPECT_EQ(read.m_lettering.m_envelopeName, L"SFS_Classic01");
    EXPECT_EQ(read.m_monogram.m_largeFont.m_fontId, MAModel::kDefaultFullFont);
    EXPECT_EQ(read.m_monogram.m_smallFont.m_fontId, MAModel::kDefaultSmallFont);
    EXPECT_EQ(read.m_monogram.m_border.m_margin, 60);
    EXPECT_EQ(read.m_monogram.m_border.m_type, 1u);

    // The copy must come before init, which reads the file. The fixture writes no user file, so
    // the system one is taken, and its margin of 60 tenths becomes 6 mm in the model.
    std::filesystem::copy_file(kShipped, SystemFile());
    auto model = MAModel::init();
    EXPECT_EQ(model->envelopeName(), "SFS_Classic01");
    EXPECT_EQ(model->fullFontUUID(), MAModel::kDefaultFullFont);
    EXPECT_EQ(model->borderMargin(), 6u);
    EXPECT_TRUE(model->useBorder());
}

} // namespace
