// make_icons <output-folder>
//
// Draws the program's images at build time: the 48x48 GIF button images and
// the per-edition window icons (.ico with 16, 32 and 48 px images). Button
// images come from the Adwaita icon theme when it is installed; any icon the
// theme lacks is replaced by a drawn tile with one or two letters, so the
// build never depends on a particular theme version. Every file is read back
// after writing to make sure it decodes to what was drawn.
//
// ZADIVIDORERAV_ICON_THEME may point to another theme folder.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "GifFile.h"
#include "GifQuantizer.h"

namespace zadividorerav::tools {
namespace {

// Button images are drawn at this size, and ButtonImages entries are looked up in the theme at
// this size too.
constexpr int kButtonSize = 48;
// Each window icon file gets one image per size listed here, in this order, which is also the
// order CheckIco expects when it reads them back.
constexpr int kWindowIconSizes[] = {16, 32, 48};
// Used only when the variable named below is unset or empty; ThemeRoot makes that choice.
constexpr char kDefaultThemeDir[] = "/usr/share/icons/Adwaita";
constexpr char kThemeDirVariable[] = "ZADIVIDORERAV_ICON_THEME";

// ---------------------------------------------------------------------------
// Icon theme lookup.

// Finds PNG icons in a freedesktop style theme folder laid out as
// <root>/<N>x<N>/<context>/<name>.png.
class IconTheme {
 public:
  // The constructor records which square size folders exist so that later lookups only visit
  // folders that are really there.
  explicit IconTheme(const QString& root) : root_(root) {
    const QDir dir(root);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QStringList parts = entry.split(QLatin1Char('x'));
      bool ok = false;
      // A folder name counts only when it splits on 'x' into exactly two equal parts that parse as
      // a positive integer: "48x48" gives 48, while "scalable", "48x32" or "axa" give 0 and are
      // skipped.
      const int size = parts.size() == 2 && parts[0] == parts[1] ? parts[0].toInt(&ok) : 0;
      if (ok && size > 0) sizes_.push_back(size);
    }
    // Kept ascending because SearchOrder relies on this order for both of its passes.
    std::sort(sizes_.begin(), sizes_.end());
  }

  // The named icon scaled to size x size, or a null image if the theme does
  // not have it (or only has unreadable copies).
  QImage Load(const QString& name, int size) const {
    // Paths come sharpest first from Candidates, and the first one that QImage can decode wins;
    // files that fail to decode are passed over silently.
    for (const QString& path : Candidates(name, size)) {
      const QImage image(path);
      if (!image.isNull()) return FitSquare(image, size);
    }
    return {};
  }

 private:
  // Sizes to look in: the requested one and larger (scaled down, sharpest
  // first), then smaller ones as a last resort.
  std::vector<int> SearchOrder(int size) const {
    // With sizes {16, 24, 32, 48, 64, 256} and a request for 48, the order is 48, 64, 256, then
    // 32, 24, 16: the exact size, then larger ones to scale down, then smaller ones from the
    // closest downward.
    std::vector<int> order;
    for (int candidate : sizes_) {
      if (candidate >= size) order.push_back(candidate);
    }
    for (auto it = sizes_.rbegin(); it != sizes_.rend(); ++it) {
      if (*it < size) order.push_back(*it);
    }
    return order;
  }

