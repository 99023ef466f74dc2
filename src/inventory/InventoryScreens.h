// The catalogue's screens: products, categories, departments, suppliers and
// promotions.
#pragma once

class ScreenRegistry;

void RegisterInventoryScreens(ScreenRegistry& registry);
