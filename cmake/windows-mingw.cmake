# Cross build of the Windows library with mingw-w64 for CMAKE_SYSTEM_PROCESSOR, set by the toolchain
# file that includes this one. The -posix compilers carry the threads, mutexes and condition
# variables of the standard library; the -win32 ones do not, and the plain names may point to them.
set(CMAKE_SYSTEM_NAME Windows)
set(mingw_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The binary tools of the same triplet: dlltool writes the import library, objcopy splits the
# installed DLL from its debug information.
set(CMAKE_DLLTOOL ${mingw_triplet}-dlltool)
set(CMAKE_OBJCOPY ${mingw_triplet}-objcopy)
