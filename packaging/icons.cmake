# The program's icon is drawn once, as packaging/icons/spirelle.svg; the
# pictures each platform wants are made from it at build time: PNGs of the
# sizes the desktop's icon theme knows, and for Windows one .ico holding
# several sizes. rsvg-convert (librsvg2-bin) draws, icotool (icoutils) packs.
find_program(SPIRELLE_RSVG_CONVERT rsvg-convert)
find_program(SPIRELLE_ICOTOOL icotool)
set(SPIRELLE_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/spirelle.svg)
set(SPIRELLE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# spirelle_icon_png(SIZE OUT_VAR): the icon as SIZE x SIZE pixels.
function(spirelle_icon_png size out_var)
  set(png ${SPIRELLE_ICON_DIR}/spirelle-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SPIRELLE_ICON_DIR}
    COMMAND ${SPIRELLE_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
            --output ${png} ${SPIRELLE_ICON_SVG}
    DEPENDS ${SPIRELLE_ICON_SVG}
    VERBATIM)
  set(${out_var} ${png} PARENT_SCOPE)
endfunction()
