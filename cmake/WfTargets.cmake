# Helpers that give every target of the project the same shape.
#
#  wf_module(NAME <target> [DIR <dir>] [DIRS <dir>...] [SOURCES <file>...] [EXCLUDE <file>...] [DEPS ...] [PRIVATE_DEPS ...])
#     A static library of every *.cpp in DIR (default: the current folder), or in each of DIRS (a library
#     spread over several folders). Adding a source file to a module's folder needs no CMake edit; re-run
#     the configure step (or let CONFIGURE_DEPENDS do it). SOURCES names the files (relative to DIR)
#     instead, for a folder that holds two libraries; EXCLUDE drops files (absolute paths) from the glob.
#  wf_test(NAME <target> [DIR <dir>] [THREADED] [SERIAL] DEPS ...)
#     A GoogleTest program of every *.cpp in DIR, registered with CTest. THREADED suites (worker threads
#     of their own) are also run under ThreadSanitizer by scripts/test.sh (label wf_tsan). SERIAL suites
#     (whole programs driven in real time) run alone, so a loaded machine cannot starve them.
#  wf_program(NAME <target> SOURCES ... DEPS ...)
#     An executable (the programs and the tools' command-line front ends), built when WF_BUILD_PROGRAMS is on.
#  wf_bench(NAME <target> SOURCES ... DEPS ...)
#  wf_fuzz(NAME <target> SOURCES ... DEPS ... [MAX_LEN <bytes>])  (MAX_LEN: inputs larger than libFuzzer's default)

# Warnings that matter, on our own code only.
function(wf_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  endif()
endfunction()

# Sanitizers are chosen for the whole build tree, so they are added to each target here.
function(wf_sanitize target)
  if(WF_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${WF_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=${WF_SANITIZE})
  endif()
  if(WF_BUILD_FUZZ)
    # No recovery: a sanitizer report ends the run, so libFuzzer keeps the input as a reproducer.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

function(wf_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DIRS;SOURCES;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT M_DIRS)
    set(M_DIRS ${M_DIR})
  endif()
  set(_src)
  set(_hdr)
  if(M_SOURCES)
    foreach(_f ${M_SOURCES})
      list(APPEND _src ${M_DIR}/${_f})
      get_filename_component(_base ${_f} NAME_WE)
      if(EXISTS ${M_DIR}/${_base}.h)
        list(APPEND _hdr ${M_DIR}/${_base}.h)
      endif()
    endforeach()
  else()
    foreach(_d ${M_DIRS})
      file(GLOB _s CONFIGURE_DEPENDS ${_d}/*.cpp ${_d}/*.c)
      file(GLOB _h CONFIGURE_DEPENDS ${_d}/*.h)
      list(APPEND _src ${_s})
      list(APPEND _hdr ${_h})
    endforeach()
  endif()
  if(M_EXCLUDE)
    list(REMOVE_ITEM _src ${M_EXCLUDE})
    list(REMOVE_ITEM _hdr ${M_EXCLUDE})
  endif()
  add_library(${M_NAME} STATIC ${_src} ${_hdr})
  target_link_libraries(${M_NAME} PUBLIC wf_includes ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_target_properties(${M_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  wf_warnings(${M_NAME})
  wf_sanitize(${M_NAME})
endfunction()

function(wf_test)
  cmake_parse_arguments(T "THREADED;SERIAL" "NAME;DIR" "DEPS" ${ARGN})
  set(_serial FALSE)
  set(_timeout)
  if(T_SERIAL)
    set(_serial TRUE)
    # The program cases wait for states of the real program, some for its own timers of a minute and more,
    # which run slow when the machine is busy: they get more time than the test command's default.
    set(_timeout TIMEOUT 900)
  endif()
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  add_executable(${T_NAME} ${_src})
  target_link_libraries(${T_NAME} PRIVATE wf_includes ${T_DEPS} wf_test_support GTest::gmock)
  wf_warnings(${T_NAME})
  wf_sanitize(${T_NAME})
  # The test main (tests/support/TestMain.cpp) makes every run headless, with a private settings store.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "$<IF:$<BOOL:${T_THREADED}>,wf_tsan,wf>" RUN_SERIAL ${_serial} ${_timeout}
    DISCOVERY_TIMEOUT 60)
endfunction()

function(wf_program)
  cmake_parse_arguments(P "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT WF_BUILD_PROGRAMS)
    return()
  endif()
  add_executable(${P_NAME} ${P_SOURCES})
  target_link_libraries(${P_NAME} PRIVATE wf_includes ${P_DEPS})
  wf_warnings(${P_NAME})
  wf_sanitize(${P_NAME})
endfunction()

function(wf_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE wf_includes ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  wf_warnings(${B_NAME})
endfunction()

function(wf_fuzz)
  cmake_parse_arguments(F "" "NAME;MAX_LEN" "SOURCES;DEPS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE wf_includes ${F_DEPS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=all)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_property(GLOBAL APPEND PROPERTY WF_FUZZ_TARGETS ${F_NAME})
  # fuzz-targets.txt: one target a line, with the libFuzzer options the test command passes to it.
  set(_line ${F_NAME})
  if(F_MAX_LEN)
    string(APPEND _line " -max_len=${F_MAX_LEN}")
  endif()
  set_property(GLOBAL APPEND PROPERTY WF_FUZZ_LINES "${_line}")
endfunction()

# One include root for the whole project: "R4Base/files/File.h", "platform/base/Paths.h",
# "client/net/CAPISocket.h", "tools/fixtures/BinaryWriter.h", "tests/support/LogCapture.h".
add_library(wf_includes INTERFACE)
target_include_directories(wf_includes INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})

# An engine module: a wf_module that R4Base links.
function(r4_module)
  wf_module(${ARGN})
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY WF_R4BASE_MODULES ${M_NAME})
endfunction()

# add_subdirectory for every child folder that has a CMakeLists.txt, so new modules need no edit above them.
macro(wf_add_children)
  file(GLOB _wf_children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _wf_children)
  foreach(_wf_child ${_wf_children})
    if(IS_DIRECTORY ${_wf_child} AND EXISTS ${_wf_child}/CMakeLists.txt)
      add_subdirectory(${_wf_child})
    endif()
  endforeach()
endmacro()
