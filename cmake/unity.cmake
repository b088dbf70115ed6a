# Unity builds: each target's sources are compiled in batches, each batch one translation unit that includes
# its sources in turn, so the renderer's, the toolkit's and the test framework's headers are read, and their
# templates made, once a batch instead of once a file. On by default (a developer may configure with
# -DCMAKE_UNITY_BUILD=OFF to compile each file on its own, or choose another CMAKE_UNITY_BUILD_BATCH_SIZE).
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# qem_unity_apart(<target> REASON <why> <source>...): the sources are compiled on their own, out of the target's
# batches, for the reason given (a file whose helpers share a name with another file's, or whose headers define
# macros that break the files after it). Each must be a source of the target: a file kept apart is still
# compiled, and scripts/lint.sh takes no name given here as one that builds.
function(qem_unity_apart target)
  cmake_parse_arguments(U "" "REASON" "" ${ARGN})
  if(NOT U_REASON OR NOT U_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qem_unity_apart(${target}): give the REASON and the sources kept apart")
  endif()
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_known)
  foreach(_source ${_sources})
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
    list(APPEND _known ${_path})
  endforeach()
  set(_apart)
  foreach(_source ${U_UNPARSED_ARGUMENTS})
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT _path IN_LIST _known)
      message(FATAL_ERROR "qem_unity_apart(${target}): ${_source} is no source of ${target}; name it among the "
                          "target's sources first")
    endif()
    list(APPEND _apart ${_path})
  endforeach()
  set_source_files_properties(${_apart} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
