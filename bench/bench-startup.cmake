# The start-up figures come from the real game (its first frames on screen, its memory) and from the
# bot's own wall clock.
target_compile_definitions(bench-startup PRIVATE BRINDLEWICKS_BOT="$<TARGET_FILE:brindlewicks-bot>"
                                                 BRINDLEWICKS_GAME="$<TARGET_FILE:brindlewicks>")
add_dependencies(bench-startup brindlewicks-bot brindlewicks)
