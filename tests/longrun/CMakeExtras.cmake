# The suite runs the long-run tests short (discovered as usual); longrun.full runs them at full
# length (100,000 paints of every component, 10,000 open/close cycles) under the label "longrun".
add_test(NAME longrun.full COMMAND ${target})
set_tests_properties(longrun.full PROPERTIES
    ENVIRONMENT "VCL_BACKEND=headless;KIV_LONGRUN=full" LABELS longrun TIMEOUT 3600)
