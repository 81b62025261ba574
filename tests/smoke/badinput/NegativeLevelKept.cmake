# The bad value is kept aside and the saved level is a real one again.
file(READ "${SCRATCH}/settings.json" settings)
if(NOT settings MATCHES "\"RejectedLevel\": -1" OR NOT settings MATCHES "\"Level\": 1")
    message(FATAL_ERROR "settings.json does not keep the rejected value and the new level: ${settings}")
endif()
