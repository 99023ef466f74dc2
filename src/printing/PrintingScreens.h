// The printing set-up: which printer prints what.
#pragma once

class ScreenRegistry;

void RegisterPrintingScreens(ScreenRegistry& registry);
