// A small GIF89a encoder for the build-time image tool.
//
// Qt reads GIF but cannot write it, so the tool encodes its button images
// itself: colours are reduced to one palette of at most 256 entries (median
// cut), fully transparent pixels share one palette index announced through a
// Graphic Control Extension, and the pixel indices are packed with variable
// width LZW codes (2..12 bits, clear code when the table fills up).

#ifndef ZADIVIDORERAV_TOOLS_GIFWRITER_H_
#define ZADIVIDORERAV_TOOLS_GIFWRITER_H_

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace zadividorerav::tools {

struct GifOptions {
  // GIF transparency is all or nothing: pixels less opaque than this become
  // transparent, the others are blended over `matte` and made opaque.
  int alpha_threshold = 96;
  // A light button face, so anti-aliased edges do not leave dark fringes.
  QRgb matte = qRgb(0xF2, 0xF2, 0xF2);
};

// The image as it will look once encoded: matted, quantized, transparent
// pixels set to 0x00000000. Decoding the GIF gives back exactly this image.
QImage PreviewGif(const QImage& image, const GifOptions& options = {});

// Encodes `image` (any format, at most 65535 pixels a side) as a single
// frame GIF89a file. Returns an empty array if the image is null or too big.
QByteArray EncodeGif(const QImage& image, const GifOptions& options = {});

// Encodes and writes `image` to `path`. On failure returns false and, when
// `error` is not null, says why.
bool WriteGif(const QImage& image, const QString& path, QString* error,
              const GifOptions& options = {});

}  // namespace zadividorerav::tools

#endif  // ZADIVIDORERAV_TOOLS_GIFWRITER_H_
