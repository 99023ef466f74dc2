// Colour reduction for the build-time GIF images.
//
// A GIF holds one palette of at most 256 colours and knows only fully
// transparent or fully opaque pixels. The button images are reduced to that
// here: pixels below an alpha threshold become transparent and share one
// palette slot (the last), the others are blended over a light matte and
// mapped onto a median-cut palette.

#ifndef ZADIVIDORERAV_TOOLS_GIFQUANTIZER_H_
#define ZADIVIDORERAV_TOOLS_GIFQUANTIZER_H_

#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

namespace zadividorerav::tools {

struct GifOptions {
  // GIF transparency is all or nothing: pixels less opaque than this become
  // transparent, the others are blended over `matte` and made opaque.
  int alpha_threshold = 96;
  // A light button face, so anti-aliased edges do not leave dark fringes.
  QRgb matte = qRgb(0xF2, 0xF2, 0xF2);
};

// One palette index a pixel, row by row, as the GIF stores it.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<QRgb> palette;  // The transparent slot, if any, is the last.
  int transparent_index = -1;
  std::vector<std::uint8_t> indices;
};

// Matte, threshold and quantize `image`. A null image gives an empty result.
IndexedImage ToIndexed(const QImage& image, const GifOptions& options = {});

// The indexed image as straight ARGB, transparent pixels 0x00000000: what
// decoding its GIF must give back.
QImage Preview(const IndexedImage& indexed);

}  // namespace zadividorerav::tools

#endif  // ZADIVIDORERAV_TOOLS_GIFQUANTIZER_H_
