/*
 * Keeps a tree of owned children together with visibility, enablement and a focus stamp, and
 * reports each change it makes to its own peer, if there is one. Adding or removing children is
 * reported as a structure change, while flag changes are reported only when the value actually
 * differs.
 */
#include "ui/wcsComponent.h"

wcsComponent::wcsComponent(std::string name) : name_(std::move(name)) {}

wcsComponent::~wcsComponent() {
  // Children are destroyed first, so their peers are detached before this component's own peer.
  children_.clear();
  if (peer_) peer_->Detach(*this);
}

wcsComponent* wcsComponent::Adopt(std::unique_ptr<wcsComponent> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  NotifyChanged(wcsChange::kStructure);
  return children_.back().get();
}

void wcsComponent::RemoveChildren() {
  children_.clear();
  NotifyChanged(wcsChange::kStructure);
}

void wcsComponent::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  NotifyChanged();
}

bool wcsComponent::IsShowing() const {
  for (const wcsComponent* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void wcsComponent::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  NotifyChanged();
}

wcsComponent* wcsComponent::FindByName(const std::string& name) {
  if (name_ == name) return this;
  for (auto& child : children_) {
    if (wcsComponent* found = child->FindByName(name)) return found;
  }
  return nullptr;
}

void wcsComponent::SetFocus() {
  // One counter is shared by all components, so stamps order focus requests across the whole
  // program.
  static unsigned long stamps = 0;
  focusStamp_ = ++stamps;
  NotifyChanged(wcsChange::kFocus);
}

wcsComponent* wcsComponent::FocusedDescendant() {
  wcsComponent* best = nullptr;
  for (auto& child : children_) {
    // A hidden child and everything under it are skipped. Each level checks only a child's own
    // visible flag, and deeper levels are checked by the recursion.
    if (!child->IsVisible()) continue;
    wcsComponent* candidate = child->focusStamp_ ? child.get() : nullptr;
    if (wcsComponent* below = child->FocusedDescendant()) {
      // Between a child and its descendants the larger stamp wins; for example, a child stamped 4
      // with a grandchild stamped 7 yields the grandchild.
      if (!candidate || below->focusStamp_ > candidate->focusStamp_) candidate = below;
    }
    if (candidate && (!best || candidate->focusStamp_ > best->focusStamp_)) best = candidate;
  }
  return best;
}

void wcsComponent::NotifyChanged(wcsChange change) {
  if (peer_) peer_->Changed(*this, change);
}
