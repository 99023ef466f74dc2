// The table of how the Qt backend realizes each kind of component. Every
// kind has its own file (QtButton.cpp, QtGrid.cpp ...) with one function that
// builds the widgets under `parent` and returns the peer that keeps them in
// step with the component.
#pragma once

#include <memory>

#include "ui/wcsComponent.h"

class QtPeer;
class QtToolkit;
class QWidget;

using QtRealizer = std::unique_ptr<QtPeer> (*)(QtToolkit& toolkit, wcsComponent& component,
                                               QWidget* parent);

// The realizer registered for the kind, or null.
QtRealizer QtRealizerFor(wcsKind kind);

// One per file.
std::unique_ptr<QtPeer> RealizeQtPanel(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtStackPanel(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtLabel(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtButton(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtTextField(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtCheckBox(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtComboBox(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtListView(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtGrid(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtTabPanel(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtDatePicker(QtToolkit&, wcsComponent&, QWidget*);
std::unique_ptr<QtPeer> RealizeQtWindow(QtToolkit&, wcsComponent&, QWidget*);