  QStringList Candidates(const QString& name, int size) const {
    QStringList paths;
    for (int candidate : SearchOrder(size)) {
      // Builds "<root>/<N>x<N>"; a size folder that has vanished simply lists no contexts.
      const QDir size_dir(QStringLiteral("%1/%2x%2").arg(root_).arg(candidate));
      // Contexts are sorted by name, so when several contexts hold the same icon name the
      // alphabetically first one is tried first.
      for (const QString& context :
           size_dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path =
            size_dir.filePath(context + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Only existing files are returned, but a file can still fail to decode later in Load.
        if (QFileInfo::exists(path)) paths << path;
      }
    }
    return paths;
  }

  static QImage FitSquare(const QImage& image, int size) {
    // Premultiplied ARGB is the format QPainter draws fastest, and all canvases in this tool use
    // it.
    QImage scaled = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (scaled.width() != size || scaled.height() != size) {
      // Keeping the aspect ratio means a non-square source does not fill the square: 64x32 becomes
      // 48x24.
      scaled = scaled.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Centres the scaled image on a transparent square; for the 48x24 example it lands at y = 12,
    // leaving transparent bands above and below.
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return canvas;
  }

  QString root_;
  std::vector<int> sizes_;
};

QString ThemeRoot() {
  // An empty value counts the same as an unset variable, so the default theme is used in both
  // cases.
  const QString custom = qEnvironmentVariable(kThemeDirVariable);
  return custom.isEmpty() ? QString::fromLatin1(kDefaultThemeDir) : custom;
}

// ---------------------------------------------------------------------------
// Drawing helpers.

// Straight (not premultiplied) ARGB with every fully transparent pixel set
// to 0, whatever colour it had: two images look the same exactly when their
// canonical forms are equal. It is also what the ICO files keep.
QImage Canonical(const QImage& image) {
  // Conversion to straight ARGB is needed because qAlpha and the colour channels are compared and
  // stored without premultiplication.
  QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    // The cast is valid because Format_ARGB32 stores one 32-bit QRgb per pixel on each scan line.
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      // Transparent pixels can carry any colour bits after conversion; zeroing them makes
      // equal-looking images compare equal in SamePixels.
      if (qAlpha(line[x]) == 0) line[x] = 0;
    }
  }
  return pixels;
}

QImage TransparentCanvas(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QRectF TileRect(int size) {
  // For size 48 the margin is 3, so the tile spans 3..45 (42 px); for 16 it is 1.
  const qreal margin = size / 16.0;
  return QRectF(0, 0, size, size).adjusted(margin, margin, -margin, -margin);
}

// A rounded square with a soft top-to-bottom shade of `color`.
void DrawTile(QPainter* painter, int size, const QColor& color) {
  const QRectF rect = TileRect(size);
  QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
  shade.setColorAt(0, color.lighter(125));
  shade.setColorAt(1, color.darker(115));
  painter->setPen(Qt::NoPen);
  painter->setBrush(shade);
  painter->drawRoundedRect(rect, size * 0.2, size * 0.2);
}

// Maps a 100 x 100 drawing space onto the inside of the tile.
void UseGlyphSpace(QPainter* painter, int size) {
  // The glyph box sits a further 0.12 * size inside the tile: at 48 that is 5.76 px, giving a
  // 30.48 px box that starts at 8.76, so one glyph unit is about 0.30 px.
  const QRectF inner =
      TileRect(size).adjusted(size * 0.12, size * 0.12, -size * 0.12, -size * 0.12);
  painter->translate(inner.topLeft());
  painter->scale(inner.width() / 100.0, inner.height() / 100.0);
}

QPen GlyphPen(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Stand-in for a missing theme icon: a coloured tile with a few letters.
QImage LetterTile(const QString& letters, const QColor& color, int size) {
  QImage image = TransparentCanvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawTile(&painter, size, color);
  QFont font = painter.font();
  font.setBold(true);
  // One letter gets the larger font so it fills the tile; at 48 px that is 26 px for one letter
  // and 19 px for two.
  font.setPixelSize(qRound(size * (letters.size() > 1 ? 0.40 : 0.55)));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(TileRect(size), Qt::AlignCenter, letters);
  return image;
}

// A gold coin with a currency sign, for the money related buttons.
void DrawCoinBadge(QPainter* painter, int size) {
  // At 48 px the coin is 21.12 px across and sits in the bottom-right corner, 1 px in from both
  // edges (x = y = 25.88).
  const qreal diameter = size * 0.44;
  const QRectF coin(size - diameter - 1, size - diameter - 1, diameter, diameter);
  QLinearGradient shine(coin.topLeft(), coin.bottomRight());
  shine.setColorAt(0, QColor(0xFF, 0xE8, 0x7A));
  shine.setColorAt(1, QColor(0xD4, 0x9A, 0x12));
  painter->setPen(QPen(QColor(0x8A, 0x5F, 0x00), size / 32.0));
  painter->setBrush(shine);
  painter->drawEllipse(coin);
  QFont font = painter->font();
  font.setBold(true);
  font.setPixelSize(qRound(diameter * 0.72));
  painter->setFont(font);
  painter->setPen(QColor(0x6B, 0x45, 0x00));
  painter->drawText(coin, Qt::AlignCenter, QStringLiteral("$"));
}

QColor FallbackColor(const QString& key) {
  static const QRgb kColors[] = {0x2C6FBB, 0x27AE60, 0xC0392B, 0x8E44AD,
                                 0xE67E22, 0x117A8B, 0x34495E, 0xB03A7A};
  return QColor(kColors[qHash(key) % std::size(kColors)]);
}

// ---------------------------------------------------------------------------
// The product logo: a white Z on a blue-teal tile.

QImage DrawLogo(int size) {
  QImage image = TransparentCanvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF rect = TileRect(size);
  QLinearGradient sky(rect.topLeft(), rect.bottomRight());
  sky.setColorAt(0, QColor(0x1B, 0x4F, 0x8A));
  sky.setColorAt(1, QColor(0x1F, 0xA2, 0xA8));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(rect, size * 0.2, size * 0.2);

  // After this call the coordinates below are in the 100 x 100 glyph space, so the Z fits any icon
  // size.
  UseGlyphSpace(&painter, size);
  const QPolygonF zed({{8, 6},
                       {92, 6},
                       {92, 24},
                       {38, 76},
                       {92, 76},
                       {92, 94},
                       {8, 94},
                       {8, 76},
                       {62, 24},
                       {8, 24}});
  // The translucent copy is drawn first and offset by (3, 4), so the white Z drawn next covers it
  // except along one edge.
  painter.setBrush(QColor(0, 0, 0, 60));
  painter.drawPolygon(zed.translated(3, 4));  // Shadow.
  painter.setBrush(Qt::white);
  painter.drawPolygon(zed);
  painter.setBrush(QColor(0xFF, 0xC8, 0x3D));
  painter.drawEllipse(QPointF(86, 50), 8, 8);  // A coin on the diagonal.
  return image;
}

// ---------------------------------------------------------------------------
// Button images.

struct ButtonImage {
  // Used both as the output file name in the output folder and as the key for FallbackColor.
  QString file;
  QStringList theme_names;  // Tried in order.
  QString letters;          // For the drawn stand-in.
  bool coin = false;        // Money related: adds a coin badge.
};

// Built once on first use; "logo.gif" has no theme names because RenderButton draws it with
// DrawLogo instead.
const std::vector<ButtonImage>& ButtonImages() {
  static const std::vector<ButtonImage> kImages = {
      {"add.gif", {"list-add"}, "+"},
      {"administration.gif", {"preferences-system", "emblem-system"}, "Ad"},
      {"cashier_inout.gif", {"accessories-calculator"}, "CI", true},
      {"cashtips.gif", {"emblem-favorite", "starred"}, "Ti", true},
      {"changepassword.gif", {"dialog-password", "changes-prevent"}, "Pw"},
      {"clockin.gif", {"appointment-soon", "appointment-new"}, "CL"},
      {"deliveryorder.gif", {"document-send", "mail-forward"}, "De"},
      {"edit.gif", {"insert-text", "accessories-text-editor"}, "Ed"},
      {"editorder.gif", {"accessories-text-editor", "document-properties"}, "EO"},
      {"expenses.gif", {"x-office-spreadsheet"}, "Ex", true},
      {"find.gif", {"edit-find", "system-search"}, "F"},
      {"giftcard.gif", {"application-certificate", "emblem-favorite"}, "G"},
      {"home.gif", {"go-home", "user-home"}, "H"},
      {"inventorycheck.gif", {"edit-paste", "task-due"}, "IC"},
      {"kitchenmonitor.gif", {"video-display", "preferences-desktop-display", "computer"}, "KM"},
      {"layaway.gif", {"x-office-calendar", "appointment-new"}, "L"},
      {"logo.gif", {}, "Z"},
      {"logout.gif", {"system-log-out", "application-exit"}, "LO"},
      {"new.gif", {"window-new", "document-new"}, "N"},
      {"neworder.gif", {"document-new"}, "NO"},
      {"order.gif", {"x-office-document", "text-x-generic"}, "O"},
      {"payment.gif", {"input-dialpad"}, "P", true},
      {"pickuporder.gif", {"emblem-package", "package-x-generic"}, "PU"},
      {"pricecheck.gif", {"system-search", "edit-find"}, "PC", true},
      {"processed.gif", {"emblem-default"}, "OK"},
      {"quote.gif", {"emblem-documents", "x-office-document-template"}, "Q"},
      {"refresh.gif", {"view-refresh", "emblem-synchronizing"}, "R"},
      {"repair.gif",
       {"preferences-other", "applications-engineering", "applications-utilities"},
       "Rp"},
      {"reservation.gif", {"appointment-new", "x-office-calendar"}, "Rs"},
      {"returnrental.gif", {"edit-undo"}, "RR"},
      {"scan.gif", {"scanner"}, "Sc"},
      {"select.gif", {"edit-select-all"}, "S"},
      {"sendemail.gif", {"mail-send", "mail-message-new"}, "@"},
      {"sendsms.gif", {"phone", "pda", "mail-message-new"}, "SM"},
      {"unprocessed.gif", {"task-due", "emblem-important"}, "!"},
  };
  return kImages;
}

// Draws one button image; sets `stand_in` when the theme had none of its
// icons and letters were drawn instead.
QImage RenderButton(const ButtonImage& button, const IconTheme& theme, bool* stand_in) {
  *stand_in = false;
  if (button.file == QLatin1String("logo.gif")) return DrawLogo(kButtonSize);
  QImage icon;
  // The first name the theme can load wins; later names are fallbacks.
  for (const QString& name : button.theme_names) {
    icon = theme.Load(name, kButtonSize);
    if (!icon.isNull()) break;
  }
  if (icon.isNull()) {
    *stand_in = true;
    icon = LetterTile(button.letters, FallbackColor(button.file), kButtonSize);
  }
  if (button.coin && !*stand_in) {  // Would hide the letters.
    // Drawing on the loaded icon itself works because Load returns a premultiplied canvas that
    // QPainter can paint on.
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawCoinBadge(&painter, kButtonSize);
  }
  return icon;
}

// ---------------------------------------------------------------------------
// Window icons, one per edition.

void DrawCutlery(QPainter* painter, const QColor& /*tile*/) {
  painter->setBrush(Qt::NoBrush);
  painter->setPen(GlyphPen(Qt::white, 7));
  painter->drawEllipse(QPointF(50, 52), 25, 25);  // Plate.
  painter->setPen(GlyphPen(Qt::white, 3));
  painter->drawEllipse(QPointF(50, 52), 14, 14);
  painter->setPen(GlyphPen(Qt::white, 4));
  // Three tines from y 10 to 32, joined by the thick bar below.
  for (qreal x : {6.0, 12.0, 18.0}) painter->drawLine(QPointF(x, 10), QPointF(x, 32));
  painter->setPen(GlyphPen(Qt::white, 7));
  painter->drawLine(QPointF(6, 34), QPointF(18, 34));  // Fork.
  painter->drawLine(QPointF(12, 36), QPointF(12, 90));
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::white);
  painter->drawPolygon(QPolygonF({{86, 8}, {96, 16}, {96, 50}, {86, 50}}));
  painter->setPen(GlyphPen(Qt::white, 7));
  painter->drawLine(QPointF(91, 50), QPointF(91, 90));  // Knife.
}

void DrawCart(QPainter* painter, const QColor& tile) {
  painter->setBrush(Qt::NoBrush);
  painter->setPen(GlyphPen(Qt::white, 7));
  painter->drawPolyline(QPolygonF({{2, 14}, {16, 14}, {28, 66}, {84, 66}}));
  painter->setPen(GlyphPen(Qt::white, 4));
  painter->setBrush(Qt::white);
  // The basket is filled white and outlined, then the tile coloured strokes below cut slats into
  // it.
  painter->drawPolygon(QPolygonF({{20, 26}, {98, 26}, {88, 56}, {27, 56}}));
  painter->setPen(GlyphPen(tile, 3));
  for (qreal x : {42.0, 60.0, 78.0}) painter->drawLine(QPointF(x, 30), QPointF(x - 2, 52));
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::white);
  painter->drawEllipse(QPointF(34, 84), 9, 9);
  painter->drawEllipse(QPointF(78, 84), 9, 9);
}

void DrawFuelPump(QPainter* painter, const QColor& tile) {
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::white);
  // Body and base are solid white; the display is then filled with the tile colour so it reads as
  // a cut-out.
  painter->drawRoundedRect(QRectF(10, 6, 50, 84), 8, 8);  // Body.
  painter->drawRect(QRectF(2, 88, 66, 10));               // Base.
  painter->setBrush(tile);
  painter->drawRoundedRect(QRectF(20, 16, 30, 24), 4, 4);  // Display.
  painter->setBrush(Qt::NoBrush);
  // The hose leaves the right side of the body, loops down and back up, and ends at the nozzle
  // tip.
  QPainterPath hose(QPointF(60, 30));
  hose.lineTo(76, 30);
  hose.lineTo(76, 72);
  hose.quadTo(76, 82, 84, 82);
  hose.quadTo(92, 82, 92, 72);
  hose.lineTo(92, 28);
  hose.lineTo(82, 16);
  painter->setPen(GlyphPen(Qt::white, 7));
  painter->drawPath(hose);
}

