// The cellphone store's way of selling, and its "Sale" command.
#pragma once

class ScreenRegistry;

void RegisterCellphoneScreens(ScreenRegistry& registry);
