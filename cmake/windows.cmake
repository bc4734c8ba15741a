# The Windows side: the Win32 adapter, the DLL, and the Windows test programs run under Wine.

include(cmake/adapter.cmake)

# The product, in a build of its own under dll/: the DLL's toolchain file gives it one thread model
# throughout, the test programs keep theirs. It is written beside the test programs, which load it from
# there. The build runs each time, so that a change to any source reaches the DLL.
include(ExternalProject)
if(NOT WORDPLUCK_DLL_TOOLCHAIN)
  message(FATAL_ERROR "The toolchain file names no toolchain file for Wordpluck.dll (WORDPLUCK_DLL_TOOLCHAIN)")
endif()
ExternalProject_Add(Wordpluck
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/dll
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${WORDPLUCK_DLL_TOOLCHAIN} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DWORDPLUCK_DLL_ONLY=ON -DWORDPLUCK_DLL_DIR=${CMAKE_BINARY_DIR}/bin
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

# The toolchain's shared C runtime, which a test loads into the process before the DLL, as another
# plug-in of the editor may.
string(REPLACE "-posix" "-win32" WORDPLUCK_DLL_CXX "${CMAKE_CXX_COMPILER}")
execute_process(COMMAND ${WORDPLUCK_DLL_CXX} -print-libgcc-file-name
                OUTPUT_VARIABLE WORDPLUCK_DLL_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE WORDPLUCK_DLL_CXX_FOUND ERROR_QUIET)
if(NOT WORDPLUCK_DLL_CXX_FOUND EQUAL 0 OR NOT EXISTS "${WORDPLUCK_DLL_LIBGCC}")
  message(FATAL_ERROR "${WORDPLUCK_DLL_CXX} is missing: run tools/install-deps.sh build")
endif()
get_filename_component(WORDPLUCK_DLL_RUNTIME_DIR "${WORDPLUCK_DLL_LIBGCC}" DIRECTORY)

# What the Windows test programs alone share: their temporary folders and files, the capture of
# debugger output, the count of the process's handles and the tests' own windows.
add_library(wordpluck_winshared STATIC
  tests/winshared/HandleCount.cpp
  tests/winshared/TempFolder.cpp
  tests/winshared/TraceCapture.cpp
  tests/winshared/ListLook.cpp
  tests/winshared/TestWindow.cpp
)
target_include_directories(wordpluck_winshared PUBLIC tests)
target_compile_options(wordpluck_winshared PRIVATE ${WORDPLUCK_WARNINGS})

# The kit for driving the real DLL, then the Windows test programs. Each folder must be there: a tree
# that lacks one fails here rather than build without its tests.
foreach(dir IN ITEMS tests/dllkit tests/win32 tests/runtime tests/e2e tests/input tests/shots tests/soak)
  add_subdirectory(${dir})
endforeach()

# The benchmarks: built with the tests, run by hand or by tools/bench.sh (see README).
function(wordpluck_benchmark name source)
  add_executable(${name} tests/bench/${source})
  target_link_libraries(${name} PRIVATE wordpluck_dllkit)
  target_compile_options(${name} PRIVATE ${WORDPLUCK_WARNINGS})
  target_link_options(${name} PRIVATE -municode)
  add_dependencies(${name} Wordpluck)
endfunction()
wordpluck_benchmark(bench_find_in_files FindInFilesBench.cpp)
wordpluck_benchmark(bench_held_button HeldButtonBench.cpp)