void DrawGem(QPainter* painter, const QColor& tile) {
  // The outline runs around the crown and down to the point at (50, 94); the facet lines below are
  // drawn in the tile colour over the white-to-blue fill.
  const QPolygonF outline({{4, 36}, {26, 10}, {74, 10}, {96, 36}, {50, 94}});
  QLinearGradient sparkle(QPointF(0, 10), QPointF(100, 94));
  sparkle.setColorAt(0, Qt::white);
  sparkle.setColorAt(1, QColor(0xC8, 0xF2, 0xFF));
  painter->setPen(Qt::NoPen);
  painter->setBrush(sparkle);
  painter->drawPolygon(outline);
  painter->setPen(GlyphPen(tile, 3.5));
  painter->setBrush(Qt::NoBrush);
  painter->drawLine(QPointF(4, 36), QPointF(96, 36));
  painter->drawPolyline(QPolygonF({{26, 10}, {38, 36}, {50, 10}, {62, 36}, {74, 10}}));
  painter->drawLine(QPointF(38, 36), QPointF(50, 94));
  painter->drawLine(QPointF(62, 36), QPointF(50, 94));
}

// One entry per window icon file; RenderWindowIcon tries the glyph first, then the theme, then the
// letters.
struct WindowIcon {
  QString file;
  QColor color;
  QStringList theme_names;                              // Shown on a white disc, when found.
  std::function<void(QPainter*, const QColor&)> glyph;  // Else drawn.
  QString letters;                                      // Stand-in when neither is available.
};

