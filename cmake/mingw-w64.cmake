# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Used for the Qt build in scripts/build-windows.sh and for the program itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
# windres runs the C preprocessor but does not know where the mingw headers live.
set(CMAKE_RC_FLAGS_INIT "-I/usr/share/mingw-w64/include")

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
if(DEFINED ENV{SSQ_WIN_QT_PREFIX})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{SSQ_WIN_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
