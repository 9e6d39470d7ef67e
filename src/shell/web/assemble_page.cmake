# Puts the style, the script and the WebAssembly module (with its binary
# inlined) into the page template: one file, nothing to fetch.
#   cmake -DTEMPLATE= -DSTYLE= -DSCRIPT= -DMODULE= -DOUTPUT= -P assemble_page.cmake
cmake_policy(VERSION 3.25)
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
file(READ "${MODULE}" module)
# A script element ends at the first "</script" inside it.
foreach(part script module)
  string(FIND "${${part}}" "</script" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${part} holds </script and cannot be inlined")
  endif()
endforeach()
string(REPLACE "/* OHM-PAGE-STYLE */" "${style}" page "${page}")
string(REPLACE "// OHM-PAGE-MODULE" "${module}" page "${page}")
string(REPLACE "// OHM-PAGE-SCRIPT" "${script}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
