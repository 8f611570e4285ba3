/*
 * Runs a picture through a 4 x 5 colour matrix in one GPU pass. The setters and adjusters edit the
 * one stored matrix and then flag the display as changed, and process reads that matrix afresh
 * each time it runs. An identity matrix skips the pass and hands the input on.
 */
#include "engine/render/filters/ColorMatrixFilter.h"

#include "engine/display/DisplayObject.h"
#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/FilterShaders.h"

namespace engine {

ColorMatrixFilter::ColorMatrixFilter(const ColorMatrix& matrix, float resolution) : _matrix(matrix) {
    setResolution(resolution);
}

void ColorMatrixFilter::setMatrix(const ColorMatrix& matrix) {
    _matrix = matrix;
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::setMatrix(const ColorMatrix::Values& values) {
    _matrix.setValues(values);
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::reset() {
    _matrix.reset();
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::adjustSaturation(float v) {
    _matrix.adjustSaturation(v);
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::adjustBrightness(float v) {
    _matrix.adjustBrightness(v);
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::adjustContrast(float v) {
    _matrix.adjustContrast(v);
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::adjustHue(float v) {
    _matrix.adjustHue(v);
    DisplayObject::markDisplayChanged();
}

void ColorMatrixFilter::tint(float r, float g, float b, float a) {
    _matrix.tint(r, g, b, a);
    DisplayObject::markDisplayChanged();
}

FilterImage ColorMatrixFilter::process(FilterRenderer& renderer, const FilterImage& input) {
    // The result then shares the input's texture, and no target or program is created for it.
    if (_matrix.isIdentity()) return input;
    FilterImage out = imageLike(0, input);
    FilterProgram& program = renderer.program("colormatrix", filtershaders::COLOR_MATRIX_FRAGMENT);
    const ColorMatrix::Values& m = _matrix.values();
    // GL matrices are column-major: column k holds the weights of input channel k.
    float columns[16];
    // Rows of m hold five entries, so the fifth, the offset, is left out here and travels in
    // u_offset. For example m[1], the weight of green in the red output (row 0, k 1), lands in
    // columns[4].
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) columns[k * 4 + row] = m[row * 5 + k];
    renderer.runPass(program, *out.texture, {input.texture->glTexture()}, [&](FilterProgram& p) {
        glUniform1i(p.uniform("u_texture"), 0);
        // OpenGL ES 2 accepts only GL_FALSE as the transpose argument, so the reordering has to be
        // done before the upload.
        glUniformMatrix4fv(p.uniform("u_matrix"), 1, GL_FALSE, columns);
        glUniform4f(p.uniform("u_offset"), m[4], m[9], m[14], m[19]);
    });
    return out;
}

} // namespace engine
