// The wholesale distributor's way of selling.
#pragma once

class ScreenRegistry;

void RegisterWholesaleScreens(ScreenRegistry& registry);
