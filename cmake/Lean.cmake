# Size flags for what ships on Windows: the window program and every library it links.
#
# The link traffic of the program uses no exceptions, so the product's code is built without
# them and without unwind tables, and with plain local statics (there is one thread). Each
# function and datum gets a section of its own so that the linker drops what nothing calls,
# and the 32-bit program is optimised as a whole at link time. Tests link the same libraries
# and so check the same code; their own sources compile as usual.
#
# The libraries' objects carry both link-time code and ordinary code. Only the product links
# with link-time optimisation: GNU ld for Windows cannot mix link-time objects with ordinary
# ones that define the same inline functions (a test's std::string members), so every other
# link takes the ordinary code (-fno-lto).
#
# Nothing here touches floating point: -Os and link-time optimisation keep -ffp-contract=off,
# the x87 extended steps and the SSE2 doubles exactly as the other optimisation levels do
# (cmake/Flags.cmake gives the floating-point options to every link as well).

set(VIBCONV_LEAN_COMPILE_OPTIONS
    -Os
    -ffunction-sections
    -fdata-sections
    -fno-exceptions
    -fno-threadsafe-statics
    -fno-asynchronous-unwind-tables
    -fno-unwind-tables)
# Whatever ships is stripped and carries no link time, so the same sources give the same bytes
# (and the same sums in the download).
set(VIBCONV_SHIP_LINK_OPTIONS -s -Wl,--no-insert-timestamp)
set(VIBCONV_LEAN_LINK_OPTIONS ${VIBCONV_LEAN_COMPILE_OPTIONS} -Wl,--gc-sections
    ${VIBCONV_SHIP_LINK_OPTIONS})

# Link-time optimisation for the 32-bit product only: GCC 12 for x86_64 Windows stops with an
# internal error in the link-time tail-recursion pass on this code.
set(VIBCONV_LTO_COMPILE_OPTIONS)
if(VIBCONV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(VIBCONV_LTO_COMPILE_OPTIONS -flto -ffat-lto-objects)
    list(APPEND VIBCONV_LEAN_LINK_OPTIONS -flto=auto)
endif()

if(VIBCONV_WINDOWS)
    # The driver drops the linker plugin when -fno-lto appears anywhere on the line, so the
    # product must not get it at all.
    add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:VIBCONV_LEAN>>>:-fno-lto>)
endif()

# Gives the lean options to <target> and to every library of this project that it links,
# directly or through another library, and writes the link map beside the program
# (<program>.exe.map), which tools/size-report reads.
function(vibconv_make_lean target)
    set(options ${VIBCONV_LEAN_COMPILE_OPTIONS} ${VIBCONV_LTO_COMPILE_OPTIONS})
    set(pending ${target})
    set(done)
    while(pending)
        list(POP_FRONT pending current)
        if(NOT TARGET ${current} OR current IN_LIST done)
            continue()
        endif()
        list(APPEND done ${current})
        get_target_property(imported ${current} IMPORTED)
        get_target_property(type ${current} TYPE)
        if(imported OR type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        target_compile_options(${current} PRIVATE "$<$<COMPILE_LANGUAGE:CXX,C>:${options}>")
        get_target_property(links ${current} LINK_LIBRARIES)
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
    set_property(TARGET ${target} PROPERTY VIBCONV_LEAN TRUE)
    target_link_options(${target} PRIVATE ${VIBCONV_LEAN_LINK_OPTIONS}
        "-Wl,-Map=$<TARGET_FILE:${target}>.map")
endfunction()

# The link options of a shipped program for one that keeps its usual compile options.
function(vibconv_ship target)
    target_link_options(${target} PRIVATE ${VIBCONV_SHIP_LINK_OPTIONS})
endfunction()
