# The built help page stands alone and teaches every curve type: no picture
# is fetched from beside it, and each type has its formulas and its picture.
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
foreach(row IN ITEMS
    "<td>Pseudobaseball</td><td>K</td><td>M &middot| sin s</td><td>125</td><td>0.1</td><td>0.3</td>"
    "<td>Helix</td><td>K</td><td>M</td><td>125</td><td>0.1</td><td>0.3</td>"
    "<td>Vortex</td><td>K &middot| s</td><td>5 M / (s + 1)</td><td>200</td><td>0.02</td><td>0.1</td>"
    "<td>Phone-cord</td><td>10 K &middot| sin s</td><td>3 M</td><td>160</td><td>0.1</td><td>0.2</td>"
    "<td>Ruffle</td><td>0.6 K &middot| cos s</td><td>0.6 M &middot| sin s</td><td>100</td><td>0.37699111836"
    "<td>Random</td><td>K &middot| a random walk</td><td>M &middot| a random walk</td><td>125</td><td>0.1</td><td>0.3</td>")
  string(FIND "${page}" "${row}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the help page lacks the row ${row}")
  endif()
endforeach()
foreach(type IN ITEMS Pseudobaseball Helix Vortex Phone-cord Ruffle Random)
  if(NOT page MATCHES "base64,[A-Za-z0-9+/=]+\" width=\"320\" height=\"240\" alt=\"${type}\"")
    message(FATAL_ERROR "the help page has no picture of ${type}")
  endif()
endforeach()
message(STATUS "help page: ${pictures} pictures inside it, every type's formulas")
