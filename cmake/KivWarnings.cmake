# Warnings shared by every target of the project.
function(kiv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # GCC 12 reports `"literal" + std::string` as an overlapping copy (-Wrestrict, GCC bug 105329,
    # fixed in GCC 13): a false positive from inside the standard library, silenced there only.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(KIV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
