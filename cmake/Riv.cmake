# Every library is built twice: once for the desktop program and once for the
# handheld program. RIV_HANDHELD selects the build at compile time.
set(RIV_BUILDS desktop handheld)

set(RIV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wcast-align -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang also flags every float that initialises or is passed as a double,
  # which the plot and report code does on purpose; g++ keeps the check for
  # float arithmetic that is widened.
  list(APPEND RIV_WARNINGS -Wno-double-promotion)
endif()
# Off by default, so a newer compiler's new warning does not stop someone's
# build; tools/test and CI turn it on.
if(RIV_WERROR)
  list(APPEND RIV_WARNINGS -Werror)
endif()

if(RIV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(RIV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(_riv_build_defs target build)
  if(build STREQUAL "handheld")
    target_compile_definitions(${target} PUBLIC RIV_HANDHELD=1)
  else()
    target_compile_definitions(${target} PUBLIC RIV_HANDHELD=0)
  endif()
  target_compile_options(${target} PRIVATE ${RIV_WARNINGS})
endfunction()

# riv_library(NAME SOURCES ... [DEPS lib ...] [EXTERNAL target ...] [UI])
# Creates NAME_desktop and NAME_handheld. DEPS name other riv libraries
# (without the suffix); EXTERNAL are ordinary link targets. UI libraries are
# skipped in the fuzz build. The name tells the side: a library that links
# the UI kit is marked UI and its name ends in _ui; a core links no _ui library.
function(riv_library name)
  cmake_parse_arguments(A "UI" "" "SOURCES;DEPS;EXTERNAL" ${ARGN})
  if(A_UI AND NOT name MATCHES "_ui$")
    message(FATAL_ERROR "riv_library(${name}): a UI library's name ends in _ui")
  elseif(NOT A_UI AND name MATCHES "_ui$")
    message(FATAL_ERROR "riv_library(${name}): a name ending in _ui is for UI libraries")
  endif()
  foreach(d IN LISTS A_DEPS)
    if(NOT A_UI AND d MATCHES "_ui$")
      message(FATAL_ERROR "riv_library(${name}): a core library cannot link ${d}")
    endif()
  endforeach()
  if(RIV_FUZZ AND A_UI)
    return()
  endif()
  foreach(build IN LISTS RIV_BUILDS)
    set(t ${name}_${build})
    add_library(${t} STATIC ${A_SOURCES})
    target_include_directories(${t} PUBLIC ${PROJECT_SOURCE_DIR})
    _riv_build_defs(${t} ${build})
    foreach(d IN LISTS A_DEPS)
      target_link_libraries(${t} PUBLIC ${d}_${build})
    endforeach()
    if(A_EXTERNAL)
      target_link_libraries(${t} PUBLIC ${A_EXTERNAL})
    endif()
  endforeach()
endfunction()

# riv_runtime_folder(VAR NAME): a private runtime folder (mode 0700) for one test.
function(riv_runtime_folder var name)
  set(rt ${CMAKE_BINARY_DIR}/runtime/${name})
  file(MAKE_DIRECTORY ${rt})
  file(CHMOD ${rt} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${var} ${rt} PARENT_SCOPE)
endfunction()

# riv_test(NAME SOURCES ... DEPS ... [DESKTOP_ONLY | HANDHELD_ONLY]): one
# GoogleTest executable per build, each registered with CTest; a test of one
# build only is made for that build alone, so no entry runs zero tests.
# Every test links the shared test support (tests/support) and its main,
# which fails a binary without tests. A test that links a UI library (a _ui
# name) can drive dialogs, so its main installs the driver check: a test
# whose test driver ends with problems fails.
function(riv_test name)
  cmake_parse_arguments(A "DESKTOP_ONLY;HANDHELD_ONLY" "" "SOURCES;DEPS;EXTERNAL;ENV" ${ARGN})
  set(builds ${RIV_BUILDS})
  if(A_DESKTOP_ONLY AND A_HANDHELD_ONLY)
    message(FATAL_ERROR "riv_test(${name}): DESKTOP_ONLY and HANDHELD_ONLY exclude each other")
  elseif(A_DESKTOP_ONLY)
    set(builds desktop)
  elseif(A_HANDHELD_ONLY)
    set(builds handheld)
  endif()
  set(main test_main)
  foreach(d IN LISTS A_DEPS)
    if(d MATCHES "_ui$")
      set(main test_driver_check_ui)
    endif()
  endforeach()
  foreach(build IN LISTS builds)
    set(t ${name}_${build})
    add_executable(${t} ${A_SOURCES})
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    _riv_build_defs(${t} ${build})
    foreach(d IN LISTS A_DEPS)
      target_link_libraries(${t} PRIVATE ${d}_${build})
    endforeach()
    target_link_libraries(${t} PRIVATE ${main}_${build} test_support_${build} ${A_EXTERNAL} GTest::gtest GTest::gmock)
    target_compile_definitions(${t} PRIVATE RIV_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${t} COMMAND ${t})
    # Each test gets its own runtime folder, so instance locks of tests that
    # run in parallel never meet.
    riv_runtime_folder(rt ${t})
    set_tests_properties(${t} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${rt};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp;${A_ENV}" TIMEOUT 600)
  endforeach()
endfunction()

# riv_fuzz(NAME SOURCES ... DEPS ...): a libFuzzer target over the desktop
# and the handheld build of the libraries.
function(riv_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT RIV_FUZZ)
    return()
  endif()
  foreach(build IN LISTS RIV_BUILDS)
    set(t fuzz_${name}_${build})
    add_executable(${t} ${A_SOURCES})
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
    _riv_build_defs(${t} ${build})
    foreach(d IN LISTS A_DEPS)
      target_link_libraries(${t} PRIVATE ${d}_${build})
    endforeach()
    target_link_options(${t} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

# riv_bench(NAME SOURCES ... DEPS ...): a Google Benchmark executable (desktop build).
function(riv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;EXTERNAL" ${ARGN})
  set(t bench_${name})
  add_executable(${t} ${A_SOURCES})
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
  _riv_build_defs(${t} desktop)
  foreach(d IN LISTS A_DEPS)
    target_link_libraries(${t} PRIVATE ${d}_desktop)
  endforeach()
  target_link_libraries(${t} PRIVATE ${A_EXTERNAL} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, so
# each subsystem lands its own folder without editing a shared list.
macro(riv_add_subdirectories)
  file(GLOB _riv_subdirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _riv_subdirs)
  foreach(_riv_d IN LISTS _riv_subdirs)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_riv_d} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_riv_d}/CMakeLists.txt)
      add_subdirectory(${_riv_d})
    endif()
  endforeach()
endmacro()
