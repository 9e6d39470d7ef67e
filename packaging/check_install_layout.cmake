# Installs the build into a staging prefix and checks that every file lands
# where desktops and man look for it. -DBUILD_DIR=<build> -DSTAGE=<scratch dir>
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}/usr"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  usr/bin/ohmcalc
  usr/share/applications/org.ohmcalc.ohmcalc.desktop
  usr/share/metainfo/org.ohmcalc.ohmcalc.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/ohmcalc.svg
  usr/share/icons/hicolor/32x32/apps/ohmcalc.png
  usr/share/man/man1/ohmcalc.1.gz
  usr/share/doc/ohmcalc/changelog.gz
  usr/share/doc/ohmcalc/copyright)
file(GLOB_RECURSE installed RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected}")
endif()
execute_process(COMMAND test -x "${STAGE}/usr/bin/ohmcalc" RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "usr/bin/ohmcalc is not executable")
endif()
file(REMOVE_RECURSE "${STAGE}")
message(STATUS "install layout: ${installed}")
