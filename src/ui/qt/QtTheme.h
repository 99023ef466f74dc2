// The palette and style sheet that the theme colour selects.
#pragma once

#include <QString>

class QApplication;

namespace qtTheme {

// The style sheet for the current theme: large touch-friendly buttons, the
// theme colour on buttons and headings, a light tint of it behind windows.
QString StyleSheet();
void Apply(QApplication& app);

}  // namespace qtTheme
