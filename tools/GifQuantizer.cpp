/*
 * Converts a QImage into an IndexedImage with at most 256 palette entries, and converts an
 * IndexedImage back into ARGB for a preview. ToIndexed first reduces alpha to on or off over a
 * matte. Quantize then gathers the opaque pixels and builds a palette from them by median cut.
 * When any pixel is transparent it adds a last slot for that, and it maps every pixel to its
 * nearest palette entry, caching the result per colour. Preview looks up each index again and
 * gives 0 for the transparent slot.
 */
#include "GifQuantizer.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace zadividorerav::tools {
namespace {

// One slot fewer goes to median cut when the transparent colour needs the last one.
constexpr int kMaxPaletteSize = 256;

// Applies GIF's one-bit transparency: every pixel becomes either
// 0x00000000 or an opaque colour blended over the matte.
QImage Flatten(const QImage& image, const GifOptions& options) {
  QImage flat = image.convertToFormat(QImage::Format_ARGB32);
  const int matte_red = qRed(options.matte);
  const int matte_green = qGreen(options.matte);
  const int matte_blue = qBlue(options.matte);
  auto blend = [](int color, int matte, int alpha) {
    // A rounded integer blend: colour 200 over matte 0 at alpha 128 gives (25600 + 0 + 127) / 255
    // = 100.
    return (color * alpha + matte * (255 - alpha) + 127) / 255;
  };
  for (int y = 0; y < flat.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      // Below the threshold a pixel becomes fully transparent. Otherwise it becomes fully opaque,
      // its colour blended over the matte.
      if (alpha < options.alpha_threshold) {
        line[x] = 0;
        continue;
      }
      line[x] = qRgb(blend(qRed(pixel), matte_red, alpha), blend(qGreen(pixel), matte_green, alpha),
                     blend(qBlue(pixel), matte_blue, alpha));
    }
  }
  return flat;
}

// Channel 0 is red, 1 is green, and any other value is blue.
int ChannelValue(QRgb color, int channel) {
  switch (channel) {
    case 0:
      return qRed(color);
    case 1:
      return qGreen(color);
    default:
      return qBlue(color);
  }
}

// A run [begin, end) of the colour list that median cut treats as a unit.
struct ColorBox {
  // Half-open indices into the colour list that SplitPoint reorders in place.
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Returns the channel with the widest value range inside `box`.
int WidestChannel(const std::vector<QRgb>& colors, const ColorBox& box, int* spread) {
  // Spread starts at -1, so even a zero range on red is recorded. Only a strictly larger range
  // replaces it, so red wins ties.
  int best_channel = 0;
  *spread = -1;
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255;
    int high = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      const int value = ChannelValue(colors[i], channel);
      low = std::min(low, value);
      high = std::max(high, value);
    }
    if (high - low > *spread) {
      *spread = high - low;
      best_channel = channel;
    }
  }
  return best_channel;
}

// Sorts `box` along `channel` and returns a split point near the median that
// keeps equal channel values on one side, so both halves are non-empty.
std::size_t SplitPoint(std::vector<QRgb>* colors, const ColorBox& box, int channel) {
  const auto by_channel = [channel](QRgb a, QRgb b) {
    return ChannelValue(a, channel) < ChannelValue(b, channel);
  };
  std::sort(colors->begin() + box.begin, colors->begin() + box.end, by_channel);
  const std::size_t middle = box.begin + (box.end - box.begin) / 2;
  const int value = ChannelValue((*colors)[middle], channel);
  std::size_t split = middle;
  // Walks back to the first colour that has the median value, so that all equal values land in the
  // upper half.
  while (split > box.begin && ChannelValue((*colors)[split - 1], channel) == value) {
    --split;
  }
  // If that reaches the start, the lower half would be empty, so the split moves past the run
  // instead: values 5,5,5,9 split into {5,5,5} and {9}.
  if (split == box.begin) {
    split = middle;
    while (split < box.end && ChannelValue((*colors)[split], channel) == value) {
      ++split;
    }
  }
  return split;
}

QRgb AverageColor(const std::vector<QRgb>& colors, const ColorBox& box) {
  long long sums[3] = {0, 0, 0};
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      sums[channel] += ChannelValue(colors[i], channel);
    }
  }
  const long long count = static_cast<long long>(box.end - box.begin);
  // A rounded mean. The count is never 0, because an empty list returns early and every split
  // leaves both halves non-empty.
  auto mean = [count](long long sum) { return static_cast<int>((sum + count / 2) / count); };
  return qRgb(mean(sums[0]), mean(sums[1]), mean(sums[2]));
}

