// Everything the main window offers, gathered from the parts of the program
// that bring screens: their commands, their "Settings" and "Admin" screens
// and their dashboard buttons.
#pragma once

#include <string>

#include "screens/ScreenRegistry.h"

class wcsComponent;
class wcsDatabase;

// The registry of the edition the program runs as, filled on first use.
const ScreenRegistry& ProgramScreens();

// The customer screen, editing `key` when given; returns the key of the
// customer shown when it closed (empty when none).
std::string OpenCustomerScreen(wcsDatabase& db, wcsComponent* owner, const std::string& key);
