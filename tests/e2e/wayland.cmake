# The Wayland tests (ctest label "wayland"), registered when
# OHM_WAYLAND_TESTS is on (scripts/wayland.sh turns it on): the real ohmcalc
# and the widget tests on Qt's wayland platform, each against a private
# headless weston, and the end-to-end cases under sway and mutter too. Need
# weston, sway, mutter, qt6-wayland and libweston's headers for the
# compositor's remote control module (scripts/deps/wayland.txt).
option(OHM_WAYLAND_TESTS "Run the Qt shell's tests on Wayland (weston)" OFF)
if(NOT OHM_WAYLAND_TESTS)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(OHM_WESTON REQUIRED IMPORTED_TARGET
                  libweston-10 libweston-desktop-10 weston wayland-server)
find_program(OHM_WESTON_PROGRAM weston REQUIRED)

# weston_remote_wayland.so: a seat with a keyboard that the tests type on, and
# weston's close request for the focused window (see the source).
enable_language(C)
add_library(weston_remote_wayland MODULE weston_remote_wayland.c)
set_target_properties(weston_remote_wayland PROPERTIES PREFIX "" C_STANDARD 11
                      C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_definitions(weston_remote_wayland PRIVATE _GNU_SOURCE)
target_compile_options(weston_remote_wayland PRIVATE -Wall -Wextra -Wconversion)
if(OHM_WARNINGS_AS_ERRORS)
  target_compile_options(weston_remote_wayland PRIVATE -Werror)
endif()
target_link_libraries(weston_remote_wayland PRIVATE PkgConfig::OHM_WESTON)

set(wayland_session ${OHM_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.py run
    --remote $<TARGET_FILE:weston_remote_wayland> --out ${CMAKE_CURRENT_BINARY_DIR}/wayland-out)

foreach(case map_and_close close_box typical convert_error scale2 box_minimise)
  add_test(NAME wayland_e2e_${case}
           COMMAND ${OHM_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/ohmcalc_wayland_e2e.py ${case}
                   --app $<TARGET_FILE:ohmcalc>
                   --remote $<TARGET_FILE:weston_remote_wayland>
                   --out ${CMAKE_CURRENT_BINARY_DIR}/wayland-out)
  set_tests_properties(wayland_e2e_${case} PROPERTIES LABELS "wayland;e2e" TIMEOUT 120)
  ohm_python_harness_tests(wayland_e2e_${case})
endforeach()
# The same program under sway and GNOME's mutter: the cases each of them
# can show (see ohmcalc_wayland_e2e.py).
foreach(run "sway;typical" "sway;scale2" "sway;sway_map_and_close" "sway;sway_box_over_window"
            "mutter;mutter_map_and_close" "mutter;mutter_box_minimise"
            "mutter;mutter_box_keeps_keyboard")
  list(GET run 0 compositor)
  list(GET run 1 case)
  string(REGEX REPLACE "^${compositor}_" "" short ${case})
  set(name wayland_${compositor}_e2e_${short})
  add_test(NAME ${name}
           COMMAND ${OHM_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/ohmcalc_wayland_e2e.py ${case}
                   --compositor ${compositor} --app $<TARGET_FILE:ohmcalc>
                   --out ${CMAKE_CURRENT_BINARY_DIR}/wayland-out)
  set_tests_properties(${name} PROPERTIES LABELS "wayland;e2e" TIMEOUT 120)
  ohm_python_harness_tests(${name})
endforeach()

# The Qt Test programs of tests/gui, unchanged, on the wayland platform.
foreach(test form_window_test t_application_tests form_window_soak_test
             form_window_hostile_input_test)
  add_test(NAME wayland_${test} COMMAND ${wayland_session} -- $<TARGET_FILE:${test}>)
  set_tests_properties(wayland_${test} PROPERTIES LABELS "wayland;gui" TIMEOUT 300
                       ENVIRONMENT "QT_ENABLE_HIGHDPI_SCALING=0")
  ohm_python_harness_tests(wayland_${test})
endforeach()

# The layout's density at output scales 1 and 2, and at a forced logical
# density: the scale reaches the window as its pixel ratio, never as D.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(high_dpi_wayland_test high_dpi_wayland_test.cpp)
set_target_properties(high_dpi_wayland_test PROPERTIES AUTOMOC ON)
target_link_libraries(high_dpi_wayland_test PRIVATE ohm_qt_form Qt6::Test)
# The widget tests' recorded boxes.
target_include_directories(high_dpi_wayland_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/gui)
ohm_set_warnings(high_dpi_wayland_test)
foreach(variant "1;1;96;" "2;2;96;" "1_dpi120;1;120;QT_WAYLAND_FORCE_DPI=120")
  list(GET variant 0 name)
  list(GET variant 1 scale)
  list(GET variant 2 density)
  list(GET variant 3 force)
  add_test(NAME wayland_high_dpi_scale${name}
           COMMAND ${OHM_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.py run
                   --remote $<TARGET_FILE:weston_remote_wayland> --scale ${scale}
                   --out ${CMAKE_CURRENT_BINARY_DIR}/wayland-out
                   -- $<TARGET_FILE:high_dpi_wayland_test>)
  set_tests_properties(wayland_high_dpi_scale${name} PROPERTIES LABELS "wayland;gui" TIMEOUT 60
                       ENVIRONMENT "OHM_EXPECT_SCALE=${scale};OHM_EXPECT_DENSITY=${density};${force}")
  ohm_python_harness_tests(wayland_high_dpi_scale${name})
endforeach()
