# cmake -DOUTPUT=FILE "-DPARTS=a.js|b.js|..." [-DNODE=node -DMINIFIER=acorn-optimizer.js]
#   -P join_script.cmake: writes the parts one after the other into FILE.
# With a minifier (Emscripten's own, run by Node) the comments and spaces are
# left out, as they are of the program's loader: the page downloads less. If
# it cannot run, the parts go out as they are.
string(REPLACE "|" ";" parts "${PARTS}")
set(joined "")
foreach(part ${parts})
  file(READ ${part} text)
  string(APPEND joined "${text}")
endforeach()
file(WRITE ${OUTPUT}.new "${joined}")
if(NODE AND MINIFIER AND EXISTS "${MINIFIER}")
  execute_process(COMMAND ${NODE} ${MINIFIER} ${OUTPUT}.new minifyWhitespace
                  OUTPUT_FILE ${OUTPUT}.min RESULT_VARIABLE failed ERROR_VARIABLE problem)
  file(SIZE ${OUTPUT}.min size)
  if(NOT failed AND size GREATER 0)
    file(RENAME ${OUTPUT}.min ${OUTPUT}.new)
  else()
    message(WARNING "spirelle-ui.js is not minified: ${problem}")
    file(REMOVE ${OUTPUT}.min)
  endif()
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
