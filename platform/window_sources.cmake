# Window and control layer of vib_platform (included from this folder's CMakeLists.txt).
target_sources(vib_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
)
if(VIBCONV_WINDOWS)
    target_sources(vib_platform PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/win32/application_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/button_win32.cpp
        # Only tests fill the clipboard; in a file of its own, the program links none of it.
        ${CMAKE_CURRENT_LIST_DIR}/win32/clipboard_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/control_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/edit_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/form_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/process_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/window_proc_win32.cpp
    )
    target_link_libraries(vib_platform PUBLIC comctl32)
else()
    target_sources(vib_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/headless/window_headless.cpp)
endif()
