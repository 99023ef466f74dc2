// The program's own widget set. Screens build a tree of these components in
// plain C++; a backend (Qt for the real window, headless for tests) realizes
// the tree. Components hold the state; a backend peer mirrors it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wcsComponent;

// kFocus: the program moved the keyboard focus to the component.
enum class wcsChange { kContent, kStructure, kClosed, kFocus };

// The backend's side of a realized component.
class wcsComponentPeer {
 public:
  virtual ~wcsComponentPeer() = default;
  virtual void Changed(wcsComponent& component, wcsChange change) = 0;
  // The component is going away; the peer must forget it.
  virtual void Detach(wcsComponent& component) = 0;
};

enum class wcsKind {
  kPanel,
  kStackPanel,
  kLabel,
  kButton,
  kTextField,
  kCheckBox,
  kComboBox,
  kListView,
  kGrid,
  kTabPanel,
  kDatePicker,
  kFrame,
  kDialog,
};

class wcsComponent {
 public:
  explicit wcsComponent(std::string name = {});
  wcsComponent(const wcsComponent&) = delete;
  wcsComponent& operator=(const wcsComponent&) = delete;
  virtual ~wcsComponent();

  virtual wcsKind Kind() const = 0;
  // The words a user reads for this control (a button's text, the caption
  // beside a field, a window's title); screen readers announce it. Empty for
  // components that are only layout.
  virtual std::string Caption() const { return {}; }
  const std::string& Name() const { return name_; }
  wcsComponent* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<wcsComponent>>& Children() const { return children_; }

  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    Adopt(std::move(child));
    return raw;
  }
  wcsComponent* Adopt(std::unique_ptr<wcsComponent> child);
  void RemoveChildren();

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible itself and every parent visible.
  bool IsShowing() const;
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Layout hint: how much of the spare room this component takes in its parent.
  int Stretch() const { return stretch_; }
  void SetStretch(int stretch) { stretch_ = stretch; }
  // Drawn big enough for a finger (number pad keys, the cart's buttons).
  bool IsTouchSize() const { return touchSize_; }
  void SetTouchSize(bool touchSize) { touchSize_ = touchSize; }

  wcsComponent* FindByName(const std::string& name);

  // Moves the keyboard focus here (the field a cashier types into next).
  // The component of a window focused last holds the focus; a user's
  // click or typing moves it too.
  void SetFocus();
  // When the component last took the focus: 0 never, later is larger.
  unsigned long FocusStamp() const { return focusStamp_; }
  // The showing component under this one that took the focus last, or null.
  wcsComponent* FocusedDescendant();

  wcsComponentPeer* Peer() const { return peer_; }
  void SetPeer(wcsComponentPeer* peer) { peer_ = peer; }

 protected:
  void NotifyChanged(wcsChange change = wcsChange::kContent);

 private:
  std::string name_;
  wcsComponent* parent_ = nullptr;
  std::vector<std::unique_ptr<wcsComponent>> children_;
  bool visible_ = true;
  bool enabled_ = true;
  int stretch_ = 0;
  bool touchSize_ = false;
  unsigned long focusStamp_ = 0;
  wcsComponentPeer* peer_ = nullptr;
};
