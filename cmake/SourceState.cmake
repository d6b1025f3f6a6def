# varnix_read_source_state(SOURCE_DIR GIT GIVEN_COMMIT GIVEN_MODIFIED OUT_COMMIT OUT_MODIFIED)
#
# The commit the sources are, and whether they differ from it. GIVEN_COMMIT (the
# cache setting VARNIX_SOURCE_COMMIT) is taken as it is, with GIVEN_MODIFIED;
# else git answers when SOURCE_DIR is a checkout of its own (modified: any
# tracked file changed or any file git does not ignore added); else
# cmake/source-commit.txt, which `git archive` fills in (export-subst) and a copy
# of a working tree may fill in with "<commit> modified"; else no known commit.
# Used when configuring and by tools/source_state.cmake at every build.
function(varnix_read_source_state source_dir git given_commit given_modified out_commit out_modified)
  set(commit "${given_commit}")
  set(modified "${given_modified}")
  if(NOT commit AND git)
    execute_process(COMMAND "${git}" -C "${source_dir}" rev-parse --show-toplevel HEAD
                    OUTPUT_VARIABLE lines RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" lines "${lines}")
    list(LENGTH lines count)
    if(NOT failed AND count EQUAL 2)
      list(GET lines 0 top)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" source)
      if(top STREQUAL source)
        list(GET lines 1 commit)
        execute_process(COMMAND "${git}" -C "${source_dir}" status --porcelain
                        OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        # A tree git cannot read is not called clean.
        if(failed OR changes)
          set(modified TRUE)
        else()
          set(modified FALSE)
        endif()
      endif()
    endif()
  endif()
  if(NOT commit)
    file(STRINGS "${source_dir}/cmake/source-commit.txt" recorded LIMIT_COUNT 1)
    if(recorded MATCHES "^([0-9a-f]+)( modified)?$")
      set(commit "${CMAKE_MATCH_1}")
      if(CMAKE_MATCH_2)
        set(modified TRUE)
      endif()
    endif()
  endif()
  if(NOT commit MATCHES "^[0-9a-f]+$")
    set(commit "")
    set(modified FALSE)
  endif()
  if(modified)
    set(modified TRUE)
  else()
    set(modified FALSE)
  endif()
  set(${out_commit} "${commit}" PARENT_SCOPE)
  set(${out_modified} "${modified}" PARENT_SCOPE)
endfunction()

# varnix_describe_source_state(VERSION COMMIT MODIFIED OUT_PRODUCT_VERSION OUT_COMMENTS):
# ProductVersion <version>+<12 digits>[.modified] and the Comments naming the commit whole.
function(varnix_describe_source_state version commit modified out_product_version out_comments)
  if(commit)
    string(SUBSTRING "${commit}" 0 12 short)
    set(product "${version}+${short}")
    set(comments "Built from commit ${commit}")
    if(modified)
      string(APPEND product ".modified")
      string(APPEND comments " with changes not committed")
    endif()
  else()
    set(product "${version}")
    set(comments "Built from sources of no known commit")
  endif()
  set(${out_product_version} "${product}" PARENT_SCOPE)
  set(${out_comments} "${comments}" PARENT_SCOPE)
endfunction()
