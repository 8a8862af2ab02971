# Warnings shared by every target of the project.
function(kiv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KIV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
