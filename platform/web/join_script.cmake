# cmake -DOUTPUT=FILE "-DPARTS=a.js|b.js|..." -P join_script.cmake: writes the
# parts one after the other into FILE, unchanged.
string(REPLACE "|" ";" parts "${PARTS}")
set(joined "")
foreach(part ${parts})
  file(READ ${part} text)
  string(APPEND joined "${text}")
endforeach()
file(WRITE ${OUTPUT}.new "${joined}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
