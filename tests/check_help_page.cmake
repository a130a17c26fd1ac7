# The built help page stands alone and teaches every curve type: no picture
# is fetched from beside it, and each type has its picture.
#   cmake -DPAGE=build/spirelle-help.html -P check_help_page.cmake
file(READ "${PAGE}" page)
# A semicolon would split the lists below: "|" stands for it here.
string(REPLACE ";" "|" page "${page}")
string(REGEX MATCHALL "src=\"[^\"]*\"" sources "${page}")
set(pictures 0)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^src=\"data:image/png|base64,[A-Za-z0-9+/]+=*\"$")
    message(FATAL_ERROR "the help page fetches a file: ${source}")
  endif()
  math(EXPR pictures "${pictures} + 1")
endforeach()
# Its table of the types is the catalogue's (tests/test_curve_types.cpp).
foreach(type IN ITEMS Pseudobaseball Helix Vortex Phone-cord Ruffle Random Circle Clothoid
                     "Conical Helix" "Closed Precession" "Trefoil Knot")
  if(NOT page MATCHES "base64,[A-Za-z0-9+/=]+\" width=\"320\" height=\"240\" alt=\"${type}\"")
    message(FATAL_ERROR "the help page has no picture of ${type}")
  endif()
endforeach()
# The true curve's Helix, drawn by each integrator.
foreach(integrator IN ITEMS "the program's own stepping" "the accurate integrator")
  if(NOT page MATCHES "base64,[A-Za-z0-9+/=]+\" width=\"320\" height=\"240\" alt=\"The Helix by ${integrator}\"")
    message(FATAL_ERROR "the help page has no picture of the Helix by ${integrator}")
  endif()
endforeach()
# The two ribbons of the lesson on twist and writhe.
foreach(ribbon IN ITEMS "Frenet ribbon" "rotation-minimising ribbon")
  if(NOT page MATCHES "base64,[A-Za-z0-9+/=]+\" width=\"320\" height=\"240\" alt=\"The Trefoil Knot's ${ribbon}\"")
    message(FATAL_ERROR "the help page has no picture of the Trefoil Knot's ${ribbon}")
  endif()
endforeach()
# The curve closed after 3, 4 and 5 periods.
foreach(repeats IN ITEMS 3 4 5)
  if(NOT page MATCHES "base64,[A-Za-z0-9+/=]+\" width=\"320\" height=\"240\" alt=\"Closed after ${repeats} periods\"")
    message(FATAL_ERROR "the help page has no picture of the curve closed after ${repeats} periods")
  endif()
endforeach()
message(STATUS "help page: ${pictures} pictures inside it, one of every type")
