# The Windows program, cross-built into build-windows/ by `make windows`, run
# under Wine in Xvfb. Each test says SKIP and why when something is missing.
set(SPIRELLE_WINDOWS_DIR ${CMAKE_SOURCE_DIR}/build-windows
    CACHE PATH "The Windows build whose .exe files the Wine tests run")
set(spirelle_wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(spirelle_e2e ${CMAKE_CURRENT_SOURCE_DIR}/e2e)

add_executable(frame_compare e2e/frame_compare.cpp)
target_link_libraries(frame_compare PRIVATE spirelle_png_image spirelle_output)

add_test(NAME windows_executables
         COMMAND ${spirelle_e2e}/windows_executables.sh ${SPIRELLE_WINDOWS_DIR} ${PROJECT_VERSION})
set_tests_properties(windows_executables PROPERTIES SKIP_RETURN_CODE 77)

# Sessions share the prefix and its wineserver: one at a time.
add_test(NAME wine_program
         COMMAND ${spirelle_e2e}/wine_program.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 $<TARGET_FILE:frame_compare> ${CMAKE_CURRENT_BINARY_DIR}/wine-program)
set_tests_properties(wine_program PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix RUN_SERIAL TRUE
                                             TIMEOUT 90)

if(TARGET spirelle-render)
  add_test(NAME wine_render_compare
           COMMAND ${spirelle_e2e}/wine_render_compare.sh ${spirelle_wine_prefix}
                   ${SPIRELLE_WINDOWS_DIR} $<TARGET_FILE:spirelle-render>
                   $<TARGET_FILE:frame_compare> ${CMAKE_CURRENT_BINARY_DIR}/wine-frames)
  set_tests_properties(wine_render_compare PROPERTIES SKIP_RETURN_CODE 77
                                                      RESOURCE_LOCK wine_prefix TIMEOUT 120)
  # Pictures for slides: the same files from the Windows renderer.
  add_test(NAME wine_slide_outputs
           COMMAND ${spirelle_e2e}/slide_outputs_compare.sh wine ${spirelle_wine_prefix}
                   ${SPIRELLE_WINDOWS_DIR} $<TARGET_FILE:spirelle-render>
                   ${CMAKE_CURRENT_BINARY_DIR}/wine-slides)
  set_tests_properties(wine_slide_outputs PROPERTIES SKIP_RETURN_CODE 77
                                                     RESOURCE_LOCK wine_prefix TIMEOUT 60)
endif()

# The renderer's messages on a console of code page 437 and through a pipe.
add_test(NAME wine_console_text
         COMMAND ${spirelle_e2e}/wine_console_text.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR})
set_tests_properties(wine_console_text PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                  TIMEOUT 60)

# The platform's answers to what the program relies on, as Win32 gives them.
add_test(NAME wine_platform_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/platform_probe.exe ${spirelle_e2e}/wine_platform_probe.expected)
set_tests_properties(wine_platform_probe PROPERTIES SKIP_RETURN_CODE 77
                                                    RESOURCE_LOCK wine_prefix TIMEOUT 60)

# The stand-in must give the same answers, Wine or not.
add_executable(platform_probe e2e/wine_platform_probe.cpp)
target_link_libraries(platform_probe PRIVATE spirelle_platform)
add_test(NAME platform_probe_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:platform_probe> ${spirelle_e2e}/wine_platform_probe.expected)

# spirelle-render answers the failure message box itself, on both platforms.
add_executable(quiet_failure_probe e2e/wine_quiet_failure.cpp)
target_link_libraries(quiet_failure_probe PRIVATE spirelle_render_tool)
add_test(NAME wine_quiet_failure
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/quiet_failure_probe.exe ${spirelle_e2e}/wine_quiet_failure.expected)
set_tests_properties(wine_quiet_failure PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                   TIMEOUT 60)
add_test(NAME quiet_failure_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:quiet_failure_probe> ${spirelle_e2e}/wine_quiet_failure.expected)

# The keys u, o and O move the View menu's marks as its items do, in the
# program's own window, on both platforms.
add_executable(marks_probe e2e/marks_probe.cpp)
target_link_libraries(marks_probe PRIVATE spirelle_app)
add_test(NAME marks_probe_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:marks_probe> ${spirelle_e2e}/marks_probe.expected)
add_test(NAME wine_marks_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/marks_probe.exe ${spirelle_e2e}/marks_probe.expected)
set_tests_properties(wine_marks_probe PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                 TIMEOUT 60)

# The lesson view (graphs, s*, the frame's arrows, Grow, Reset View, text and
# the graphs' window's life) answers the same on the stand-in and on Win32.
add_executable(lesson_probe e2e/lesson_probe.cpp)
target_link_libraries(lesson_probe PRIVATE spirelle_app)
add_test(NAME lesson_probe_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:lesson_probe> ${spirelle_e2e}/lesson_probe.expected)
add_test(NAME wine_lesson_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/lesson_probe.exe ${spirelle_e2e}/lesson_probe.expected)
set_tests_properties(wine_lesson_probe PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                  TIMEOUT 60)

# The osculating circle's pixels against the circle computed from the
# station, on the stand-in and under Wine.
add_executable(osculating_probe e2e/osculating_probe.cpp)
target_link_libraries(osculating_probe PRIVATE spirelle_app)
add_test(NAME osculating_probe_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:osculating_probe> ${spirelle_e2e}/osculating_probe.expected)
add_test(NAME wine_osculating_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/osculating_probe.exe ${spirelle_e2e}/osculating_probe.expected)
set_tests_properties(wine_osculating_probe PROPERTIES SKIP_RETURN_CODE 77
                                                      RESOURCE_LOCK wine_prefix TIMEOUT 60)

