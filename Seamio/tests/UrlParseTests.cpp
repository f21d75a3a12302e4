/*
 * Checks how UrlParse splits a path or address into its eight components and what that does to the
 * text it holds. Parsing turns backslashes into slashes as it goes and stops once the wanted
 * component is found, so one call can change what a later getM_Url returns. For this reason the
 * table tests build a new parser for each query, while the other tests reuse one on purpose to
 * watch the change.
 */
#include <gtest/gtest.h>

#include <string>

#include "Seamio/Services/UrlParse.h"

TEST(UrlParse, ComponentsOfTypicalPaths)
{
    // The table fixes the less obvious rules. Two leading slashes announce a host, and "x:" is a
    // protocol, so "x:/dir/file.spx" has the share "dir". A first name without a leading slash is
    // a share only if it has no dot, as "file.spx" shows. The extension begins at the last dot of
    // the path, even if a slash follows, which makes "/x/my.dir/file" end in ".dir/file".
    struct Case {
        const char* text;
        const char* parts[8]; // protocol, user, password, host, share, path, file name, extension
    } cases[] = {
        {"/x/dir/file.spx", {"", "", "", "", "x", "dir/file.spx", "file", ".spx"}},
        {"x/dir/file.spx", {"", "", "", "", "x", "dir/file.spx", "file", ".spx"}},
        {"\\x\\dir\\file.spx", {"", "", "", "", "x", "dir/file.spx", "file", ".spx"}},
        {"x:/dir/file.spx", {"x", "", "", "", "dir", "file.spx", "file", ".spx"}},
        {"MacOS:/x", {"MacOS", "", "", "", "x", "", "", ""}},
        {"MacOS:x", {"MacOS", "", "", "", "x", "", "", ""}},
        {"MacOS://x", {"MacOS", "", "", "x", "", "", "", ""}},
        {"MacOS://host/x/dir/a.b.c", {"MacOS", "", "", "host", "x", "dir/a.b.c", "a.b", ".c"}},
        {"/x/file", {"", "", "", "", "x", "file", "file", ""}},
        {"/x/.hidden", {"", "", "", "", "x", ".hidden", "", ".hidden"}},
        {"/x/dir/", {"", "", "", "", "x", "dir/", "", ""}},
        {"/x/my.dir/file", {"", "", "", "", "x", "my.dir/file", "", ".dir/file"}},
        {"file.spx", {"", "", "", "", "", "file.spx", "file", ".spx"}},
        {"a.b/x/c", {"", "", "", "", "", "a.b/x/c", "", ".b/x/c"}},
        {"/x/dir:a/b", {"", "", "", "", "x", "", "", ""}},
        {"/x", {"", "", "", "", "x", "", "", ""}},
        {"x", {"", "", "", "", "x", "", "x", ""}},
        {"//anna:secret@server/y/d/f.txt", {"", "anna", "secret", "server", "y", "d/f.txt", "f", ".txt"}},
        {"//anna@server/y/d/f.txt", {"", "anna", "", "server", "y", "d/f.txt", "f", ".txt"}},
        {"anna@server/y/d", {"", "anna", "", "server", "y", "d", "d", ""}},
    };
    for (const Case& c : cases) {
        for (int component = 0; component < 8; ++component) {
            UrlParse parse(c.text);
            // The file name is read through getFilename because that method has a fallback for
            // names without an extension, such as "/x/file".
            OMString value = component == UrlParse::FILENAME ? parse.getFilename() : parse.Parse(component);
            EXPECT_EQ(value.str(), std::string(c.parts[component])) << c.text << " component " << component;
        }
    }
}

TEST(UrlParse, BackslashesAreRewrittenOnlyWhereTheParsePassed)
{
    UrlParse parse("\\x\\dir\\f");
    EXPECT_EQ(parse.getShare().str(), "x");
    // The parse stopped at the slash after the share, so the last backslash is untouched until
    // getPath reads on to the end.
    EXPECT_EQ(parse.getM_Url().str(), "/x/dir\\f");
    EXPECT_EQ(parse.getPath().str(), "dir/f");
    EXPECT_EQ(parse.getM_Url().str(), "/x/dir/f");

    UrlParse outOfRange("\\a\\b");
    // A component number outside 0 to 7 matches nothing and gives an empty text, yet the parse
    // still runs and rewrites the backslashes.
    EXPECT_EQ(outOfRange.Parse(9).str(), "");
    EXPECT_EQ(outOfRange.Parse(-1).str(), "");
    EXPECT_EQ(outOfRange.getM_Url().str(), "/a/b");
}

TEST(UrlParse, DirectoryFileNameAndRawSubstrings)
{
    struct Case {
        const char* text;
        const char* directory;
        const char* withExtension;
    } cases[] = {{"/x/dir/file.spx", "/x/dir", "file.spx"}, {"file.spx", "", "file.spx"}, {"/file", "", ""},
                 {"/x/file", "/x", "file"}, {"\\x\\a.b", "\\x", "a.b"}};
    for (const Case& c : cases) {
        UrlParse parse(c.text);
        // The cut is made at the last separator of either kind, and the text keeps its
        // backslashes: "\x\a.b" gives "\x".
        EXPECT_EQ(parse.getDirectory().str(), c.directory) << c.text;
        UrlParse again(c.text);
        EXPECT_EQ(again.getFilenameWithExtension().str(), c.withExtension) << c.text;
    }
    UrlParse parse("abcdef");
    // Both ends are inclusive, so 1 to 3 gives three characters. A reversed range, or an end past
    // the text, gives an empty string instead of a shortened one.
    EXPECT_EQ(parse.retString(1, 3).str(), "bcd");
    EXPECT_EQ(parse.retString(3, 1).str(), "");
    EXPECT_EQ(parse.retString(4, 40).str(), "");
    // The fallback restores the held text.
    UrlParse plain("/x/file");
    plain.getFilename();
    EXPECT_EQ(plain.getM_Url().str(), "/x/file");
}
