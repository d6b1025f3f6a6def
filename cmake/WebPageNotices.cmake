# The notices of the web page's WebAssembly module, VARNIX_MODULE_NOTICES
# (build/web/module/THIRD-PARTY-NOTICES.txt): the exact version and license text
# of the other people's code compiled into it, read from this build (pugixml's
# sources, the nlohmann-json headers, Debian's emscripten package and its
# copyright file). Written at configure time; web/build.mjs puts it into the
# page's THIRD-PARTY-NOTICES.txt with the npm packages the page's script bundles.
set(VARNIX_MODULE_NOTICES "${PROJECT_BINARY_DIR}/module/THIRD-PARTY-NOTICES.txt")
set(VARNIX_NOTICES "${VARNIX_MODULE_NOTICES}")
include(NoticeText)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

varnix_pugixml_version(pugixml_version pugixml_source)
varnix_nlohmann_json_version(json_version json_package json_package_version)
set(emscripten_version UNDETERMINED)
if(EXISTS "${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt")
  file(STRINGS "${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt" emscripten_version LIMIT_COUNT 1)
endif()
varnix_debian_package("${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt" emscripten_package emscripten_package_version)

file(WRITE "${VARNIX_NOTICES}" "The WebAssembly module inside varnix-page.js contains the following third-party
code, compiled into it:

- pugixml ${pugixml_version} (from the ${pugixml_source}). MIT license; its
  text is below.
- nlohmann-json ${json_version} (header-only; Debian package ${json_package}
  ${json_package_version}). MIT license; its text is below.
- The Emscripten ${emscripten_version} runtime (Debian package ${emscripten_package}
  ${emscripten_package_version}): the module's JavaScript loader and the libraries
  it links, the musl C library, libc++, libc++abi, libunwind and compiler-rt.
  Their licenses are below, from Debian's copyright file for the package: the
  paragraphs of Emscripten's own code and of those libraries, without those of
  its tools, tests and other libraries.
")
varnix_notice_section("pugixml ${pugixml_version}")
varnix_notice_text("${PUGIXML_SOURCE_DIR}/LICENSE.md")
varnix_notice_section("nlohmann-json ${json_version} (from Debian's copyright file of ${json_package})")
varnix_notice_output("${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/copyright_extract.py"
  "/usr/share/doc/${json_package}/copyright" --keep include/)
varnix_notice_section("The Emscripten ${emscripten_version} runtime (from Debian's copyright file of ${emscripten_package})")
varnix_notice_output("${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/copyright_extract.py"
  "/usr/share/doc/${emscripten_package}/copyright"
  --keep system/lib/libc/musl/ system/lib/libcxx/ system/lib/libcxxabi/ system/lib/libunwind/ system/lib/compiler-rt/
  --drop system/lib/compiler-rt/lib/asan/)
