# The inspect tests run the built program, which loads the built packages: build them first.
get_property(kiv_packages GLOBAL PROPERTY KIV_PACKAGES)
add_dependencies(${target} inspect ${kiv_packages})
