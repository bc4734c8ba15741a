# Wordpluck.dll itself, 64-bit: the x86-64 toolchain of cmake/mingw-x86_64.cmake in the win32 thread
# model, whose runtime brings no threading library into the DLL (the plug-in starts its threads with the
# system's CreateThread and uses none of the standard library's thread types). Every object of the DLL is compiled and linked in this
# one model.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-x86_64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