// In edition order: restaurant, wholesale, retail, rental, gas station,
// jewelry, salon.
const std::vector<WindowIcon>& WindowIcons() {
  // Only entries without a glyph can fall back to letters, because RenderWindowIcon returns as
  // soon as a glyph exists.
  static const std::vector<WindowIcon> kIcons = {
      {"dariderazudu.ico", QColor(0xC0, 0x39, 0x2B), {}, DrawCutlery, "R"},
      {"devidedavav.ico",
       QColor(0x2C, 0x6F, 0xBB),
       {"emblem-package", "package-x-generic"},
       nullptr,
       "W"},
      {"divuzidu.ico", QColor(0x27, 0xAE, 0x60), {}, DrawCart, "Rt"},
      {"dizazivu.ico",
       QColor(0x34, 0x49, 0x5E),
       {"video-x-generic", "camera-video", "media-optical"},
       nullptr,
       "Rn"},
      {"kogas.ico", QColor(0xE6, 0x7E, 0x22), {}, DrawFuelPump, "G"},
      {"vudadezad.ico", QColor(0x11, 0x7A, 0x8B), {}, DrawGem, "J"},
      {"vuvirir.ico", QColor(0xB0, 0x3A, 0x7A), {"edit-cut"}, nullptr, "S"},
  };
  return kIcons;
}

