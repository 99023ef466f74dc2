// Finding components the way a user finds them: only what is showing.
#pragma once

#include <string>
#include <vector>

#include "ui/wcsWidgets.h"

namespace headless {

// The first showing component of the kind that matches, in tree order.
template <class T, class Match>
T* FindShowing(wcsComponent& root, wcsKind kind, Match match) {
  if (!root.IsVisible()) return nullptr;
  if (root.Kind() == kind) {
    auto* typed = static_cast<T*>(&root);
    if (match(*typed)) return typed;
  }
  for (auto& child : root.Children()) {
    if (T* found = FindShowing<T>(*child, kind, match)) return found;
  }
  return nullptr;
}

inline void CollectLabels(wcsComponent& root, std::vector<std::string>& out) {
  if (!root.IsVisible()) return;
  if (root.Kind() == wcsKind::kLabel) out.push_back(static_cast<wcsLabel&>(root).Text());
  for (auto& child : root.Children()) CollectLabels(*child, out);
}

// Every showing component of the kind, in tree order.
template <class T>
void CollectShowing(wcsComponent& root, wcsKind kind, std::vector<T*>& out) {
  if (!root.IsVisible()) return;
  if (root.Kind() == kind) out.push_back(static_cast<T*>(&root));
  for (auto& child : root.Children()) CollectShowing(*child, kind, out);
}

}  // namespace headless
