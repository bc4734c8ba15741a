# Prints a built file's size: cmake -DFILE=path -DLABEL=name -P print-size.cmake
file(SIZE "${FILE}" bytes)
math(EXPR kib "(${bytes} + 1023) / 1024")
message(STATUS "Wordpluck.dll (${LABEL}): ${bytes} bytes (${kib} KiB)")
