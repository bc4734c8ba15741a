# Wordpluck.dll itself, 32-bit: the i686 toolchain of cmake/mingw-i686.cmake in the win32 thread model,
# whose runtime brings no threading library into the DLL (the plug-in starts its threads with the system's
# CreateThread and uses none of the standard library's thread types). Every object of the DLL is compiled and linked in this one model.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
