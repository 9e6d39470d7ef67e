# Puts the style, the scripts, the WebAssembly module's glue and its bytes (as
# a string) and the program's icon (as a data URL) into the page template: one
# file, nothing to fetch.
#   cmake -DTEMPLATE= -DSTYLE= -DMARK= -DSCRIPT= -DMODULE= -DMODULE_BYTES= -DICON=
#         -DOUTPUT= -P assemble_page.cmake
cmake_policy(VERSION 3.25)
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${MARK}" mark)
file(READ "${SCRIPT}" script)
file(READ "${MODULE}" module)
file(READ "${MODULE_BYTES}" module_bytes)
# The icon's every byte percent-encoded: a data URL that needs no decoder.
file(READ "${ICON}" icon HEX)
string(REGEX REPLACE "(..)" "%\\1" icon "${icon}")
# A script element ends at the first "</script" inside it.
foreach(part mark script module module_bytes)
  string(FIND "${${part}}" "</script" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${part} holds </script and cannot be inlined")
  endif()
endforeach()
string(REPLACE "/* OHM-PAGE-STYLE */" "${style}" page "${page}")
string(REPLACE "// OHM-PAGE-MARK" "${mark}" page "${page}")
string(REPLACE "// OHM-PAGE-MODULE" "${module_bytes}${module}" page "${page}")
string(REPLACE "OHM-PAGE-ICON" "data:image/png,${icon}" page "${page}")
string(REPLACE "// OHM-PAGE-SCRIPT" "${script}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
