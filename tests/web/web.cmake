# The browser build, made by `make web` into build-web/ with Emscripten, and
# tested from here: its renderer under Node against this build's, and the
# page in a headless Chromium. Each test says SKIP and why when something is
# missing.
set(SPIRELLE_WEB_DIR ${CMAKE_SOURCE_DIR}/build-web
    CACHE PATH "The browser build whose page and renderer the browser tests use")
set(spirelle_web_tests ${CMAKE_CURRENT_SOURCE_DIR}/web)

if(TARGET spirelle-render AND TARGET frame_compare)
  add_test(NAME web_render_compare
           COMMAND ${spirelle_web_tests}/node_render_compare.sh ${SPIRELLE_WEB_DIR}
                   $<TARGET_FILE:spirelle-render> $<TARGET_FILE:frame_compare>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-frames)
  set_tests_properties(web_render_compare PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
  # Pictures for slides: the same files from the WebAssembly renderer.
  add_test(NAME web_slide_outputs
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/slide_outputs_compare.sh node ${SPIRELLE_WEB_DIR}
                   $<TARGET_FILE:spirelle-render> ${CMAKE_CURRENT_BINARY_DIR}/web-slides)
  set_tests_properties(web_slide_outputs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()

# In three parts side by side, each in a browser of its own: every test of
# the page is in one of them.
foreach(part 1 2 3)
  add_test(NAME web_browser_${part}
           COMMAND /usr/bin/python3 ${spirelle_web_tests}/browser_test.py ${SPIRELLE_WEB_DIR}
                   --part=${part}/3)
  set_tests_properties(web_browser_${part} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
endforeach()

# Phones and tablets: touch through the DevTools protocol, each size's fit,
# every menu and dialog on the screen, each gesture.
add_test(NAME web_touch COMMAND /usr/bin/python3 ${spirelle_web_tests}/touch_test.py
                                ${SPIRELLE_WEB_DIR} ${CMAKE_CURRENT_BINARY_DIR}/web-touch)
set_tests_properties(web_touch PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# Formulas build the same stations as the types' own functions in the
# WebAssembly renderer too; bad ones are refused there as everywhere.
add_test(NAME web_render_formulas
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wine_render_formulas.sh none
                 ${SPIRELLE_WEB_DIR}/spirelle-render.js ${CMAKE_CURRENT_BINARY_DIR}/web-formulas)
set_tests_properties(web_render_formulas PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The table of the curve at the stations in WebAssembly, within 1e-12 of
# Linux's.
if(TARGET spirelle-render)
  add_test(NAME web_table_agreement
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/table_agreement.sh none
                   ${SPIRELLE_WEB_DIR}/spirelle-render.js $<TARGET_FILE:spirelle-render>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-table)
  set_tests_properties(web_table_agreement PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# The accurate integrator's stations in WebAssembly, within 1e-12 of Linux's.
if(TARGET spirelle-render)
  add_test(NAME web_accurate_agreement
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/accurate_agreement.sh none
                   ${SPIRELLE_WEB_DIR}/spirelle-render.js $<TARGET_FILE:spirelle-render>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-accurate)
  set_tests_properties(web_accurate_agreement PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()

# The page's download stays within its budget.
add_test(NAME web_download_size
         COMMAND /usr/bin/python3 ${spirelle_web_tests}/download_size.py ${SPIRELLE_WEB_DIR} 300)
set_tests_properties(web_download_size PROPERTIES SKIP_RETURN_CODE 77)
