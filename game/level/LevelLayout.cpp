/*
 * Fits two equally scaled pictures and a bar of square tiles to the screen. It first tries the
 * pictures at full height and keeps that if a column fits beside them; otherwise it scales them to
 * the width and puts a row below.
 */
#include "level/LevelLayout.h"

#include <algorithm>
#include <cmath>

LevelLayout LevelLayout::compute(float a_pictureWidth, float a_pictureHeight, int a_gameWidth, int a_gameHeight,
                                 int a_leftBorder, int a_rightBorder, int a_tiles) {
    LevelLayout l;
    const double pw = a_pictureWidth, ph = a_pictureHeight;
    const double gw = a_gameWidth, gh = a_gameHeight;
    const double gap = SPACE_BETWEEN_PANELS;
    if (pw <= 0 || ph <= 0) return l;

    double s = gh / ph;
    const double w = std::floor(pw * s * 2 + gap);
    const int tiles = std::max(a_tiles, 1);
    // The room for the bar across its length; the tiles stay square, so enough of them (empty
    // fillers added) are shrunk a little to fill the bar's whole length, and centred across it.
    double room = 0;
    double tile = 0;
    int count = tiles;
    if (w + MIN_BAR <= gw) {
        l.isColumn = true;
        room = std::min<double>(MAX_ITEM_SIZE, gw - w);
        l.margin = static_cast<int>(std::floor((gw - (w + room)) / 2));
        // A 540×720 picture on a 1280×720 screen leaves a room of 150; 720 / 150 = 4.8 gives 5
        // tiles of 144. The 1e-9 keeps an exact quotient from rounding up to one tile more.
        count = std::max(tiles, static_cast<int>(std::ceil(gh / room - 1e-9)));
        tile = gh / count;
        l.barX = static_cast<float>(a_rightBorder - room - l.margin + (room - tile) / 2);
        l.barY = 0;
    } else {
        s = (gw - gap) / 2 / pw;
        // Caps the height so that at least MIN_BAR remains for the row, which also keeps `room`
        // above zero for the division below.
        if (ph * s > gh - MIN_BAR) s = (gh - MIN_BAR) / ph;
        const double total = std::floor(pw * 2 * s + gap);
        l.margin = static_cast<int>(std::floor((gw - total) / 2));
        room = gh - ph * s;
        count = std::max(tiles, static_cast<int>(std::ceil(gw / room - 1e-9)));
        tile = gw / count;
        l.barX = static_cast<float>(gw / 2);
        l.barY = static_cast<float>(ph * s + (room - tile) / 2);
    }
    l.itemSize = static_cast<float>(tile);
    l.itemCount = count;
    l.scale = static_cast<float>(s);
    l.panelWidth = static_cast<float>(pw * s);
    l.panel1X = static_cast<float>(a_leftBorder + l.margin + pw / 2 * s);
    l.panel2X = static_cast<float>(l.panel1X + pw * s + gap);
    l.timerX = static_cast<float>(l.panel1X + pw / 2 * s);
    l.timerHeight = static_cast<float>(ph * s);
    return l;
}
