// The cash drawer's screens and commands: the shift opening and closing, the
// drawer opened by hand, cash tips, the denominations and the drawer set-up.
#pragma once

class ScreenRegistry;

void RegisterCashScreens(ScreenRegistry& registry);
