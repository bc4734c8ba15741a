# The Windows side: the Win32 adapter, the DLL, and the Windows test programs run under Wine.

add_library(wordpluck_win32 STATIC
  src/platform/win32/Framework.cpp
  src/platform/win32/Win32DebugWindow.cpp
  src/platform/win32/Win32Files.cpp
  src/platform/win32/Win32Menus.cpp
  src/platform/win32/Win32Windows.cpp
  src/platform/win32/Win32Platform.cpp
)
target_link_libraries(wordpluck_win32 PUBLIC wordpluck_core)
target_compile_options(wordpluck_win32 PRIVATE ${WORDPLUCK_WARNINGS})

# The product: exports, resources and the module-definition file over the core and the adapter.
# The 32-bit exports are __stdcall and decorated, the 64-bit ones plain: one .def file for each.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(WORDPLUCK_DEF src/plugin/Wordpluck64.def)
  set(WORDPLUCK_ARCH x64)
else()
  set(WORDPLUCK_DEF src/plugin/Wordpluck.def)
  set(WORDPLUCK_ARCH x86)
endif()
add_library(Wordpluck SHARED
  src/plugin/exports.cpp
  src/plugin/TerminateHandler.cpp
  src/platform/win32/LibraryEntry.cpp
  src/platform/win32/ThreadStorage.cpp
  src/platform/win32/FrameTables.cpp
  ${WORDPLUCK_DEF}
  src/plugin/resources/Wordpluck.rc
)
set_target_properties(Wordpluck PROPERTIES PREFIX "" OUTPUT_NAME "Wordpluck")
# The resource script pulls these in; a change to any of them rebuilds the resources.
set_source_files_properties(src/plugin/resources/Wordpluck.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/plugin/resources/Wordpluck.manifest;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap103.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap104.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap109.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap110.bmp")
target_link_libraries(Wordpluck PRIVATE wordpluck_win32 wordpluck_core)
target_compile_options(Wordpluck PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${WORDPLUCK_WARNINGS}>)
# Stripped, only the sections something uses, and with no link time stamp, so that two builds of one
# commit give the same bytes.
target_link_options(Wordpluck PRIVATE -s -Wl,--gc-sections -Wl,--no-insert-timestamp)
# The library's own entry point sets up and releases what the static runtime keeps for the library's
# life (platform/win32/LibraryEntry.cpp). On x86 the runtime's registration of the unwind tables is
# the library's own, and the one CreateSemaphoreW import is seen by the library first
# (platform/win32/FrameTables.cpp).
if(WORDPLUCK_ARCH STREQUAL x86)
  target_link_options(Wordpluck PRIVATE -Wl,--enable-stdcall-fixup -Wl,--entry=_WordpluckEntry@12
    -Wl,--wrap=__register_frame_info -Wl,--wrap=__deregister_frame_info
    -Wl,--wrap=_imp__CreateSemaphoreW@16)
else()
  target_link_options(Wordpluck PRIVATE -Wl,--entry=WordpluckEntry)
endif()
# The DLL links the static C++ runtime of the toolchain's win32 thread model. The plug-in starts no
# threads and uses none of the standard library's thread types; the posix model's runtime would bring
# its threading library into the DLL (a third of the runtime's size on x86). The test programs keep
# the posix model, whose std::mutex GoogleTest needs.
string(REPLACE "-posix" "-win32" WORDPLUCK_WIN32_MODEL_CXX "${CMAKE_CXX_COMPILER}")
execute_process(COMMAND ${WORDPLUCK_WIN32_MODEL_CXX} -print-libgcc-file-name
                OUTPUT_VARIABLE WORDPLUCK_WIN32_MODEL_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE WORDPLUCK_WIN32_MODEL_FOUND ERROR_QUIET)
if(NOT WORDPLUCK_WIN32_MODEL_FOUND EQUAL 0 OR NOT EXISTS "${WORDPLUCK_WIN32_MODEL_LIBGCC}")
  message(FATAL_ERROR "${WORDPLUCK_WIN32_MODEL_CXX} is missing: run tools/install-deps.sh build")
endif()
get_filename_component(WORDPLUCK_WIN32_MODEL_RUNTIME "${WORDPLUCK_WIN32_MODEL_LIBGCC}" DIRECTORY)
target_link_options(Wordpluck PRIVATE "-L${WORDPLUCK_WIN32_MODEL_RUNTIME}")

# The build says how large each DLL is.
add_custom_command(TARGET Wordpluck POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:Wordpluck> -DLABEL=${WORDPLUCK_ARCH}
          -P ${CMAKE_SOURCE_DIR}/cmake/print-size.cmake
  VERBATIM)

# What the Windows test programs alone share: their temporary folders and files, the capture of
# debugger output and the count of the process's handles.
add_library(wordpluck_winkit STATIC
  tests/winkit/HandleCount.cpp
  tests/winkit/TempFolder.cpp
  tests/winkit/TraceCapture.cpp
)
target_include_directories(wordpluck_winkit PUBLIC tests)
target_compile_options(wordpluck_winkit PRIVATE ${WORDPLUCK_WARNINGS})

# The mock editor, the key states, real input and the DLL loaded beside the program: what the
# end-to-end tests and the benchmarks drive the real Wordpluck.dll with.
add_library(wordpluck_mockhost STATIC
  tests/e2e/KeyState.cpp
  tests/e2e/MockEditor.cpp
  tests/e2e/PluginLibrary.cpp
  tests/e2e/RealInput.cpp
)
target_link_libraries(wordpluck_mockhost PUBLIC wordpluck_testkit user32)
target_compile_options(wordpluck_mockhost PRIVATE ${WORDPLUCK_WARNINGS})

foreach(dir IN ITEMS tests/win32 tests/runtime tests/e2e tests/input tests/shots tests/soak)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()

# The benchmarks: built with the tests, run by hand or by tools/bench.sh (see README).
function(wordpluck_benchmark name source)
  add_executable(${name} tests/bench/${source})
  target_link_libraries(${name} PRIVATE wordpluck_mockhost wordpluck_testkit wordpluck_winkit)
  target_compile_options(${name} PRIVATE ${WORDPLUCK_WARNINGS})
  target_link_options(${name} PRIVATE -municode)
  add_dependencies(${name} Wordpluck)
endfunction()
wordpluck_benchmark(bench_find_in_files FindInFilesBench.cpp)
wordpluck_benchmark(bench_held_button HeldButtonBench.cpp)