# TextOut's alignments and the fonts' cell heights: the stand-in places its
# text where Win32 does, whatever its glyphs.
add_executable(text_align_probe e2e/text_align_probe.cpp)
target_link_libraries(text_align_probe PRIVATE spirelle_platform)
add_test(NAME text_align_probe_standin
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:text_align_probe> ${spirelle_e2e}/text_align_probe.expected)
add_test(NAME wine_text_align_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/text_align_probe.exe ${spirelle_e2e}/text_align_probe.expected)
set_tests_properties(wine_text_align_probe PROPERTIES SKIP_RETURN_CODE 77
                                                      RESOURCE_LOCK wine_prefix TIMEOUT 120)

# Formulas give the bits of the same functions compiled in, under Wine as on
# Linux.
add_executable(formula_probe e2e/formula_probe.cpp)
target_include_directories(formula_probe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(formula_probe PRIVATE spirelle_curve)
add_test(NAME formula_probe_linux
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 $<TARGET_FILE:formula_probe> ${spirelle_e2e}/formula_probe.expected)
add_test(NAME wine_formula_probe
         COMMAND ${spirelle_e2e}/wine_platform_probe.sh ${spirelle_wine_prefix}
                 ${SPIRELLE_WINDOWS_DIR}/formula_probe.exe ${spirelle_e2e}/formula_probe.expected)
set_tests_properties(wine_formula_probe PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                   TIMEOUT 60)
if(TARGET spirelle-render)
  # The Windows renderer: formulas build the types' ribbons bit for bit, and
  # a bad formula or file is refused with nothing written.
  add_test(NAME wine_render_formulas
           COMMAND ${spirelle_e2e}/wine_render_formulas.sh ${spirelle_wine_prefix}
                   ${SPIRELLE_WINDOWS_DIR}/spirelle-render.exe ${CMAKE_CURRENT_BINARY_DIR}/wine-formulas)
  set_tests_properties(wine_render_formulas PROPERTIES SKIP_RETURN_CODE 77
                                                       RESOURCE_LOCK wine_prefix TIMEOUT 60)
endif()
# The accurate integrator's stations under Wine, within 1e-12 of Linux's.
if(TARGET spirelle-render)
  add_test(NAME wine_accurate_agreement
           COMMAND ${spirelle_e2e}/accurate_agreement.sh ${spirelle_wine_prefix}
                   ${SPIRELLE_WINDOWS_DIR}/spirelle-render.exe $<TARGET_FILE:spirelle-render>
                   ${CMAKE_CURRENT_BINARY_DIR}/wine-accurate)
  set_tests_properties(wine_accurate_agreement PROPERTIES SKIP_RETURN_CODE 77
                                                          RESOURCE_LOCK wine_prefix TIMEOUT 60)
endif()
# The table of the curve at the stations under Wine, within 1e-12 of Linux's.
if(TARGET spirelle-render)
  add_test(NAME wine_table_agreement
           COMMAND ${spirelle_e2e}/table_agreement.sh ${spirelle_wine_prefix}
                   ${SPIRELLE_WINDOWS_DIR}/spirelle-render.exe $<TARGET_FILE:spirelle-render>
                   ${CMAKE_CURRENT_BINARY_DIR}/wine-table)
  set_tests_properties(wine_table_agreement PROPERTIES SKIP_RETURN_CODE 77
                                                       RESOURCE_LOCK wine_prefix TIMEOUT 300)
endif()
# The same checks on the Linux renderer.
if(TARGET spirelle-render)
  add_test(NAME render_formulas_linux
           COMMAND ${spirelle_e2e}/wine_render_formulas.sh ${spirelle_wine_prefix}
                   $<TARGET_FILE:spirelle-render> ${CMAKE_CURRENT_BINARY_DIR}/linux-formulas)
endif()

# The Custom Curve dialog and a bad command line, in the Windows program.
add_test(NAME wine_custom_dialog
         COMMAND ${spirelle_e2e}/wine_custom_dialog.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/wine-custom-dialog)
set_tests_properties(wine_custom_dialog PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                   RUN_SERIAL TRUE TIMEOUT 60)

# Parameters > Close the Curve... in the Windows program.
add_test(NAME wine_close_curve
         COMMAND ${spirelle_e2e}/wine_close_curve.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/wine-close-curve)
set_tests_properties(wine_close_curve PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                 RUN_SERIAL TRUE TIMEOUT 90)

# The honest warnings in the Windows program: a curve that is not a finite
# number somewhere, in the Custom Curve dialog and in the window.
add_test(NAME wine_warnings
         COMMAND ${spirelle_e2e}/wine_warnings.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 $<TARGET_FILE:frame_compare> ${CMAKE_CURRENT_BINARY_DIR}/wine-warnings)
set_tests_properties(wine_warnings PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                              RUN_SERIAL TRUE TIMEOUT 90)

# The Windows renderer's files: whole or not at all, under Wine.
add_test(NAME wine_render_files
         COMMAND ${spirelle_e2e}/wine_render_files.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/wine-render-files)
set_tests_properties(wine_render_files PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                  TIMEOUT 60)

# The copied command's quoting for Windows, run by cmd.exe.
add_test(NAME wine_copied_command
         COMMAND ${spirelle_e2e}/wine_copied_command.sh ${spirelle_wine_prefix} ${SPIRELLE_WINDOWS_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/wine-copied-command)
set_tests_properties(wine_copied_command PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK wine_prefix
                                                    TIMEOUT 60)
