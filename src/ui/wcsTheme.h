// The colour theme: a theme number chosen by a colour name, or a custom
// colour given as "R,G,B". The backend derives its palette from it.
#pragma once

#include <string>

struct wcsTheme {
  // 1 taupe, 2 silver, 3 white, 5 green, 6 blue, 7 flat, -1 custom colour.
  int number = 1;
  int red = 0, green = 0, blue = 0;  // the custom colour

  // The theme a colour name or "R,G,B" text selects; anything else is taupe.
  static wcsTheme FromText(const std::string& colour);
  static const wcsTheme& Current();
  static void SetCurrent(const wcsTheme& theme);
  // The base colour of the palette as red, green and blue.
  void BaseColour(int& r, int& g, int& b) const;
};
