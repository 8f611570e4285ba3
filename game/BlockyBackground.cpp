/*
 * Fills the area with squares scaled to zero and gives each a tween that grows it to full size,
 * its start delay rising from square to square. Everything is set up in the constructor, so
 * Main::juggler must already be set.
 */
#include "BlockyBackground.h"

#include "Globals.h"
#include "Main.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Random.h"

BlockyBackground::BlockyBackground(int a_width, int a_height, bool a_reverse) {
    const int width = a_width >= 0 ? a_width : Globals::gameWidth;
    const int height = a_height >= 0 ? a_height : Globals::gameHeight;
    const int rows = (height + SQUARE - 1) / SQUARE;
    // Rounded up so that a partly covered edge still gets squares: a width of 1280 makes (1280 +
    // 99) / 100 = 13 columns.
    const int columns = (width + SQUARE - 1) / SQUARE;
    const int firstRowY = a_reverse ? (height / SQUARE) * SQUARE : 0;
    const int rowStep = a_reverse ? -SQUARE : SQUARE;
    constexpr float half = SQUARE / 2.0f;

    engine::Juggler& clock = *Main::juggler;
    double delay = 0;
    for (int row = 0; row < rows; ++row) {
        const int y = firstRowY + row * rowStep;
        for (int column = 0; column < columns; ++column) {
            auto square = std::make_shared<engine::Quad>(SQUARE, SQUARE, Globals::COLOUR1);
            square->setAlpha((row + column) % 2 == 0 ? 0.7f : 0.8f);
            square->setPivot(half, half);
            square->setPosition(column * SQUARE + half, y + half);
            square->setScale(0);
            addChild(square);

            delay += 0.02;
            // The random extra goes into this square's wait only, so the running delay stays even.
            double wait = delay;
            if (engine::randomUnit() < 0.3) wait += 0.2 * engine::randomUnit();
            clock.tween(square, 0.2, {.delay = wait}).scaleTo(1);
        }
    }
}
