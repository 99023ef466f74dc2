// Writing and reading the build-time GIF images through giflib.

#ifndef ZADIVIDORERAV_TOOLS_GIFFILE_H_
#define ZADIVIDORERAV_TOOLS_GIFFILE_H_

#include <QImage>
#include <QString>

#include "GifQuantizer.h"

namespace zadividorerav::tools {

// Writes `image` to `path` as a single frame GIF89a: one global colour table
// (padded with black to a power of two) and, when the image has a
// transparent slot, a Graphic Control Extension that names it. The file
// appears under its name only once it is complete. On failure returns false
// and, when `error` is not null, says why.
bool WriteGif(const IndexedImage& image, const QString& path, QString* error);

// Decodes the first frame of the GIF at `path` into straight ARGB, with
// transparent pixels (and any part of the screen the frame leaves out) set to
// 0x00000000. Returns a null image on failure and, when `error` is not null,
// says why.
QImage ReadGif(const QString& path, QString* error);

}  // namespace zadividorerav::tools

#endif  // ZADIVIDORERAV_TOOLS_GIFFILE_H_
