# An assets folder whose first level entry names the game scene itself.
file(COPY "${SOURCE_ASSETS}" DESTINATION "${SCRATCH}")
file(READ "${SCRATCH}/Assets/Scenes/Game.json" scene)
string(REPLACE "Levels/Meadow/Star.json" "Scenes/Game.json" scene "${scene}")
file(WRITE "${SCRATCH}/Assets/Scenes/Game.json" "${scene}")
