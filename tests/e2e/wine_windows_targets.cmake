# Programs of the Windows build that the Linux build's tests run under Wine.
add_executable(platform_probe ${CMAKE_CURRENT_LIST_DIR}/wine_platform_probe.cpp
                              ${PROJECT_SOURCE_DIR}/app/spirelle.rc)
target_link_libraries(platform_probe PRIVATE spirelle_platform)
set_target_properties(platform_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(quiet_failure_probe ${CMAKE_CURRENT_LIST_DIR}/wine_quiet_failure.cpp)
target_link_libraries(quiet_failure_probe PRIVATE spirelle_render_tool)
set_target_properties(quiet_failure_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(formula_probe ${CMAKE_CURRENT_LIST_DIR}/formula_probe.cpp)
target_include_directories(formula_probe PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(formula_probe PRIVATE spirelle_curve)
set_target_properties(formula_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(clipboard_text ${CMAKE_CURRENT_LIST_DIR}/clipboard_text.cpp)
set_target_properties(clipboard_text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(lesson_probe ${CMAKE_CURRENT_LIST_DIR}/lesson_probe.cpp ${PROJECT_SOURCE_DIR}/app/spirelle.rc)
target_link_libraries(lesson_probe PRIVATE spirelle_app)
set_target_properties(lesson_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(osculating_probe ${CMAKE_CURRENT_LIST_DIR}/osculating_probe.cpp ${PROJECT_SOURCE_DIR}/app/spirelle.rc)
target_link_libraries(osculating_probe PRIVATE spirelle_app)
set_target_properties(osculating_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(marks_probe ${CMAKE_CURRENT_LIST_DIR}/marks_probe.cpp ${PROJECT_SOURCE_DIR}/app/spirelle.rc)
target_link_libraries(marks_probe PRIVATE spirelle_app)
set_target_properties(marks_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(shell_words_probe ${CMAKE_CURRENT_LIST_DIR}/shell_words_probe.cpp)
target_link_libraries(shell_words_probe PRIVATE spirelle_text spirelle_platform)
# The programs' manifest, for their UTF-8 code page: the probe takes the
# same command line as they do.
target_sources(shell_words_probe PRIVATE ${PROJECT_SOURCE_DIR}/platform/win/spirelle_render_info.rc)
target_include_directories(shell_words_probe PRIVATE ${PROJECT_SOURCE_DIR}/platform/win)
set_target_properties(shell_words_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(window_text ${CMAKE_CURRENT_LIST_DIR}/window_text.cpp
                           ${PROJECT_SOURCE_DIR}/platform/win/spirelle_render_info.rc)
# The programs' manifest: it reads their texts in their UTF-8 code page.
target_include_directories(window_text PRIVATE ${PROJECT_SOURCE_DIR}/platform/win)
set_target_properties(window_text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(text_align_probe ${CMAKE_CURRENT_LIST_DIR}/text_align_probe.cpp)
target_link_libraries(text_align_probe PRIVATE spirelle_platform)
set_target_properties(text_align_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
