// The order commands of the dashboards: an open order picked from the list
// or opened by its number, a new sale, and the quote screen.
#pragma once

class ScreenRegistry;

void RegisterOrderScreens(ScreenRegistry& registry);
