# Compiler settings shared by the native, win32 and win64 builds.
#
# Numbers must come out bit for bit the same on every build: extended steps run on the
# x87 unit as long double, double steps are stored as true doubles (SSE2 on i686), and
# nothing may be fused into FMA.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

option(VIBCONV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VIBCONV_FUZZ "Build the libFuzzer targets (clang only)" OFF)
# The numeric core's extended steps run on the x87 unit where there is one; this builds them on
# the software model of the unit instead (always so on other processors), for testing it
# against the hardware.
option(VIBCONV_SOFT_REAL "Carry out the extended steps in software on x86 too" OFF)
if(VIBCONV_SOFT_REAL)
    add_compile_definitions(VIBCONV_SOFT_REAL)
endif()
if(VIBCONV_SOFT_REAL OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86_64|AMD64|amd64)$")
    set(VIBCONV_REAL_IS_SOFT ON)
else()
    set(VIBCONV_REAL_IS_SOFT OFF)
endif()

set(VIBCONV_FLOAT_OPTIONS -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i[3-6]86")
    list(APPEND VIBCONV_FLOAT_OPTIONS -msse2 -mfpmath=sse)
endif()
add_compile_options(-Wall -Wextra -Werror ${VIBCONV_FLOAT_OPTIONS})
# The product's libraries carry link-time code (cmake/Lean.cmake): whatever links them
# generates their code at link time, so the floating-point options go there too.
add_link_options(${VIBCONV_FLOAT_OPTIONS})

if(WIN32)
    set(VIBCONV_WINDOWS ON)
    # One self-contained exe: no libstdc++, libgcc or winpthread DLL beside it.
    add_link_options(-static -static-libgcc -static-libstdc++)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
else()
    set(VIBCONV_WINDOWS OFF)
endif()
# The page: the window in WebAssembly (cmake/emscripten.cmake).
if(EMSCRIPTEN)
    set(VIBCONV_WEB ON)
else()
    set(VIBCONV_WEB OFF)
endif()

if(VIBCONV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
