# A new player's journey through the first three rounds in one process, on a fresh storage folder.
# Over three minutes of play: a sanitizer build on a busy machine needs the room.
add_test(NAME game_e2e_journey_new_player
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/level-check.sh $<TARGET_FILE:brindlewicks-bot> 0
          ${E2E_SCRIPTS}/journey-new-player.txt --package ${BRINDLEWICKS_PACKAGE_DIR} --random-seed 3)
set_tests_properties(game_e2e_journey_new_player PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen" TIMEOUT 600)

# The back key during a purchase, on a prepared store (rounds 0 and 1 complete, coins to spend).
add_test(NAME game_e2e_journey_back_during_purchase
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/rounds-check.sh $<TARGET_FILE:brindlewicks-bot> 0
          ${E2E_SCRIPTS}/journey-back-during-purchase.txt --package ${BRINDLEWICKS_PACKAGE_DIR} --random-seed 3)
set_tests_properties(game_e2e_journey_back_during_purchase PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen" TIMEOUT 400)
