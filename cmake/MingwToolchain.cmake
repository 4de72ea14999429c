# Cross-builds the Windows programs on Debian with mingw-w64 (packages g++-mingw-w64-x86-64-posix
# and libz-mingw-w64-dev). The posix flavour is the one whose libstdc++ has std::thread.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs run on the build machine through Wine: CTest's test commands and GoogleTest's
# discovery of test cases.
find_program(CORVESSA_WINE wine64 HINTS /usr/lib/wine)
if(CORVESSA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVESSA_WINE})
endif()
