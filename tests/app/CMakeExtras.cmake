# The start-up fault tests run a small program of their own (fixture/StartupProbe.cc) with a
# backend that cannot start or without fonts.
add_executable(kivtest_startup_probe ${CMAKE_CURRENT_LIST_DIR}/fixture/StartupProbe.cc)
kiv_warnings(kivtest_startup_probe)
target_link_libraries(kivtest_startup_probe PRIVATE vcl40)
add_dependencies(${target} kivtest_startup_probe)
target_compile_definitions(${target} PRIVATE KIV_STARTUP_PROBE="$<TARGET_FILE:kivtest_startup_probe>")
