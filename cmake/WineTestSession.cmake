# Tests of the Windows build run under Wine. Before ctest runs them, it starts
# the Wine session itself (cmake/tools/start_wine_session.sh says why).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
get_filename_component(varnix_wine_dir "${CMAKE_CROSSCOMPILING_EMULATOR}" DIRECTORY)
find_program(VARNIX_WINESERVER wineserver HINTS "${varnix_wine_dir}")
if(NOT VARNIX_WINESERVER)
  return()
endif()
file(WRITE "${CMAKE_BINARY_DIR}/CTestCustom.cmake"
  "set(CTEST_CUSTOM_PRE_TEST \"sh \\\"${PROJECT_SOURCE_DIR}/cmake/tools/start_wine_session.sh\\\" \\\"${VARNIX_WINESERVER}\\\" \\\"${CMAKE_CROSSCOMPILING_EMULATOR}\\\"\")\n")
