# cmake -DOUTPUT=FILE "-DPARTS=a.js|b.js|..." [-DIDS=menu_ids.h]
#   [-DNODE=node -DMINIFIER=acorn-optimizer.js]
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
# With -DIDS=menu_ids.h (the program's command ids), every IDM_ name the parts
# use is defined for them at the start of the body the first part opens,
# with its value from that file: the script copies no id by hand, and one it
# names that the file has not stops the build.
if(IDS)
  list(GET parts 0 first)
  file(READ ${first} opening)
  string(LENGTH "${opening}" openingLength)
  string(SUBSTRING "${joined}" ${openingLength} -1 rest)
  file(STRINGS ${IDS} defines REGEX "^#define IDM_[A-Z0-9_]+ [0-9]+")
  set(known "")
  set(ids "  // The program's command ids (app/menu_ids.h), as the build wrote them.\n")
  foreach(line ${defines})
    string(REGEX MATCH "^#define (IDM_[A-Z0-9_]+) ([0-9]+)" matched "${line}")
    set(name ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    list(APPEND known ${name})
    if(rest MATCHES "[^A-Za-z0-9_]${name}[^A-Za-z0-9_]")
      string(APPEND ids "  const ${name} = ${value};\n")
    endif()
  endforeach()
  string(REGEX MATCHALL "IDM_[A-Z0-9_]+" named "${rest}")
  foreach(name ${named})
    list(FIND known ${name} at)
    if(at LESS 0)
      message(FATAL_ERROR "the page's script names ${name}, which ${IDS} has not")
    endif()
  endforeach()
  set(joined "${opening}${ids}${rest}")
endif()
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
