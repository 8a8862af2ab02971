# The CMake package config of the installed tree: vcl40::vcl40 and one target per package, all in
# the export set vcl40Targets. Included once every target exists.
include(CMakePackageConfigHelpers)
get_property(KIV_INSTALLED_PACKAGES GLOBAL PROPERTY KIV_PACKAGES)
install(EXPORT vcl40Targets NAMESPACE vcl40:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vcl40)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vcl40Config.cmake.in
    ${CMAKE_BINARY_DIR}/cmake/vcl40Config.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vcl40)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/vcl40ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/vcl40Config.cmake ${CMAKE_BINARY_DIR}/cmake/vcl40ConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vcl40)