// The theme icon on a white disc in the middle of the tile.
bool DrawThemeBadge(QPainter* painter, const WindowIcon& icon, const IconTheme& theme, int size) {
  // The theme picture is about 62% of the icon, but never under 12 px: 16 gives 12 (from 10), 32
  // gives 20, 48 gives 30.
  const int icon_size = qMax(12, qRound(size * 0.62));
  QImage picture;
  for (const QString& name : icon.theme_names) {
    picture = theme.Load(name, icon_size);
    if (!picture.isNull()) break;
  }
  // Returning false before drawing leaves the tile untouched, and the caller then switches to a
  // letter tile.
  if (picture.isNull()) return false;
  const QPointF centre = TileRect(size).center();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(255, 255, 255, 235));
  // The disc radius is 0.38 * size (18.24 px at 48), so it is wider than the 30 px picture and
  // shows as a white ring around it.
  painter->drawEllipse(centre, size * 0.38, size * 0.38);
  // Half of icon_size is taken in floating point so that odd sizes are still centred.
  painter->drawImage(QPointF(centre.x() - icon_size / 2.0, centre.y() - icon_size / 2.0), picture);
  return true;
}

// Like RenderButton, for one size of a window icon.
QImage RenderWindowIcon(const WindowIcon& icon, const IconTheme& theme, int size, bool* stand_in) {
  *stand_in = false;
  if (icon.glyph) {
    QImage image = TransparentCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTile(&painter, size, icon.color);
    UseGlyphSpace(&painter, size);
    icon.glyph(&painter, icon.color);
    return image;
  }
  // Reached only for entries without a glyph.
  QImage image = TransparentCanvas(size);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTile(&painter, size, icon.color);
    *stand_in = !DrawThemeBadge(&painter, icon, theme, size);
  }
  return *stand_in ? LetterTile(icon.letters, icon.color, size) : image;
}

