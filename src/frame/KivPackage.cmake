# kiv_add_package: builds one package of the pack.
#
#   kiv_add_package(NAME kiv_progress UNIT Kivprogress DESCRIPTION "KIV Progress"
#                   SOURCES Kivprogress.cpp [USES Graphics Controls ...] [OUTPUT_DIRECTORY dir])
#
# The package is a shared library named exactly NAME (no "lib" prefix), linking only vcl40, built
# from SOURCES (the component unit UNIT: UNIT.h beside the first source declares the unit routines
# kiv::UNIT::Initialization/Finalization/Register/UnitState) plus two generated files:
#   NAME_records.cpp  the package records in the section .kivpkg (made by kiv_package_records)
#   NAME_frame.cpp    the exported Initialize, Finalize, GetPackageInfoTable, UNIT_Register,
#                     GetComponentUnitCounter and GetComponentUnitStartUps, and the unit table
# USES names the platform units the component unit uses (SysInit and System always come first);
# the unit table lists them in the platform's dependency order, then the component unit.

add_executable(kiv_package_records ${CMAKE_CURRENT_LIST_DIR}/RecordsTool.cpp)
target_link_libraries(kiv_package_records PRIVATE vcl40)
kiv_warnings(kiv_package_records)

function(kiv_add_package)
    cmake_parse_arguments(PKG "" "NAME;UNIT;DESCRIPTION;OUTPUT_DIRECTORY" "SOURCES;USES" ${ARGN})
    # The platform units, in dependency order (platform/packages/PlatformUnits.h has the same list).
    set(platform_units SysInit System Windows Messages SysUtils Classes Graphics Controls Forms Dialogs
        StdCtrls ExtCtrls Menus Buttons IniFiles ShellAPI DsgnIntf)
    foreach(required NAME UNIT DESCRIPTION SOURCES)
        if(NOT PKG_${required})
            message(FATAL_ERROR "kiv_add_package: ${required} missing")
        endif()
    endforeach()
    if(NOT PKG_USES)
        set(PKG_USES SysUtils Classes)
    endif()
    foreach(unit IN LISTS PKG_USES)
        if(NOT unit IN_LIST platform_units)
            message(FATAL_ERROR "kiv_add_package(${PKG_NAME}): no platform unit named ${unit}")
        endif()
    endforeach()
    set(KIV_PKG_UNIT_ENTRIES "")
    foreach(unit IN LISTS platform_units)
        if(unit IN_LIST PKG_USES OR unit STREQUAL "SysInit" OR unit STREQUAL "System")
            string(APPEND KIV_PKG_UNIT_ENTRIES
                "    {&vcl::units::${unit}_Initialization, &vcl::units::${unit}_Finalization},\n")
        endif()
    endforeach()

    set(KIV_PKG_NAME ${PKG_NAME})
    set(KIV_PKG_UNIT ${PKG_UNIT})
    set(frame ${CMAKE_CURRENT_BINARY_DIR}/${PKG_NAME}_frame.cpp)
    set(records ${CMAKE_CURRENT_BINARY_DIR}/${PKG_NAME}_records.cpp)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PackageFrame.cpp.in ${frame} @ONLY)
    add_custom_command(OUTPUT ${records}
        COMMAND kiv_package_records --package ${PKG_NAME} --unit ${PKG_UNIT}
                --description ${PKG_DESCRIPTION} --output ${records}
        DEPENDS kiv_package_records
        COMMENT "Package records of ${PKG_NAME}"
        VERBATIM)

    set(sources)
    foreach(src IN LISTS PKG_SOURCES)
        get_filename_component(abs ${src} ABSOLUTE)
        list(APPEND sources ${abs})
    endforeach()
    list(GET sources 0 first)
    get_filename_component(unit_dir ${first} DIRECTORY)

    # The frame comes last: its static initialiser (the linked-start of the units) then runs after
    # those of the unit sources.
    add_library(${PKG_NAME} SHARED ${sources} ${records} ${frame})
    set_target_properties(${PKG_NAME} PROPERTIES PREFIX "" OUTPUT_NAME ${PKG_NAME})
    if(PKG_OUTPUT_DIRECTORY)
        set_target_properties(${PKG_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PKG_OUTPUT_DIRECTORY})
    else()
        set_property(GLOBAL APPEND PROPERTY KIV_PACKAGES ${PKG_NAME})
        install(TARGETS ${PKG_NAME} EXPORT vcl40Targets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
        # The unit header and the headers it includes from its folder, as <kiv/Kivprogress.h>.
        file(GLOB unit_headers ${unit_dir}/*.h)
        install(FILES ${unit_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kiv COMPONENT devel)
        kiv_write_pkgconfig(${PKG_NAME} "${PKG_DESCRIPTION} (package ${PKG_NAME} of the KIV component pack)"
            vcl40 "-Wl,--no-as-needed \${libdir}/${PKG_NAME}.so")
    endif()
    target_include_directories(${PKG_NAME} PUBLIC $<BUILD_INTERFACE:${unit_dir}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kiv>)
    target_link_libraries(${PKG_NAME} PUBLIC vcl40)
    # A package registers its classes when it is loaded, and an application may name none of its
    # symbols (it reads a form file or calls FindClass): the linker must keep it even under the
    # toolchain's default --as-needed, so every program that links a package keeps it.
    target_link_options(${PKG_NAME} INTERFACE "LINKER:--no-as-needed")
    kiv_warnings(${PKG_NAME})
    # GCC marks function-local statics of inline functions and templates as "unique" symbols, and
    # the dynamic loader never unmaps a library that has one: a package must be able to go away.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${PKG_NAME} PRIVATE -fno-gnu-unique)
    endif()
endfunction()
