#pragma once
// Where a level puts its two pictures and its bar of tiles for the screen's shape. On a wide screen
// the pictures stand as tall as the screen, side by side, with the tiles in a column at the right
// ("column"); otherwise they shrink to fit side by side and the tiles run in a row beneath them
// ("row"). Both pictures always get the same scale, with a 40-unit gap between them for the time bar.
// Empty filler tiles pad the bar to the screen's full height (column) or width (row); the tiles stay
// square whatever the screen's shape.
struct LevelLayout {
    static constexpr float SPACE_BETWEEN_PANELS = 40;
    /// The room a column of tiles needs at least beside the pictures.
    static constexpr float MIN_BAR = 75;
    static constexpr float MAX_ITEM_SIZE = 150;

    bool isColumn = false;
    /// The pictures' scale.
    float scale = 1;
    /// Space left of the first picture (and right of the bar, in a column).
    int margin = 0;
    /// The middles of the two pictures (their tops are at y = 0).
    float panel1X = 0;
    float panel2X = 0;
    /// A picture's width on screen.
    float panelWidth = 0;
    /// A tile's side (tiles are square).
    float itemSize = 0;
    /// Tiles in the bar, fillers included.
    int itemCount = 0;
    /// The bar: top-left corner for a column, middle of its top edge for a row.
    float barX = 0;
    float barY = 0;
    /// The gap between the pictures, where the time bar stands.
    float timerX = 0;
    float timerHeight = 0;

    /// `a_tiles` is the number of real tiles (counter, cauldron, sound, pause).
    static LevelLayout compute(float a_pictureWidth, float a_pictureHeight, int a_gameWidth, int a_gameHeight,
                               int a_leftBorder, int a_rightBorder, int a_tiles);
    /// How many fillers go into the bar.
    int fillers(int a_tiles) const { return itemCount - a_tiles; }
};