// ---------------------------------------------------------------------------
// ICO files: Qt's ico plugin writes a single image, so the multi-size window
// icons are written here. Each image is a 32-bit BGRA bitmap with its AND
// mask, which every ICO reader understands.

void AppendLe16(QByteArray* out, quint32 value) {
  // Only the low 16 bits of value are written, least significant byte first.
  out->append(static_cast<char>(value & 0xFF));
  out->append(static_cast<char>((value >> 8) & 0xFF));
}

void AppendLe32(QByteArray* out, quint32 value) {
  // A 32-bit value is written as two little-endian halves, the low half first.
  AppendLe16(out, value & 0xFFFF);
  AppendLe16(out, value >> 16);
}

QByteArray IcoBitmap(const QImage& image) {
  const QImage pixels = Canonical(image);
  const int width = pixels.width();
  const int height = pixels.height();
  // Each mask row is one bit per pixel, padded to a multiple of 4 bytes: width 48 gives 8 bytes
  // and width 16 gives 4.
  const int mask_stride = ((width + 31) / 32) * 4;
  QByteArray out;
  AppendLe32(&out, 40);  // BITMAPINFOHEADER size.
  AppendLe32(&out, width);
  // The ICO format counts the colour rows and the AND mask rows together, so a 48 px image
  // declares a height of 96.
  AppendLe32(&out, height * 2);  // Colour rows plus mask rows.
  AppendLe16(&out, 1);           // Planes.
  AppendLe16(&out, 32);          // Bits a pixel.
  AppendLe32(&out, 0);           // Uncompressed.
  // The pixel data size; for 48x48 it is (192 + 8) * 48 = 9600 bytes.
  AppendLe32(&out, (width * 4 + mask_stride) * height);
  for (int i = 0; i < 4; ++i) AppendLe32(&out, 0);  // Resolution, colours.
  for (int y = height - 1; y >= 0; --y) {           // Bottom-up rows.
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      // Bytes go out as blue, green, red, alpha, taken from the canonical straight ARGB, so
      // transparent pixels are written as four zero bytes.
      out.append(static_cast<char>(qBlue(line[x])));
      out.append(static_cast<char>(qGreen(line[x])));
      out.append(static_cast<char>(qRed(line[x])));
      out.append(static_cast<char>(qAlpha(line[x])));
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(mask_stride, '\0');
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      // A set bit, most significant bit first within each byte, marks a fully transparent pixel;
      // pixel 9 sets bit 0x40 of byte 1.
      if (qAlpha(line[x]) == 0) row[x / 8] = row[x / 8] | char(0x80 >> (x % 8));
    }
    out.append(row);
  }
  return out;
}

