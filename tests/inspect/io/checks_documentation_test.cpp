#include "varnix_shipped_docs/checks_documentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Varnix::ShippedDocs::findChecksDocumentation;

struct Layout {
    const char* name;
    const char* toolFolder;
    std::vector<const char*> files;    // made under the layout's root
    std::vector<const char*> folders;  // likewise
    const char* found;                 // what the tool links to; null: nothing
};

// The layouts users take the tools in, from the tool's own folder.
const Layout kLayouts[] = {
    // The package on Linux, and the build folder on both targets.
    {"bin beside share/doc/varnix", "bin", {"share/doc/varnix/inspect.md"}, {}, "share/doc/varnix/inspect.md"},
#ifdef _WIN32
    {"the archive's tools beside docs", "tools", {"docs/inspect.md"}, {}, "docs/inspect.md"},
    {"the installed copy before the build folder's", "tools",
     {"docs/inspect.md", "share/doc/varnix/inspect.md"}, {}, "docs/inspect.md"},
#else
    {"the archive's layout is no Linux package", "tools", {"docs/inspect.md"}, {}, nullptr},
#endif
    {"no copy", "bin", {}, {"share/doc/varnix"}, nullptr},
    {"a folder is no copy", "bin", {}, {"share/doc/varnix/inspect.md"}, nullptr},
    {"another folder's copy is not the tool's", "bin", {"docs/other/inspect.md"}, {}, nullptr},
};

TEST(ChecksDocumentation, IsFoundFromTheToolsFolderInEveryLayout) {
    // A name of its own for each run, so builds tested at once on one machine
    // (and one Wine prefix) never share the folder.
    const std::string run = std::to_string(std::random_device{}());
    const fs::path base = fs::temp_directory_path() / fs::u8path(u8"varnix shipped docs \u00e9 " + run);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        fs::remove_all(base);
        fs::create_directories(base / layout.toolFolder);
        for (const char* folder : layout.folders) fs::create_directories(base / folder);
        for (const char* file : layout.files) {
            fs::create_directories((base / file).parent_path());
            std::ofstream(base / file) << "# Checks\n";
        }
        const std::optional<fs::path> found = findChecksDocumentation(base / layout.toolFolder);
        if (layout.found) {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, (base / layout.found).lexically_normal());
        } else {
            EXPECT_FALSE(found) << found->string();
        }
    }
    fs::remove_all(base);
}

}  // namespace
