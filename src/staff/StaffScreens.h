// The screens of the shop's staff: employees, their permissions, schedules
// and the services they give.
#pragma once

class ScreenRegistry;

void RegisterStaffScreens(ScreenRegistry& registry);