QByteArray EncodeIco(const QList<QImage>& images) {
  QByteArray header;
  AppendLe16(&header, 0);  // Reserved.
  AppendLe16(&header, 1);  // Icon.
  AppendLe16(&header, static_cast<quint32>(images.size()));
  QByteArray bitmaps;
  // Image data starts after the 6-byte header and one 16-byte directory entry per image: 54 bytes
  // for three images.
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (const QImage& image : images) {
    const QByteArray bitmap = IcoBitmap(image);
    header.append(static_cast<char>(image.width() & 0xFF));  // 256 -> 0.
    header.append(static_cast<char>(image.height() & 0xFF));
    header.append('\0');  // Not palette based.
    header.append('\0');
    // Colour planes, then bits per pixel, matching the bitmap header.
    AppendLe16(&header, 1);
    AppendLe16(&header, 32);
    AppendLe32(&header, static_cast<quint32>(bitmap.size()));
    // Each entry points at its bitmap, and the offset then moves past it so the next bitmap
    // follows directly.
    AppendLe32(&header, offset);
    offset += static_cast<quint32>(bitmap.size());
    bitmaps.append(bitmap);
  }
  return header + bitmaps;
}

// ---------------------------------------------------------------------------
// Writing and checking.

bool WriteBytes(const QString& path, const QByteArray& data, QString* error) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and commit moves it into place, so a failed write leaves
  // any existing file untouched; the checks short-circuit, so commit runs only after a complete
  // write.
  if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) {
    return true;
  }
  *error = file.errorString();
  return false;
}

// Rejects blank pictures: some opaque pixels and more than one colour.
bool HasContent(const QImage& image) {
  // The set counts distinct ARGB values, and every transparent pixel adds its value too.
  std::set<QRgb> colors;
  int opaque = 0;
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb pixel = pixels.pixel(x, y);
      if (qAlpha(pixel) > 0) ++opaque;
      colors.insert(pixel);
    }
  }
  // A 48x48 image needs at least 230 pixels with some opacity and at least three distinct pixel
  // values.
  return opaque >= pixels.width() * pixels.height() / 10 && colors.size() > 2;
}

// Both sides go through Canonical, so they share a format and zeroed transparent pixels before the
// comparison.
bool SamePixels(const QImage& a, const QImage& b) { return Canonical(a) == Canonical(b); }

// Asks the installed Qt image plugins whether this format can be read.
bool CanRead(const char* format) { return QImageReader::supportedImageFormats().contains(format); }

// Reads `path` back with giflib and compares it with what was written.
bool CheckGif(const QString& path, const IndexedImage& written, QString* error) {
  QString why;
  // ReadGif fills why when decoding fails, and that text is added to the error.
  const QImage decoded = ReadGif(path, &why);
  if (decoded.isNull()) {
    *error = QStringLiteral("does not decode: ") + why;
  } else if (decoded.width() != written.width || decoded.height() != written.height) {
    *error = QStringLiteral("decodes to the wrong size");
  } else if (!SamePixels(decoded, Preview(written))) {
    *error = QStringLiteral("decodes to different pixels");
  } else if (!HasContent(decoded)) {
    *error = QStringLiteral("is blank");
  } else {
    return true;
  }
  return false;
}

bool CheckIco(const QString& path, const QList<QImage>& drawn, QString* error) {
  // Without an ico reader plugin the check is skipped and the file counts as good.
  if (!CanRead("ico")) return true;
  QImageReader reader(path, "ico");
  // A count mismatch means the directory does not hold the expected number of images, so none of
  // them are compared.
  if (reader.imageCount() != drawn.size()) {
    *error =
        QStringLiteral("holds %1 images instead of %2").arg(reader.imageCount()).arg(drawn.size());
    return false;
  }
  for (int i = 0; i < drawn.size(); ++i) {
    // Images are read in directory order, which EncodeIco wrote in the order of drawn.
    reader.jumpToImage(i);
    const QImage decoded = reader.read();
    if (decoded.isNull() || !SamePixels(decoded, drawn[i]) || !HasContent(decoded)) {
      *error = QStringLiteral("image %1 does not read back").arg(i);
      return false;
    }
  }
  return true;
}

