# A folder where the settings file should be: nothing can be saved there.
file(MAKE_DIRECTORY "${SCRATCH}/settings.json")
