/*
 * Encodes an IndexedImage as a single-frame GIF89a with giflib, and decodes the first frame of a
 * GIF into a QImage. WriteGif checks that the image fits GIF's limits, writes it with PutImage
 * into a ".part" file next to the target, closes that file, sets the usual permissions and renames
 * it into place. If any step fails, it removes the partial file. ReadGif loads the whole file with
 * DGifSlurp, takes the first frame's local or global colour table and paints its pixels onto a
 * transparent canvas of the screen's size. Both report failures through Fail, which fills the
 * optional error string.
 */
#include "GifFile.h"

#include <gif_lib.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace zadividorerav::tools {
namespace {

// GIF stores sizes in 16-bit fields, so 65535 is the largest side.
constexpr int kMaxSide = 0xFFFF;
// A GIF colour table holds at most 2^8 entries, matching the most bits PaletteBits gives.
constexpr int kMaxPaletteSize = 256;

bool Fail(QString* error, const QString& why) {
  if (error != nullptr) *error = why;
  return false;
}

QString GifError(int code) {
  const char* text = GifErrorString(code);
  if (text != nullptr) return QString::fromLatin1(text);
  // giflib leaves some failures (a file cut short) without a code.
  return code == 0 ? QStringLiteral("damaged or incomplete data")
                   : QStringLiteral("giflib error %1").arg(code);
}

// Bits an index needs for `entries` palette entries: 1..8.
int PaletteBits(int entries) {
  // Smallest power of two that covers the entries, and never below 1 bit: 1 or 2 entries give 1, 3
  // gives 2, 256 gives 8.
  int bits = 1;
  while ((1 << bits) < entries) ++bits;
  return bits;
}

// Lets unique_ptr free the colour map through giflib's own release call.
struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, ColorMapDeleter>;

ColorMap MakeColorMap(const std::vector<QRgb>& palette, int bits) {
  // The table is sized to the full power of two, and slots past the palette stay black: 5 colours
  // at 3 bits give 8 entries, the last 3 black.
  std::vector<GifColorType> colors(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colors[i].Red = static_cast<GifByteType>(qRed(palette[i]));
    colors[i].Green = static_cast<GifByteType>(qGreen(palette[i]));
    colors[i].Blue = static_cast<GifByteType>(qBlue(palette[i]));
  }
  // A null result tells PutImage that the table could not be made.
  return ColorMap(GifMakeMapObject(static_cast<int>(colors.size()), colors.data()));
}

bool Writable(const IndexedImage& image) {
  // Rejects empty or oversized images, palettes that are empty or have more than 256 entries, and
  // index buffers that are not exactly width times height. PutImage relies on that last rule when
  // it copies whole rows.
  return image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
         image.height <= kMaxSide && !image.palette.empty() &&
         static_cast<int>(image.palette.size()) <= kMaxPaletteSize &&
         image.indices.size() == static_cast<std::size_t>(image.width) * image.height;
}

// Everything after opening: screen, transparency, frame. Leaves closing the
// file to the caller.
bool PutImage(GifFileType* gif, const IndexedImage& image, QString* error) {
  const int bits = PaletteBits(static_cast<int>(image.palette.size()));
  const ColorMap colors = MakeColorMap(image.palette, bits);
  if (!colors) return Fail(error, QStringLiteral("cannot make the colour table"));

  EGifSetGifVersion(gif, true);  // The transparency extension is GIF89a.
  // With no transparent slot (any negative index) the background index is 0.
  const int background = std::max(image.transparent_index, 0);
  if (EGifPutScreenDesc(gif, image.width, image.height, bits, background, colors.get()) != GIF_OK) {
    return Fail(error, GifError(gif->Error));
  }
  if (image.transparent_index >= 0) {
    // Zero-initialised, so any field not set below is zero.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = image.transparent_index;
    GifByteType extension[4];
    // Fills the four-byte buffer, and its return value is the length handed to EGifPutExtension.
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
        GIF_OK) {
      return Fail(error, GifError(gif->Error));
    }
  }
  // The frame covers the whole screen from 0,0, is not interlaced and uses the global table, since
  // no local map is given.
  if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_OK) {
    return Fail(error, GifError(gif->Error));
  }
  // giflib masks the line in place, so each row goes through a copy.
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
  for (int y = 0; y < image.height; ++y) {
    // Indices are row-major, so row y starts at y * width.
    const auto first = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    std::copy(first, first + image.width, row.begin());
    if (EGifPutLine(gif, row.data(), image.width) != GIF_OK) {
      return Fail(error, GifError(gif->Error));
    }
  }
  return true;
}

