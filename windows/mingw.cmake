# Cross-compiling for Windows with Debian's mingw-w64. Included by the
# toolchain files of each architecture, which set VELLUM_MINGW_TRIPLET.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The win32 thread model: the DLL then needs no winpthread.
set(CMAKE_C_COMPILER ${VELLUM_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VELLUM_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${VELLUM_MINGW_TRIPLET}-windres)
set(VELLUM_WIDL ${VELLUM_MINGW_TRIPLET}-widl)

set(CMAKE_FIND_ROOT_PATH /usr/${VELLUM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go inside each binary, so that it needs only the
# system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
