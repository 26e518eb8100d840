# Shared build settings and helpers for every Amplora target.

include(AmploraTestSuites)

option(AMPLORA_PCH "Precompile the standard headers (and GoogleTest's in the tests) per target" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache takes precompiled headers only when told that their macros and times may differ.
  set(launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_library(amplora_options INTERFACE)
target_compile_options(amplora_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(amplora_options INTERFACE ${CMAKE_SOURCE_DIR})
if(AMPLORA_SANITIZE)
  target_compile_options(amplora_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1)
  target_link_options(amplora_options INTERFACE -fsanitize=address,undefined)
endif()

if(AMPLORA_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # gcc hands the cache a preprocessed file that names the precompiled header.
  target_compile_options(amplora_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

# amplora_no_undefined(<shared library>)
# A shared library must resolve every symbol it uses at link time. clang's sanitizer runtime lives
# in the executable, not in shared libraries, so the sanitizer build under clang leaves the check to
# the release build.
function(amplora_no_undefined target)
  if(NOT (AMPLORA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# amplora_precompile(<target> <header in cmake/>)
# Most of a file's compile time is the standard library's headers; each target parses them once.
function(amplora_precompile target header)
  if(AMPLORA_PCH)
    target_precompile_headers(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/${header}>)
  endif()
endfunction()

# Adds a folder that has its own CMakeLists.txt. A folder it cannot find stops the
# configuration, so a misspelt or moved folder is never silently left out of the build.
function(amplora_add_folder folder)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    message(FATAL_ERROR "amplora_add_folder: ${folder}/CMakeLists.txt not found")
  endif()
  add_subdirectory(${folder})
endfunction()

# amplora_library(NAME <target> [SHARED] [LINK <targets...>] [PRIVATE_LINK <targets...>] [EXCLUDE <files...>])
# Builds one library from every .cpp file of the calling folder, so a new class
# needs no build change. Header-only folders become interface libraries.
function(amplora_library)
  cmake_parse_arguments(ARG "SHARED" "NAME" "LINK;PRIVATE_LINK;EXCLUDE;DIRS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_DIRS})
  set(sources "")
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  if(sources)
    if(ARG_SHARED)
      add_library(${ARG_NAME} SHARED ${sources})
    else()
      add_library(${ARG_NAME} STATIC ${sources})
    endif()
    target_link_libraries(${ARG_NAME} PUBLIC amplora_options ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
    amplora_precompile(${ARG_NAME} PrecompiledStd.h)
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_link_libraries(${ARG_NAME} INTERFACE amplora_options ${ARG_LINK})
  endif()
endfunction()

# amplora_test_folder(<folder> LINK <targets...>)
# One GoogleTest executable per test folder, from every *Test.cpp in it; CTest runs each of its
# suites as one process. Every test folder links the shared test support (tests/support/) and
# waits for the program folder's run-time resources (language workbook, images), so a test target
# built alone finds them.
function(amplora_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE amplora_options ${ARG_LINK} amplora_test_support
                                        GTest::gmock GTest::gtest_main)
  amplora_precompile(${name} PrecompiledTest.h)
  add_dependencies(${name} language_workbook program_images)
  target_compile_definitions(${name} PRIVATE
    AMPLORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    AMPLORA_PROGRAM_DIR="${AMPLORA_PROGRAM_DIR}"
    AMPLORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  amplora_add_test_suites(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    ENVIRONMENT QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1)
endfunction()

# amplora_benchmark(<name> <sources...> LINK <targets...>)
# Google Benchmark executable in bench/; CTest runs it once briefly so it cannot rot.
# Figures that count come from a release build (build/bench/bench_<name>).
function(amplora_benchmark name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE amplora_options ${ARG_LINK} benchmark::benchmark_main)
  amplora_precompile(bench_${name} PrecompiledStd.h)
  if(AMPLORA_TESTS)
    add_test(NAME bench_${name} COMMAND bench_${name} --benchmark_min_time=0.01)
  endif()
endfunction()
