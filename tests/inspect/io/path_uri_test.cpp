/*
 * Compares pathUri's output with a table of POSIX, Windows and relative paths.
 */
#include "varnix_text/path_uri.h"

#include <gtest/gtest.h>

namespace {

TEST(PathUri, AbsolutePathsAreFileUrisAndRelativeOnesStayRelative) {
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/opt/varnix/share/doc/varnix/inspect.md", "file:///opt/varnix/share/doc/varnix/inspect.md"},
        {"C:\\Program Files\\Varnix\\docs\\inspect.md", "file:///C:/Program%20Files/Varnix/docs/inspect.md"},
        {"C:/Users/a/presets.xml", "file:///C:/Users/a/presets.xml"},
        {"\\\\server\\share\\a.xml", "file:////server/share/a.xml"},
        {"presets\\a.xml", "presets/a.xml"},
        {"./a b.xml", "./a%20b.xml"},
        // Bytes a URI cannot hold as they are: UTF-8, '#', '%', ':' after the drive, '?'.
        {"/home/a b/caf\xC3\xA9/#1%/x:y?.md", "file:///home/a%20b/caf%C3%A9/%231%25/x%3Ay%3F.md"},
        {"1:2.xml", "1%3A2.xml"},  // no drive letter: relative
        {"", ""},
    };
    for (const auto& each : cases) EXPECT_EQ(Varnix::Text::pathUri(each.path), each.uri) << each.path;
}

}  // namespace
