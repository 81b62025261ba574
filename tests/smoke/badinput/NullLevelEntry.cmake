# An assets folder whose first level entry is null.
file(COPY "${SOURCE_ASSETS}" DESTINATION "${SCRATCH}")
file(READ "${SCRATCH}/Assets/Scenes/Game.json" scene)
string(REPLACE "{ \"asset\": \"Levels/Meadow/Star.json\" }" "null" scene "${scene}")
file(WRITE "${SCRATCH}/Assets/Scenes/Game.json" "${scene}")
