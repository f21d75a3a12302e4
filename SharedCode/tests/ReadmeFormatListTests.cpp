// The README's format table is the format table's.
#include "SharedCode/FileTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace QorSoftware::Services;

namespace {

TEST(FileTypes, ReadmeListsTheFormatsOfTheTable)
{
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/README.md", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // WithFormatList gives back the text with its table renewed, or nothing when the marks are
    // gone. Equality therefore means that the README is up to date.
    const std::optional<std::string> updated = WithFormatList(text.str());
    ASSERT_TRUE(updated) << "README.md has lost its format table marks";
    EXPECT_EQ(*updated, text.str()) << "run qor_write_file_kinds readme README.md";
    // These fixed rows check the table's own content, as the comparison above would pass if README
    // and table were wrong alike.
    EXPECT_NE(FormatListMarkdown().find("| Tajima DST | .dst, .taj | yes | yes | colour change |\n"), std::string::npos);
    EXPECT_NE(FormatListMarkdown().find("| Brother PES | .pes | yes | yes | colour change to the same thread |\n"),
              std::string::npos);
    EXPECT_NE(FormatListMarkdown().find("| Bernina ART | .art | yes | no | none |\n"), std::string::npos);
}

} // namespace
