# Cross build of the Windows test programs for 32-bit Windows with Debian's mingw-w64 i686 toolchain. The posix
# thread model gives the tests std::mutex; its threading library is linked statically, like the C++ runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The DLL is built with a toolchain file of its own (cmake/windows.cmake).
set(WORDPLUCK_DLL_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/mingw-i686-dll.cmake)
