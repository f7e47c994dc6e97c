# windows-x64.toolchain.cmake -- cross-builds the game for 64-bit Windows with Debian's mingw-w64
# against the SDL, SDL_mixer and libmikmod that scripts/windows.sh builds into QUORB_WINDOWS_DEPS.
#
#   cmake -S . -B build-windows/game -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64.toolchain.cmake \
#         -DQUORB_WINDOWS_DEPS=build-windows/deps \
#         -DQUORB_WINDOWS_ICON=build-windows/native/icons/quorbilatrixon.ico \
#         -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORB_WINDOWS_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORB_WINDOWS_HOST}-gcc)
set(CMAKE_CXX_COMPILER ${QUORB_WINDOWS_HOST}-g++)
set(CMAKE_RC_COMPILER ${QUORB_WINDOWS_HOST}-windres)

if(NOT QUORB_WINDOWS_DEPS)
  message(FATAL_ERROR "QUORB_WINDOWS_DEPS: the prefix that holds SDL and SDL_mixer for Windows")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORB_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORB_WINDOWS_HOST} ${QUORB_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the Windows libraries' .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${QUORB_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's own runtime goes into the program, so that it needs no DLL of the toolchain;
# no link time in the PE header, so that two builds give the same bytes; no symbols.
# ld orders the program's imported DLLs by the paths of their import libraries: the system's
# are taken from the prefix's mingw-lib (a link to mingw-w64's own folder that scripts/windows.sh
# makes), beside SDL's in lib, so that the order does not depend on where the prefix is.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${QUORB_WINDOWS_DEPS}/mingw-lib -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -s")
