# The tools for Windows pieces built on Linux: the mingw-w64 cross compilers, Wine to run
# what they build, and makensis for the installer. Each variable is empty (…-NOTFOUND)
# when its tool is missing; the native build never needs any of them.
#   BW_MINGW_I686_GCC    i686-w64-mingw32-gcc     (32-bit Windows)
#   BW_MINGW_X86_64_GCC  x86_64-w64-mingw32-gcc   (64-bit Windows)
#   BW_WINE BW_WINEBOOT BW_WINESERVER             Wine (32-bit programs need wine32)
#   BW_MAKENSIS                                   makensis
include_guard(GLOBAL)

find_program(BW_MINGW_I686_GCC i686-w64-mingw32-gcc)
find_program(BW_MINGW_X86_64_GCC x86_64-w64-mingw32-gcc)
find_program(BW_WINE wine)
find_program(BW_WINEBOOT wineboot)
find_program(BW_WINESERVER wineserver)
find_program(BW_MAKENSIS makensis)
