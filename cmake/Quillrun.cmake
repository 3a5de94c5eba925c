# quillrun_library(<target> [EXCLUDE <regex>] [DEPS <targets>...])
# One library per source folder; its sources are every .cpp below the folder except
# main programs (files named Main.cpp), which get executables of their own, and those
# matching EXCLUDE (a subfolder that is a library of its own).
function(quillrun_library target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  # A web/ folder holds the browser's side of a platform seam; the browser build leaves out
  # the desktop side it replaces.
  if(QUILLRUN_WEB)
    list(FILTER sources EXCLUDE REGEX "${QUILLRUN_WEB_REPLACED}")
  else()
    list(FILTER sources EXCLUDE REGEX "/web/")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC quillrun_options ${ARG_DEPS})
endfunction()

# quillrun_tests(<target> <folder> [EXCLUDE <regex>] [DEPS <targets>...])
# One GoogleTest program per mirrored test folder.
function(quillrun_tests target folder)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE quillrun_options quillrun_testsupport ${ARG_DEPS}
                        GTest::gtest GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