// giflib creates its files readable by their owner only; give the image the
// permissions any other new file gets.
bool UsualPermissions(const QByteArray& name) {
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // For example, a umask of 022 gives mode 0644.
  return ::chmod(name.constData(), 0666 & ~mask) == 0;
}

}  // namespace

bool WriteGif(const IndexedImage& image, const QString& path, QString* error) {
  if (!Writable(image)) return Fail(error, QStringLiteral("the image cannot be encoded"));
  const QByteArray final_name = QFile::encodeName(path);
  // Writing under a sibling ".part" name and renaming at the end means no partial file ever
  // appears under the final name.
  const QByteArray part_name = final_name + ".part";

  int code = 0;
  GifFileType* gif = EGifOpenFileName(part_name.constData(), false, &code);
  if (gif == nullptr) return Fail(error, GifError(code));
  QString why;
  const bool written = PutImage(gif, image, &why);
  // Closing writes the trailer and frees `gif` whatever happened before.
  const bool closed = EGifCloseFile(gif, &code) == GIF_OK;
  // A close error is only kept when writing succeeded, so the first failure is the one reported.
  if (written && !closed) why = GifError(code);
  if (written && closed && !UsualPermissions(part_name)) {
    why = QStringLiteral("cannot set the permissions of %1").arg(QFile::decodeName(part_name));
  }
  // Short-circuiting means rename only runs when no error was recorded. Every failing path removes
  // the partial file.
  if (!why.isEmpty() || std::rename(part_name.constData(), final_name.constData()) != 0) {
    if (why.isEmpty()) why = QStringLiteral("cannot rename %1").arg(QFile::decodeName(part_name));
    std::remove(part_name.constData());
    return Fail(error, why);
  }
  return true;
}

QImage ReadGif(const QString& path, QString* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
  if (gif == nullptr) {
    Fail(error, GifError(code));
    return {};
  }
  struct Closer {
    void operator()(GifFileType* file) const {
      int ignored = 0;
      DGifCloseFile(file, &ignored);
    }
  };
  // Closes the decoder on each return below, whether it succeeds or fails.
  const std::unique_ptr<GifFileType, Closer> file(gif);

  if (DGifSlurp(gif) != GIF_OK) {
    Fail(error, GifError(gif->Error));
    return {};
  }
  // A file with no frame, or with a zero-sized screen, is rejected before anything is indexed.
  if (gif->ImageCount < 1 || gif->SWidth <= 0 || gif->SHeight <= 0) {
    Fail(error, QStringLiteral("holds no image"));
    return {};
  }
  const SavedImage& frame = gif->SavedImages[0];
  const GifImageDesc& desc = frame.ImageDesc;
  // A frame's local table comes before the global one.
  const ColorMapObject* colors = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (colors == nullptr) {
    Fail(error, QStringLiteral("has no colour table"));
    return {};
  }
  // Without a control block this still gives "no transparent colour".
  GraphicsControlBlock control{};
  DGifSavedExtensionToGCB(gif, 0, &control);

  // The canvas is the logical screen, and the frame may be smaller than it and offset by Left and
  // Top.
  QImage decoded(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
  // Starts fully transparent, so any place the frame leaves out or marks transparent stays 0.
  decoded.fill(0);
  for (int y = 0; y < desc.Height; ++y) {
    const int screen_y = desc.Top + y;
    // Frame rows or columns that fall outside the screen are skipped rather than treated as
    // errors.
    if (screen_y < 0 || screen_y >= decoded.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(decoded.scanLine(screen_y));
    const GifByteType* indices = frame.RasterBits + static_cast<std::ptrdiff_t>(y) * desc.Width;
    for (int x = 0; x < desc.Width; ++x) {
      const int screen_x = desc.Left + x;
      if (screen_x < 0 || screen_x >= decoded.width()) continue;
      const int index = indices[x];
      if (index == control.TransparentColor) continue;
      // An index past the table's ColorCount fails the whole read instead of reading outside
      // Colors.
      if (index >= colors->ColorCount) {
        Fail(error, QStringLiteral("uses a colour outside its table"));
        return {};
      }
      const GifColorType& color = colors->Colors[index];
      line[screen_x] = qRgb(color.Red, color.Green, color.Blue);
    }
  }
  return decoded;
}

}  // namespace zadividorerav::tools