// Writes and checks every file and keeps the totals that Finish reports; theme_ is a reference, so
// the theme must outlive the maker, as it does in Run.
class ImageMaker {
 public:
  ImageMaker(const QDir& folder, const IconTheme& theme) : folder_(folder), theme_(theme) {}

  void MakeButtons() {
    for (const ButtonImage& button : ButtonImages()) {
      bool stand_in = false;
      // Default GifOptions are used: the alpha threshold and matte declared in GifQuantizer.h.
      const IndexedImage image = ToIndexed(RenderButton(button, theme_, &stand_in));
      if (stand_in) drawn_ << button.file;
      const QString path = folder_.filePath(button.file);
      QString error;
      // Whichever step fails first fills error, and the check runs only after a successful write.
      if (!WriteGif(image, path, &error) || !CheckGif(path, image, &error)) {
        Fail(button.file, error);
      }
      // Counted whether or not the file failed, so Finish can report "failures of attempted".
      ++attempted_;
    }
  }

  void MakeWindowIcons() {
    for (const WindowIcon& icon : WindowIcons()) {
      QList<QImage> images;
      bool any_stand_in = false;
      for (int size : kWindowIconSizes) {
        bool stand_in = false;
        images << RenderWindowIcon(icon, theme_, size, &stand_in);
        any_stand_in = any_stand_in || stand_in;
      }
      if (any_stand_in) drawn_ << icon.file;
      const QString path = folder_.filePath(icon.file);
      QString error;
      if (!WriteBytes(path, EncodeIco(images), &error) || !CheckIco(path, images, &error)) {
        Fail(icon.file, error);
      }
      ++attempted_;
    }
  }

  // Prints what happened; returns the process exit code.
  int Finish() const {
    if (!drawn_.isEmpty()) {
      std::printf("make_icons: not in the icon theme, letters drawn instead: %s\n",
                  qPrintable(drawn_.join(QStringLiteral(", "))));
    }
    if (failures_ > 0) {
      // Any failure gives exit code 1 after all files have been tried, rather than stopping at the
      // first one.
      std::fprintf(stderr, "make_icons: %d of %d images failed\n", failures_, attempted_);
      return 1;
    }
    std::printf("make_icons: wrote %d images to %s\n", attempted_,
                qPrintable(QDir::toNativeSeparators(folder_.absolutePath())));
    return 0;
  }

 private:
  // Reports the full output path together with the reason and counts the failure for Finish.
  void Fail(const QString& file, const QString& why) {
    std::fprintf(stderr, "make_icons: cannot write %s: %s\n", qPrintable(folder_.filePath(file)),
                 qPrintable(why));
    ++failures_;
  }

  QDir folder_;
  const IconTheme& theme_;
  // File names that used drawn letters, printed by Finish.
  QStringList drawn_;
  int attempted_ = 0;
  int failures_ = 0;
};

int Run(const QString& output_folder) {
  // mkpath also succeeds when the folder already exists, so reruns overwrite the files in place.
  if (!QDir().mkpath(output_folder)) {
    std::fprintf(stderr, "make_icons: cannot create the folder %s\n", qPrintable(output_folder));
    return 1;
  }
  // The theme folders are scanned once here and shared by every button and window icon.
  const IconTheme theme(ThemeRoot());
  ImageMaker maker{QDir(output_folder), theme};
  // Buttons are written before window icons; both loops run even if earlier files failed.
  maker.MakeButtons();
  maker.MakeWindowIcons();
  return maker.Finish();
}

}  // namespace
}  // namespace zadividorerav::tools

int main(int argc, char* argv[]) {
  // Runs without a display, e.g. on build machines.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Set before QGuiApplication is built, because the platform plugin is chosen while it is being
    // constructed; a value the user has set is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // A gui application object is needed for QPainter text and fonts; because it is built before the
  // argument check, Qt can first remove options it recognises, such as -platform, from argc and
  // argv.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons <output-folder>\n");
    // Exit code 2 marks wrong usage, apart from the 1 that Run returns for failures.
    return 2;
  }
  return zadividorerav::tools::Run(QString::fromLocal8Bit(argv[1]));
}
