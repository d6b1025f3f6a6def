# CPack's External generator runs this script on the staged install tree: the
# Windows release archive is made by cmake/tools/make_zip.py, with its entries
# sorted and fixed times, so two builds of the same sources give the same zip.
set(varnix_zip "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(
  COMMAND "${CPACK_VARNIX_PYTHON}" "${CPACK_VARNIX_MAKE_ZIP}" "${CPACK_TEMPORARY_DIRECTORY}"
          "${CPACK_PACKAGE_FILE_NAME}" "${varnix_zip}"
  RESULT_VARIABLE varnix_zip_result)
if(NOT varnix_zip_result EQUAL 0)
  message(FATAL_ERROR "make_zip.py failed to pack ${CPACK_TEMPORARY_DIRECTORY}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${varnix_zip}")
