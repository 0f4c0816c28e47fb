# GoogleTest is built from Debian's sources for every target, so the Windows test programs
# link it statically like the product does.

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(VIBCONV_WINDOWS)
    # The Windows toolchains use the win32 thread model (no winpthread, whose late imports
    # keep a program off XP); its library lacks what GoogleTest builds its thread-start gate
    # from, so GoogleTest gets ours.
    target_compile_definitions(gtest PUBLIC GTEST_HAS_NOTIFICATION_=1)
    target_compile_options(gtest PUBLIC
        -include ${PROJECT_SOURCE_DIR}/tests/support/gtest_notification.hpp)
endif()

if(VIBCONV_WINDOWS)
    # Windows test programs run under wine; the runner picks wine or wine64 by the exe and
    # joins the session of tools/with-wine when there is one (make test), else opens its own.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-run)
endif()

# vibconv_add_tests(<group> SOURCES <files...> LIBS <targets...>)
#
# Natively and on win64 each group is a test program of its own. On win32 every process
# start costs the better part of a minute (wine32 runs under emulation there), so all groups
# are gathered into one program, `unit_tests`, made by vibconv_finish_tests().
function(vibconv_add_tests group)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    if(VIBCONV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        set_property(GLOBAL APPEND PROPERTY VIBCONV_TEST_SOURCES ${T_SOURCES})
        set_property(GLOBAL APPEND PROPERTY VIBCONV_TEST_LIBS ${T_LIBS})
        return()
    endif()
    add_executable(${group}_tests ${T_SOURCES})
    target_link_libraries(${group}_tests PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${group} COMMAND ${group}_tests)
endfunction()

function(vibconv_finish_tests)
    get_property(sources GLOBAL PROPERTY VIBCONV_TEST_SOURCES)
    get_property(libs GLOBAL PROPERTY VIBCONV_TEST_LIBS)
    if(NOT sources)
        return()
    endif()
    list(REMOVE_DUPLICATES libs)
    add_executable(unit_tests ${sources})
    target_link_libraries(unit_tests PRIVATE ${libs} GTest::gmock GTest::gtest_main)
    add_test(NAME unit_tests COMMAND unit_tests)
endfunction()

# Every executable target named *_bench is a benchmark: `make bench` runs them all through
# `ctest -L bench`, and `make test` leaves them out. A bench that needs arguments registers
# its own test with the label `bench`; the rest are registered here once all folders are in.
function(vibconv_collect_benches dir targets_out tests_out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        vibconv_collect_benches(${sub} more_targets more_tests)
        list(APPEND targets ${more_targets})
        list(APPEND tests ${more_tests})
    endforeach()
    set(${targets_out} ${targets} PARENT_SCOPE)
    set(${tests_out} ${tests} PARENT_SCOPE)
endfunction()

function(vibconv_register_benches)
    vibconv_collect_benches(${PROJECT_SOURCE_DIR} targets tests)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT target MATCHES "_bench$" OR NOT type STREQUAL "EXECUTABLE" OR target IN_LIST tests)
            continue()
        endif()
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES LABELS bench RUN_SERIAL TRUE)
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vibconv_register_benches)
