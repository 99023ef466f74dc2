// The restaurant's way of selling: items with seats, tickets and modifiers,
// and new orders that start as dine-in.
#pragma once

class ScreenRegistry;

void RegisterRestaurantScreens(ScreenRegistry& registry);
