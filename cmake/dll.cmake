# Wordpluck.dll: the entry point, the exports and the runtime pieces (src/dll) over the core and the
# adapter, with the resources and the module-definition file. Built on its own (WORDPLUCK_DLL_ONLY) with
# the DLL's toolchain file, which cmake/windows.cmake passes.
set(WORDPLUCK_DLL_DIR "${CMAKE_BINARY_DIR}/bin" CACHE PATH "Where Wordpluck.dll is written")
option(WORDPLUCK_STRIP "Strip Wordpluck.dll" ON)

# The runtime pieces replace and wrap internals of one toolchain's C++ runtime and start-up code
# (src/dll/runtime/Runtime.h), which another version may change without a word from the linker: only
# the toolchain they were written for and are tested with builds the DLL: Debian 12's mingw-w64 GCC,
# built from GCC 12.2, which identifies itself as 12.0.0.
set(WORDPLUCK_RUNTIME_GCC 12.0.0)
set(WORDPLUCK_RUNTIME_MINGW 10)
set(WORDPLUCK_RUNTIME_MODEL win32)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE compiler_info OUTPUT_QUIET)
string(REGEX MATCH "Thread model: ([a-z0-9]+)" found_model "${compiler_info}")
set(compiler_model "${CMAKE_MATCH_1}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ -include _mingw.h /dev/null
                OUTPUT_VARIABLE compiler_macros ERROR_QUIET)
string(REGEX MATCH "#define __MINGW64_VERSION_MAJOR ([0-9]+)" found_mingw "${compiler_macros}")
set(compiler_mingw "${CMAKE_MATCH_1}")
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_COMPILER_VERSION VERSION_EQUAL WORDPLUCK_RUNTIME_GCC
   OR NOT compiler_mingw STREQUAL WORDPLUCK_RUNTIME_MINGW OR NOT compiler_model STREQUAL WORDPLUCK_RUNTIME_MODEL)
  message(FATAL_ERROR
    "Wordpluck.dll's runtime pieces (src/dll/runtime) were written for the internals of GCC "
    "${WORDPLUCK_RUNTIME_GCC} with mingw-w64 ${WORDPLUCK_RUNTIME_MINGW} in the ${WORDPLUCK_RUNTIME_MODEL} "
    "thread model, and ${CMAKE_CXX_COMPILER} is ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} "
    "with mingw-w64 '${compiler_mingw}' in the '${compiler_model}' thread model. Build with that "
    "toolchain (tools/install-deps.sh build), or check each piece against this compiler's runtime, test "
    "it, and allow it here.")
endif()

include(cmake/adapter.cmake)

# The 32-bit exports are __stdcall and decorated, the 64-bit ones plain: one .def file for each.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(WORDPLUCK_DEF src/dll/Wordpluck64.def)
  set(WORDPLUCK_ARCH x64)
else()
  set(WORDPLUCK_DEF src/dll/Wordpluck.def)
  set(WORDPLUCK_ARCH x86)
endif()
add_library(Wordpluck SHARED
  src/dll/Library.cpp
  src/dll/runtime/ErrorThrowers.cpp
  src/dll/runtime/FrameTables.cpp
  src/dll/runtime/RuntimeRelease.cpp
  src/dll/runtime/TerminateHandler.cpp
  src/dll/runtime/ThreadStorage.cpp
  ${WORDPLUCK_DEF}
  src/plugin/resources/Wordpluck.rc
)
set_target_properties(Wordpluck PROPERTIES PREFIX "" OUTPUT_NAME "Wordpluck"
                      RUNTIME_OUTPUT_DIRECTORY "${WORDPLUCK_DLL_DIR}")
# The resource script pulls these in; a change to any of them rebuilds the resources.
set_source_files_properties(src/plugin/resources/Wordpluck.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/plugin/resources/Wordpluck.manifest;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap103.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap104.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap109.bmp;${CMAKE_SOURCE_DIR}/src/plugin/resources/bitmap110.bmp")
target_link_libraries(Wordpluck PRIVATE wordpluck_win32 wordpluck_core)
target_compile_options(Wordpluck PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${WORDPLUCK_WARNINGS}>)
# Only the sections something uses, and no link time stamp, so that two builds of one commit give the
# same bytes; stripped unless asked otherwise.
target_link_options(Wordpluck PRIVATE -Wl,--gc-sections -Wl,--no-insert-timestamp)
if(WORDPLUCK_STRIP)
  target_link_options(Wordpluck PRIVATE -s)
endif()
# The library's own entry point starts the C runtime and gives back at unload what the runtime keeps
# for the library's life (src/dll/Library.cpp). On x86 the start-up code's registration of the unwind
# tables is the library's own, and the one CreateSemaphoreW and GetModuleHandleA import is seen by the
# library first (src/dll/runtime/FrameTables.cpp).
if(WORDPLUCK_ARCH STREQUAL x86)
  target_link_options(Wordpluck PRIVATE -Wl,--enable-stdcall-fixup -Wl,--entry=_WordpluckEntry@12
    -Wl,--wrap=__register_frame_info -Wl,--wrap=__deregister_frame_info
    -Wl,--wrap=_imp__CreateSemaphoreW@16 -Wl,--wrap=_imp__GetModuleHandleA@4)
else()
  target_link_options(Wordpluck PRIVATE -Wl,--entry=WordpluckEntry)
endif()

# The build says how large each DLL is.
add_custom_command(TARGET Wordpluck POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:Wordpluck> -DLABEL=${WORDPLUCK_ARCH}
          -P ${CMAKE_SOURCE_DIR}/cmake/print-size.cmake
  VERBATIM)
