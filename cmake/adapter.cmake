# The Win32 adapter: built into the DLL by the DLL's own build, and into the Windows test programs.
add_library(wordpluck_win32 STATIC
  src/platform/win32/Win32DebugWindow.cpp
  src/platform/win32/Win32Files.cpp
  src/platform/win32/Win32Locks.cpp
  src/platform/win32/Win32Menus.cpp
  src/platform/win32/Win32Windows.cpp
  src/platform/win32/Win32Platform.cpp
  src/platform/win32/Win32Threads.cpp
)
# COMCTL32 for the debug window's list view; it ships with every Windows.
target_link_libraries(wordpluck_win32 PUBLIC wordpluck_core comctl32)
target_compile_options(wordpluck_win32 PRIVATE ${WORDPLUCK_WARNINGS})