// Picks at most `max_colors` colours for the pixels in `colors` (one entry
// a pixel, so frequent colours weigh more). Exact when few enough.
std::vector<QRgb> MedianCut(std::vector<QRgb> colors, int max_colors) {
  // When the distinct colours already fit, they come back exactly, sorted, with no averaging.
  std::vector<QRgb> unique = colors;
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  if (static_cast<int>(unique.size()) <= max_colors) return unique;

  // The boxes index the per-pixel list, so a frequent colour takes up more of a box and pulls its
  // average toward itself.
  std::vector<ColorBox> boxes = {{0, colors.size()}};
  while (static_cast<int>(boxes.size()) < max_colors) {
    int widest_box = -1;
    // Starting at 0 means only a box with some spread can be chosen, which SplitPoint needs to
    // give two non-empty halves.
    int widest_spread = 0;
    int widest_channel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      int spread = 0;
      const int channel = WidestChannel(colors, boxes[i], &spread);
      if (spread > widest_spread) {
        widest_box = static_cast<int>(i);
        widest_spread = spread;
        widest_channel = channel;
      }
    }
    if (widest_box < 0) break;  // Every box holds a single colour.
    const ColorBox box = boxes[widest_box];
    const std::size_t split = SplitPoint(&colors, box, widest_channel);
    // The lower half replaces the box and the upper half is appended, so each round adds one box
    // until max_colors.
    boxes[widest_box] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::vector<QRgb> palette;
  palette.reserve(boxes.size());
  for (const ColorBox& box : boxes) palette.push_back(AverageColor(colors, box));
  return palette;
}

int NearestIndex(const std::vector<QRgb>& palette, QRgb color) {
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int red = qRed(palette[i]) - qRed(color);
    const int green = qGreen(palette[i]) - qGreen(color);
    const int blue = qBlue(palette[i]) - qBlue(color);
    // A weighted squared distance that weighs green most, then red, then blue. The largest value
    // is 9 * 255², which fits an int. On a tie the lower index is kept.
    const int distance = 3 * red * red + 4 * green * green + 2 * blue * blue;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Maps a flattened image (see Flatten) onto a palette.
IndexedImage Quantize(const QImage& flat, QRgb matte) {
  IndexedImage indexed;
  indexed.width = flat.width();
  indexed.height = flat.height();
  std::vector<QRgb> opaque;
  opaque.reserve(static_cast<std::size_t>(flat.width()) * flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x) {
      // Only opaque pixels feed the palette; Flatten set every other pixel to 0.
      if (qAlpha(line[x]) != 0) opaque.push_back(line[x]);
    }
  }
  // Any pixel left out means at least one is transparent.
  const bool has_transparent =
      opaque.size() < static_cast<std::size_t>(flat.width()) * flat.height();
  indexed.palette =
      MedianCut(std::move(opaque), has_transparent ? kMaxPaletteSize - 1 : kMaxPaletteSize);
  if (has_transparent) {
    // The transparent slot comes after at most 255 colours, so its index fits in a byte.
    indexed.transparent_index = static_cast<int>(indexed.palette.size());
    // Readers that ignore transparency show the matte there.
    indexed.palette.push_back(qRgb(qRed(matte), qGreen(matte), qBlue(matte)));
  }

  // Keyed by colour, so NearestIndex runs once for each distinct colour.
  std::unordered_map<QRgb, std::uint8_t> cache;
  indexed.indices.reserve(static_cast<std::size_t>(flat.width()) * flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb pixel = line[x];
      if (qAlpha(pixel) == 0) {
        // Only reached when has_transparent is true, so transparent_index here is the last slot.
        indexed.indices.push_back(static_cast<std::uint8_t>(indexed.transparent_index));
        continue;
      }
      auto found = cache.find(pixel);
      if (found == cache.end()) {
        const auto index = static_cast<std::uint8_t>(NearestIndex(indexed.palette, pixel));
        found = cache.emplace(pixel, index).first;
      }
      indexed.indices.push_back(found->second);
    }
  }
  return indexed;
}

}  // namespace

IndexedImage ToIndexed(const QImage& image, const GifOptions& options) {
  // A null image gives a default-constructed IndexedImage.
  if (image.isNull()) return {};
  return Quantize(Flatten(image, options), options.matte);
}

QImage Preview(const IndexedImage& indexed) {
  // A zero or negative size gives a null QImage.
  if (indexed.width <= 0 || indexed.height <= 0) return {};
  QImage preview(indexed.width, indexed.height, QImage::Format_ARGB32);
  std::size_t at = 0;
  for (int y = 0; y < indexed.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(preview.scanLine(y));
    for (int x = 0; x < indexed.width; ++x, ++at) {
      const int index = indexed.indices[at];
      // The transparent slot reads as 0, not as the matte colour stored in the palette.
      line[x] = index == indexed.transparent_index ? 0 : indexed.palette[index];
    }
  }
  return preview;
}

}  // namespace zadividorerav::tools
