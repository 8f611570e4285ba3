# Round-screen runs on a player's store prepared from the script's "#store" line.
function(rounds_e2e name script)
  add_test(NAME game_e2e_${name}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/rounds-check.sh $<TARGET_FILE:brindlewicks-bot> 0
            ${E2E_SCRIPTS}/${script} --package ${BRINDLEWICKS_PACKAGE_DIR} ${ARGN})
  set_tests_properties(game_e2e_${name} PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen" TIMEOUT 120)
endfunction()

rounds_e2e(rounds_complete rounds-complete.txt --random-seed 3)
rounds_e2e(rounds_buy rounds-buy.txt --random-seed 3)
rounds_e2e(rounds_demo rounds-demo.txt --random-seed 3)
rounds_e2e(threedee_close threedee-close.txt --random-seed 3)
