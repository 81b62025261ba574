# A settings file whose saved level names no level.
file(WRITE "${SCRATCH}/settings.json" "{\"Level\": -1}\n")
