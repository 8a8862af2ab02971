# The X11 tests need the backend; the end-to-end ones also run the gallery.
if(KIV_WITH_X11)
    target_compile_definitions(${target} PRIVATE KIV_TEST_X11=1)
endif()
add_dependencies(${target} gallery)
