# Cross build for 64-bit Windows with mingw-w64 from a Linux host:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SPIRELLE_MINGW_TRIPLE x86_64-w64-mingw32)
# The -posix variants: the -win32 ones of GCC 12 lack std::thread and std::mutex.
set(CMAKE_C_COMPILER ${SPIRELLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPIRELLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SPIRELLE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SPIRELLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets CTest run cross-built test programs, should any be enabled.
find_program(SPIRELLE_WINE wine)
if(SPIRELLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SPIRELLE_WINE})
endif()
