# What the Windows build adds to its two programs besides the menu: an icon
# (spirelle.exe only), a version resource and an application manifest.
include(${PROJECT_SOURCE_DIR}/packaging/icons.cmake)

set(spirelle_win_dir ${PROJECT_SOURCE_DIR}/platform/win)
target_sources(spirelle PRIVATE ${spirelle_win_dir}/spirelle_info.rc)
target_sources(spirelle-render PRIVATE ${spirelle_win_dir}/spirelle_render_info.rc)
foreach(program spirelle spirelle-render)
  # windres looks for the files a script names (manifest, icon) on its
  # include path.
  target_include_directories(${program} PRIVATE ${spirelle_win_dir} ${SPIRELLE_ICON_DIR})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${spirelle_win_dir}/spirelle.manifest)
endforeach()
# (Source properties belong to a directory: those of the programs' own.)
set_property(SOURCE ${spirelle_win_dir}/spirelle_info.rc ${spirelle_win_dir}/spirelle_render_info.rc
             DIRECTORY ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/tools
             APPEND PROPERTY OBJECT_DEPENDS ${spirelle_win_dir}/info_common.rc
                                            ${spirelle_win_dir}/spirelle.manifest
                                            ${CMAKE_BINARY_DIR}/generated/spirelle_version.h)

if(SPIRELLE_RSVG_CONVERT AND SPIRELLE_ICOTOOL)
  # The sizes Explorer, the Start menu and the taskbar ask for, at 100 % to
  # 250 %; 256 is stored as PNG, as Windows expects of that size.
  set(small_pngs)
  foreach(size 16 20 24 32 40 48 64)
    spirelle_icon_png(${size} png)
    list(APPEND small_pngs ${png})
  endforeach()
  spirelle_icon_png(256 large_png)
  set(ico ${SPIRELLE_ICON_DIR}/spirelle.ico)
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${SPIRELLE_ICOTOOL} --create --output=${ico} ${small_pngs} --raw=${large_png}
    DEPENDS ${small_pngs} ${large_png}
    VERBATIM)
  add_custom_target(spirelle_ico DEPENDS ${ico})
  add_dependencies(spirelle spirelle_ico)
  target_compile_definitions(spirelle PRIVATE SPIRELLE_HAS_ICON)
  set_property(SOURCE ${spirelle_win_dir}/spirelle_info.rc APPEND PROPERTY OBJECT_DEPENDS ${ico})
else()
  message(STATUS "spirelle.exe is built without its icon: rsvg-convert (librsvg2-bin) or "
                 "icotool (icoutils) is missing")
endif()
