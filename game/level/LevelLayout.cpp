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
    int count = std::max(a_tiles, 1);
    double itemSize = 0;
    if (w + MIN_BAR <= gw) {
        l.isColumn = true;
        itemSize = std::min<double>(MAX_ITEM_SIZE, gw - w);
        l.margin = static_cast<int>(std::floor((gw - (w + itemSize)) / 2));
        while (count * itemSize < gh) ++count;
        l.barX = static_cast<float>(a_rightBorder - itemSize - l.margin);
        l.barY = 0;
        l.barScale = static_cast<float>(gh / (count * itemSize));
    } else {
        s = (gw - gap) / 2 / pw;
        if (ph * s > gh - MIN_BAR) s = (gh - MIN_BAR) / ph;
        const double total = std::floor(pw * 2 * s + gap);
        l.margin = static_cast<int>(std::floor((gw - total) / 2));
        itemSize = gh - ph * s;
        const double room = (pw * s * 2 + gap) - itemSize;
        while (count * itemSize <= room) ++count;
        l.barX = static_cast<float>(gw / 2);
        l.barY = static_cast<float>(ph * s);
        l.barScale = static_cast<float>(gw / (count * itemSize));
    }
    l.scale = static_cast<float>(s);
    l.itemSize = static_cast<float>(itemSize);
    l.itemCount = count;
    l.panelWidth = static_cast<float>(pw * s);
    l.panel1X = static_cast<float>(a_leftBorder + l.margin + pw / 2 * s);
    l.panel2X = static_cast<float>(l.panel1X + pw * s + gap);
    l.timerX = static_cast<float>(l.panel1X + pw / 2 * s);
    l.timerHeight = static_cast<float>(ph * s);
    return l;
}
