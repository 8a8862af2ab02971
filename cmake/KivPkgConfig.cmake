# kiv_write_pkgconfig(NAME DESCRIPTION REQUIRES LIBS): writes NAME.pc and installs it into
# <libdir>/pkgconfig. The file finds its prefix from its own folder (${pcfiledir}), so an installed
# tree can be moved and still resolve. LIBS may use ${libdir}.
function(kiv_write_pkgconfig name description requires libs)
    # From <prefix>/<libdir>/pkgconfig back up to <prefix>.
    file(RELATIVE_PATH up /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
    string(REGEX REPLACE "/$" "" up "${up}")
    set(KIV_PC_NAME ${name})
    set(KIV_PC_DESCRIPTION "${description}")
    set(KIV_PC_REQUIRES "${requires}")
    set(KIV_PC_LIBS "${libs}")
    set(KIV_PC_PREFIX "\${pcfiledir}/${up}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/package.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
