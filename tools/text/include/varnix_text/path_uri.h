// A file name as the tools' links and logs write it as a URI reference.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Text {

// `path`'s bytes (UTF-8) with '\\' read as '/' and every byte outside the
// unreserved characters and '/' percent-encoded; an absolute path (a leading
// '/' or '\\', or a drive letter) as a file URI: "C:\\a b.xml" is
// "file:///C:/a%20b.xml", "/opt/x.md" "file:///opt/x.md"; a relative one stays
// relative: "presets/a.xml".
std::string pathUri(std::string_view path);

}  // namespace Varnix::Text
