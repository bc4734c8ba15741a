# Cross build of the Windows test programs for 64-bit Windows with Debian's mingw-w64 x86-64 toolchain, in the
# posix thread model like the 32-bit build; its threading library is linked statically, like the C++ runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The DLL is built with a toolchain file of its own (cmake/windows.cmake).
set(WORDPLUCK_DLL_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/mingw-x86_64-dll.cmake)
