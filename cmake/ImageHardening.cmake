# What a host's security review checks in a binary, for every program and
# library the project builds:
# - a stack protector on the project's own code (and the code compiled with it,
#   such as pugixml): -fstack-protector-strong. On Linux the C library keeps the
#   guard; on Windows modules/image/ does (no libssp, whose start-up would load
#   the system's cryptography DLLs under the loader lock), and its
#   load-configuration directory has the loader randomise the guard;
# - on Windows the NO_SEH flag: the images register no structured exception
#   handler (DWARF unwinding, no fs:0 frames), so none may be dispatched to them.
# Shipped binaries are finished by varnix_finish_binary (cmake/FinishBinary.cmake).
# The Windows parts rely on clang and lld (the project's Windows toolchain); a
# build with another compiler for Windows keeps its own defaults. WebAssembly
# keeps return addresses on the engine's own stack, out of reach of an overrun
# of the module's memory, so the web build needs no guard (and has none).
if(MSVC OR EMSCRIPTEN OR (WIN32 AND NOT CMAKE_C_COMPILER_ID STREQUAL "Clang"))
  return()
endif()
add_compile_options(-fstack-protector-strong)
if(WIN32)
  add_subdirectory("${PROJECT_SOURCE_DIR}/modules/image" "${PROJECT_BINARY_DIR}/modules/image")
  target_compile_options(varnix_image_hardening PRIVATE -fno-stack-protector)
  # Linked into each program and DLL the build makes (never into a static library,
  # so that nothing exported names it).
  set(varnix_is_image "$<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>")
  link_libraries("$<BUILD_INTERFACE:$<${varnix_is_image}:varnix_image_hardening>>")
  add_link_options(LINKER:--no-seh)
endif()
