#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
struct Reports : ifcErrorLog {
    std::vector<int> lines;
    int Log(const char* file, int line, const char* message) override
    {
        if (std::string(file) == "SDS_SewButtonPattern" && std::string(message) == "Non existing programmable part") {
            lines.push_back(line);
        }
        return 0;
    }
};

SD_PART_DATA Part(unsigned int repetitions, unsigned int notRepeatable, int associated)
{
    SD_PART_DATA p;
    p.stitchDataNumber = 1;
    p.numberOfRepetitions = repetitions;
    p.notRepeatable = notRepeatable;
    p.associatedPart = associated;
    return p;
}
} // namespace

TEST(SewButtonPattern, TheProgrammablePartsRepetitions)
{
    SeamioTestLibrary library;
    SDS_SewButtonPatternFactory factory;
    ASSERT_EQ(ifcSDSewButtonPatternFactory::Instance(), &factory);
    std::unique_ptr<ifcSDPartPatternCreate> p(factory.Create());
    EXPECT_EQ(p->GetStaticParameters().sdType, SD_TYPE_SEWBUTTON);
    ifcSDSewButtonPattern* button = p->GetProgrammablePatternIfc()->GetSewButtonPatternIfc();
    ASSERT_NE(button, nullptr);
    Reports reports;
    gErrorLog = &reports;
    EXPECT_EQ(button->GetNumberOfRepetitions(), 0u);
    button->SetNumberOfRepetitions(3);
    gErrorLog = nullptr;
    EXPECT_EQ(reports.lines, (std::vector<int> {76, 105}));

    p->AddPartStitchdata(PartStitches({0x0A, 0x00, 0xF6, 0x00}));
    p->AddPartdata(Part(1, 1, -1)); // not repeatable
    p->AddPartdata(Part(2, 0, 1));  // follows part 1
    p->AddPartdata(Part(6, 0, -1)); // the programmable part
    EXPECT_EQ(button->GetNumberOfRepetitions(), 6u);
    button->SetNumberOfRepetitions(9);
    EXPECT_EQ(p->GetProgrammablePatternIfc()->GetNumberOfRepetitions(3), 9u);
    EXPECT_EQ(p->GetProgrammablePatternIfc()->GetNumberOfRepetitions(2), 1u);
    std::unique_ptr<ifcSDPattern> clone(p->Clone());
    EXPECT_EQ(clone->GetProgrammablePatternIfc()->GetSewButtonPatternIfc()->GetNumberOfRepetitions(), 9u);
}
