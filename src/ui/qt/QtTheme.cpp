/*
 * Builds the application's style sheet from the theme's base colour and applies it with a 12-point
 * default font. The window tint, hover and pressed shades are blends of the base with white or
 * black. Text colours are chosen as near-black or white from the brightness of the background they
 * sit on. Apply sets the font first and then the sheet that StyleSheet builds.
 */
#include "ui/qt/QtTheme.h"

#include <QApplication>
#include <QColor>
#include <QFont>

#include "ui/wcsTheme.h"

namespace qtTheme {

namespace {

// Each channel is blended linearly: share 0 gives a and 1 gives b, so 0.88 toward white keeps 12%
// of the base.
QColor Mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share,
                          a.greenF() * (1 - share) + b.greenF() * share,
                          a.blueF() * (1 - share) + b.blueF() * share);
}

// Weighted brightness from 0 to 1. Above 0.6 (white is 1.0) the text is near-black; anything
// darker gets white.
QColor TextOn(const QColor& background) {
  double luminance =
      0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
  return luminance > 0.6 ? QColor(20, 20, 20) : QColor(255, 255, 255);
}

}  // namespace

QString StyleSheet() {
  int r, g, b;
  wcsTheme::Current().BaseColour(r, g, b);
  QColor base(r, g, b);
  QColor window = Mix(base, Qt::white, 0.88);
  QColor pressed = Mix(base, Qt::black, 0.25);
  QColor hover = Mix(base, Qt::white, 0.15);
  // Headings are white only when the window tint is dark enough to need white text; otherwise they
  // are a darker shade of the base.
  QColor heading = TextOn(window) == QColor(255, 255, 255) ? Qt::white : Mix(base, Qt::black, 0.2);
  // Theme number 3 always gets dark grey headings, whatever its base.
  if (wcsTheme::Current().number == 3) heading = QColor(40, 40, 40);
  // The arguments fill the placeholders in order: %1 window tint, %2 base, %3 text on the base, %4
  // pressed shade (also every border), %5 heading, %6 label text, %7 hover.
  return QString(
             "QMainWindow, QDialog { background: %1; }"
             "QLabel { color: %6; }"
             "QLabel#label-1 { font-size: 28pt; font-weight: bold; color: %5; }"
             "QLabel#label-2 { font-size: 18pt; color: %5; }"
             "QLabel#label-3 { font-size: 10pt; }"
             "QPushButton { background: %2; color: %3; border: 1px solid %4; border-radius: 6px;"
             " min-height: 44px; padding: 6px 8px; font-size: 12pt; }"
             "QPushButton:hover { background: %7; }"
             "QPushButton:pressed { background: %4; }"
             "QPushButton:disabled { background: #b0b0b0; color: #eeeeee; }"
             "QPushButton[touch=\"true\"] { min-height: 64px; min-width: 64px; font-size: 20pt; }"
             "QPushButton[rowButton=\"true\"] { min-height: 44px; min-width: 44px;"
             " padding: 2px 4px; margin: 2px; }"
             "QLineEdit { min-height: 34px; font-size: 12pt; padding: 2px 6px;"
             " border: 1px solid %4; border-radius: 4px; background: white; color: black; }"
             "QLineEdit:read-only { background: %1; border-style: dotted; }"
             "QLineEdit[touch=\"true\"] { min-height: 56px; font-size: 22pt; }"
             "QGroupBox { font-weight: bold; border: 1px solid %4; border-radius: 6px;"
             " margin-top: 14px; padding-top: 10px; }"
             "QGroupBox::title { subcontrol-origin: margin; left: 10px; color: %5; }")
      .arg(window.name(), base.name(), TextOn(base).name(), pressed.name(), heading.name(),
           TextOn(window).name(), hover.name());
}

void Apply(QApplication& app) {
  QFont font = app.font();
  font.setPointSize(12);
  app.setFont(font);
  app.setStyleSheet(StyleSheet());
}

}  // namespace qtTheme
