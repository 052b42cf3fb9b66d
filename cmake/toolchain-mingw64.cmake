# Windows x86_64 through mingw-w64 with the posix thread model (std::thread works).
# Needs scripts/env.sh's variables: MINGW_SYSROOT, PREFIX, WINE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)

# Headers, libraries and packages only from the mingw sysroot and our prefix; programs from the host.
set(CMAKE_FIND_ROOT_PATH $ENV{MINGW_SYSROOT} $ENV{PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives before import libraries (-lz would otherwise pick zlib1.dll's import library).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a .lib)

# Target programs (tests, test discovery) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all $ENV{WINE})
