# The start-up figures come from the bot's own wall clock: it runs the real game.
target_compile_definitions(bench-startup PRIVATE BRINDLEWICKS_BOT="$<TARGET_FILE:brindlewicks-bot>")
add_dependencies(bench-startup brindlewicks-bot)
