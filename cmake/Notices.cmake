# THIRD-PARTY-NOTICES.txt: the exact version and the license text of every piece
# of other people's code that the shipped binaries contain, read from what this
# build really compiles and links (pugixml's header, GCC's and mingw-w64's own
# headers, the Debian packages the libraries come from). Written at configure
# time into the build folder; Install.cmake ships it. Anything that cannot be
# determined is written as "UNDETERMINED", which the archive check rejects.
set(VARNIX_NOTICES "${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt")
set(varnix_licenses "${PROJECT_SOURCE_DIR}/packaging/licenses")
include(NoticeText)


file(WRITE "${VARNIX_NOTICES}" "Third-party notices for Varnix ${PROJECT_VERSION}

Varnix itself is under the MIT license (LICENSE).

")

if(NOT WIN32)
  file(APPEND "${VARNIX_NOTICES}" "The Linux libraries and programs contain no
third-party code: they link the system's pugixml, libstdc++ and libgcc
dynamically, under those packages' own licenses.
")
  return()
endif()

# What the Windows binaries contain, and where each piece comes from.
varnix_pugixml_version(pugixml_version pugixml_source)

if(VARNIX_MINGW_GCC_DIR)
  set(gcc_dir "${VARNIX_MINGW_GCC_DIR}")
else()
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++.a OUTPUT_VARIABLE libstdcxx
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(gcc_dir "${libstdcxx}" DIRECTORY)
endif()
varnix_header_define("${gcc_dir}/include/c++/i686-w64-mingw32/bits/c++config.h" __GLIBCXX__ libstdcxx_date)
varnix_header_define("${gcc_dir}/include/c++/i686-w64-mingw32/bits/c++config.h" _GLIBCXX_RELEASE gcc_release)
# Each piece is credited to the package that installed the very file linked:
# libstdc++ and its headers come with g++-mingw-w64-..., libgcc, libgcc_eh and
# crtbegin/crtend with gcc-mingw-w64-..., in the thread model of the GCC folder.
varnix_debian_package("${gcc_dir}/libstdc++.a" libstdcxx_package libstdcxx_package_version)
varnix_debian_package("${gcc_dir}/libgcc.a" libgcc_package libgcc_package_version)
string(REGEX REPLACE "-.*" "" gcc_version "${libstdcxx_package_version}")

if(VARNIX_MINGW_SYSROOT)
  set(mingw_root "${VARNIX_MINGW_SYSROOT}")
else()
  set(mingw_root "${CMAKE_FIND_ROOT_PATH}")
endif()
varnix_header_version("${mingw_root}/include/_mingw_mac.h" mingw_version __MINGW64_VERSION_ MAJOR MINOR BUGFIX)
varnix_debian_package("${mingw_root}/lib/libmingwex.a" mingw_package mingw_package_version)
# libstdc++ of the posix thread model runs on winpthreads; the win32 model's does not.
set(mingw_parts "its start-up code, libmingw32, libmingwex and the import
  stubs for msvcrt.dll and Windows' DLLs")
set(mingw_folders mingw-w64-crt/)
if(gcc_dir MATCHES "-posix/?$")
  string(APPEND mingw_parts ", and the winpthreads library")
  list(APPEND mingw_folders mingw-w64-libraries/winpthreads/)
endif()

# The tools that are built, and what they contain besides the runtime.
set(tools)
foreach(tool IN ITEMS varnix-inspect varnix-language-server)
  if(TARGET ${tool})
    list(APPEND tools ${tool}.exe)
  endif()
endforeach()
set(json_tools ${tools})  # both write JSON with nlohmann-json
list(JOIN tools ", " tool_list)
set(binaries "varnix.dll, the stand-in kestrin.dll")
if(tools)
  string(APPEND binaries ", ${tool_list}")
endif()
set(pugixml_binaries varnix.dll ${tools})
list(JOIN pugixml_binaries ", " pugixml_binaries)

file(APPEND "${VARNIX_NOTICES}" "The Windows binaries (${binaries}) contain the following
third-party code, compiled into them or linked statically:

- pugixml ${pugixml_version} (from the ${pugixml_source}), in ${pugixml_binaries}.
  MIT license; its text is below.
- The GCC ${gcc_version} runtime, in every binary: libstdc++ (GCC ${gcc_release},
  __GLIBCXX__ ${libstdcxx_date}; Debian package ${libstdcxx_package} ${libstdcxx_package_version}),
  and libgcc, libgcc_eh and the start-up objects crtbegin.o and crtend.o
  (Debian package ${libgcc_package} ${libgcc_package_version}). GNU General Public
  License version 3 with the GCC Runtime Library Exception, version 3.1; both
  texts are below. The exception permits shipping these binaries under Varnix's
  own license. The build links a copy of libstdc++.a in which each COMDAT unwind
  record has gained the symbol that ties it to its function (for the lld linker);
  no code or data was changed. libstdc++'s headers, compiled in as inline code,
  descend from the Hewlett-Packard and Silicon Graphics STL, whose notices are below.
- The mingw-w64 ${mingw_version} runtime: ${mingw_parts} (Debian package ${mingw_package}
  ${mingw_package_version}), in every binary. Their licenses (ZPL 2.1 and those
  of the files listed apart) are below, from Debian's copyright file for the
  package: the paragraphs of the runtime that is linked, without those of the
  package's tools and of headers Varnix does not use.
")
if(json_tools)
  list(JOIN json_tools ", " json_tool_list)
  varnix_nlohmann_json_version(json_version json_package json_package_version)
  file(APPEND "${VARNIX_NOTICES}" "- nlohmann-json ${json_version} (header-only; Debian package ${json_package}
  ${json_package_version}), in ${json_tool_list}. MIT license; its text is below.
")
endif()


find_package(Python3 REQUIRED COMPONENTS Interpreter)
varnix_notice_section("pugixml ${pugixml_version}")
varnix_notice_text("${PUGIXML_SOURCE_DIR}/LICENSE.md")
varnix_notice_section("GCC Runtime Library Exception, version 3.1 (libstdc++, libgcc, crtbegin, crtend)")
varnix_notice_text("${varnix_licenses}/GCC-exception-3.1.txt")
varnix_notice_section("GNU General Public License, version 3 (libstdc++, libgcc, crtbegin, crtend, with the exception above)")
varnix_notice_text("${varnix_licenses}/GPL-3.0.txt")
varnix_notice_section("The Hewlett-Packard and Silicon Graphics notices of libstdc++'s STL headers")
varnix_notice_output("${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/stl_notices.py" "${gcc_dir}/include/c++")
varnix_notice_section("mingw-w64 ${mingw_version} runtime (from Debian's copyright file of ${mingw_package})")
varnix_notice_output("${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/copyright_extract.py"
  "/usr/share/doc/${mingw_package}/copyright" --keep ${mingw_folders}
  --drop mingw-w64-crt/profile/ mingw-w64-libraries/winpthreads/tests_pthread/)
if(json_tools)
  varnix_notice_section("nlohmann-json ${json_version} (from Debian's copyright file of ${json_package})")
  varnix_notice_output("${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/copyright_extract.py"
    "/usr/share/doc/${json_package}/copyright" --keep include/)
endif()
