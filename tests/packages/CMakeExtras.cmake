# The package tests load the built packages from <build>/lib, and a test package of their own
# (fixture/, built like the pack's packages) from <build>/testlib, and run pkginfo: build them all first.
kiv_add_package(NAME kivtest_fixture UNIT Kivtestunit DESCRIPTION "KIV Test Fixture"
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fixture/Kivtestunit.cc
    USES SysUtils Classes DsgnIntf
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testlib)
get_property(kiv_packages GLOBAL PROPERTY KIV_PACKAGES)
add_dependencies(${target} kivtest_fixture pkginfo ${kiv_packages})
target_compile_definitions(${target} PRIVATE KIV_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/testlib")
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
# A program linked directly against the test package, run by the tests.
add_executable(kivtest_linked_probe ${CMAKE_CURRENT_LIST_DIR}/fixture/LinkedProbe.cc)
target_link_libraries(kivtest_linked_probe PRIVATE kivtest_fixture)
set_target_properties(kivtest_linked_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testlib)
add_dependencies(${target} kivtest_linked_probe)
