/*
 * Keeps the registered commands in a map by id and the screens in a list, answering lookups by id,
 * by group or by title.
 */
#include "screens/ScreenRegistry.h"

void ScreenRegistry::AddCommand(CommandId id, CommandAction action) {
  commands_[id] = std::move(action);
}

bool ScreenRegistry::Run(CommandId id, CommandContext& context) const {
  auto found = commands_.find(id);
  if (found == commands_.end()) return false;
  found->second(context);
  return true;
}

std::vector<const ScreenEntry*> ScreenRegistry::Screens(ScreenGroup group) const {
  std::vector<const ScreenEntry*> found;
  for (const ScreenEntry& entry : screens_) {
    // The pointers address entries of screens_ and stay valid only until AddScreen grows it.
    if (entry.group == group) found.push_back(&entry);
  }
  return found;
}

const ScreenEntry* ScreenRegistry::FindScreen(const std::string& title) const {
  for (const ScreenEntry& entry : screens_) {
    if (entry.title == title) return &entry;
  }
  return nullptr;
}
