# The gallery test runs the built gallery program: build it first.
add_dependencies(${target} gallery)
