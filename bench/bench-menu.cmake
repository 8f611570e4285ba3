# The menu's build time comes from the bot's own wall clock: it runs the real game.
target_compile_definitions(bench-menu PRIVATE BRINDLEWICKS_BOT="$<TARGET_FILE:brindlewicks-bot>")
add_dependencies(bench-menu brindlewicks-bot)
