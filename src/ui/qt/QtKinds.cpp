#include "ui/qt/QtKinds.h"

#include <map>

#include "ui/qt/QtPeer.h"

// The files register here rather than through static objects of their own:
// the backend is a static library, and the linker would leave out a file
// that nothing names.
QtRealizer QtRealizerFor(wcsKind kind) {
  static const std::map<wcsKind, QtRealizer> kRealizers{
      {wcsKind::kPanel, RealizeQtPanel},
      {wcsKind::kStackPanel, RealizeQtStackPanel},
      {wcsKind::kLabel, RealizeQtLabel},
      {wcsKind::kButton, RealizeQtButton},
      {wcsKind::kTextField, RealizeQtTextField},
      {wcsKind::kCheckBox, RealizeQtCheckBox},
      {wcsKind::kComboBox, RealizeQtComboBox},
      {wcsKind::kListView, RealizeQtListView},
      {wcsKind::kGrid, RealizeQtGrid},
      {wcsKind::kTabPanel, RealizeQtTabPanel},
      {wcsKind::kDatePicker, RealizeQtDatePicker},
      {wcsKind::kFrame, RealizeQtWindow},
      {wcsKind::kDialog, RealizeQtWindow},
  };
  auto it = kRealizers.find(kind);
  return it == kRealizers.end() ? nullptr : it->second;
}
