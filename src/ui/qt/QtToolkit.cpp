#include "ui/qt/QtToolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/qt/QtTheme.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The main window tells its frame when the user closes it.
class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(wcsFrame& frame) : frame_(frame) {}
  QEventLoop* loop = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!frame_.IsClosed()) frame_.Close();
    if (loop) loop->quit();
    event->accept();
  }

 private:
  wcsFrame& frame_;
};

QLayout* LayoutFor(wcsComponent& component, QWidget* widget) {
  QLayout* layout = nullptr;
  if (component.Kind() == wcsKind::kPanel) {
    auto& panel = static_cast<wcsPanel&>(component);
    if (panel.Layout() == wcsLayout::kHorizontal) layout = new QHBoxLayout(widget);
    if (panel.Layout() == wcsLayout::kGrid) layout = new QGridLayout(widget);
  }
  if (!layout) layout = new QVBoxLayout(widget);
  // Panels nest deeply; thin margins keep the room for the content.
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(6);
  return layout;
}

}  // namespace

// Mirrors one component's state into its widget.
class QtPeer : public wcsComponentPeer {
 public:
  QtPeer(QtToolkit& toolkit, wcsComponent& component, QWidget* widget)
      : toolkit_(toolkit), component_(component), widget_(widget) {}

  QWidget* Widget() const { return widget_; }
  QLineEdit* edit = nullptr;
  QLabel* fieldLabel = nullptr;
  QComboBox* combo = nullptr;
  QWidget* content = nullptr;  // the inner widget of a scrolling panel

  void Sync() {
    if (!widget_) return;
    widget_->setVisible(component_.IsVisible());
    widget_->setEnabled(component_.IsEnabled());
    switch (component_.Kind()) {
      case wcsKind::kLabel:
        static_cast<QLabel*>(widget_.data())->setText(Q(static_cast<wcsLabel&>(component_).Text()));
        break;
      case wcsKind::kButton:
        static_cast<QPushButton*>(widget_.data())
            ->setText(Q(static_cast<wcsButton&>(component_).Text()));
        break;
      case wcsKind::kTextField: {
        auto& field = static_cast<wcsTextField&>(component_);
        if (edit && edit->text() != Q(field.Text())) edit->setText(Q(field.Text()));
        if (edit) edit->setReadOnly(field.IsReadOnly());
        break;
      }
      case wcsKind::kCheckBox:
        static_cast<QCheckBox*>(widget_.data())
            ->setChecked(static_cast<wcsCheckBox&>(component_).IsChecked());
        break;
      case wcsKind::kComboBox:
        if (combo) {
          auto& box = static_cast<wcsComboBox&>(component_);
          QSignalBlocker block(combo);
          if (combo->count() != static_cast<int>(box.Choices().size())) {
            combo->clear();
            for (const auto& c : box.Choices()) combo->addItem(Q(c));
          }
          combo->setCurrentIndex(box.Selected());
        }
        break;
      case wcsKind::kListView: {
        auto& list = static_cast<wcsListView&>(component_);
        auto* table = static_cast<QTableWidget*>(widget_.data());
        QSignalBlocker block(table);
        if (table->selectionModel() && list.Selected() >= 0) {
          table->selectRow(list.Selected());
        } else {
          table->clearSelection();
        }
        break;
      }
      case wcsKind::kFrame:
      case wcsKind::kDialog: {
        auto& window = static_cast<wcsWindowBase&>(component_);
        widget_->setWindowTitle(Q(window.Title()));
        if (!window.IconPath().empty() && QFile::exists(Q(window.IconPath()))) {
          widget_->setWindowIcon(QIcon(Q(window.IconPath())));
        }
        widget_->setVisible(true);
        break;
      }
      default: break;
    }
  }

  void Changed(wcsComponent& component, wcsChange change) override {
    if (!widget_) return;
    if (change == wcsChange::kStructure) {
      if (component.Kind() == wcsKind::kListView) {
        FillTable();
      } else if (component.Kind() == wcsKind::kComboBox) {
        if (combo) combo->clear();
        Sync();
      } else {
        Rebuild();
      }
    } else if (change == wcsChange::kClosed) {
      if (component.Kind() == wcsKind::kDialog) {
        auto* dialog = static_cast<QDialog*>(widget_.data());
        if (dialog->isVisible()) dialog->done(static_cast<wcsDialog&>(component).Result());
      } else if (component.Kind() == wcsKind::kFrame) {
        widget_->close();
      }
    } else {
      Sync();
    }
  }

  void Detach(wcsComponent& component) override {
    if (widget_) QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    if (edit) QObject::disconnect(edit, nullptr, nullptr, nullptr);
    if (combo) QObject::disconnect(combo, nullptr, nullptr, nullptr);
    toolkit_.ForgetPeer(component);
  }

  void FillTable() {
    auto& list = static_cast<wcsListView&>(component_);
    auto* table = static_cast<QTableWidget*>(widget_.data());
    QSignalBlocker block(table);
    table->clearContents();
    table->setRowCount(static_cast<int>(list.Rows().size()));
    for (int r = 0; r < table->rowCount(); ++r) {
      const auto& row = list.Rows()[r];
      for (int c = 0; c < table->columnCount() && c < static_cast<int>(row.size()); ++c) {
        table->setItem(r, c, new QTableWidgetItem(Q(row[c])));
      }
    }
    Sync();
  }

  // Children were added or removed: build the child widgets again.
  void Rebuild() {
    QWidget* container = ContentWidget();
    if (!container || !container->layout()) return;
    for (auto& child : component_.Children()) toolkit_.Unrealize(*child);
    QLayoutItem* item;
    while ((item = container->layout()->takeAt(0)) != nullptr) {
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
    AddChildren();
  }

  void AddChildren() {
    QWidget* container = ContentWidget();
    QLayout* layout = container->layout();
    bool centered = component_.Kind() == wcsKind::kPanel &&
                    static_cast<wcsPanel&>(component_).IsCentered();
    auto* box = dynamic_cast<QBoxLayout*>(layout);
    if (centered && box) box->addStretch(1);
    int index = 0;
    for (auto& child : component_.Children()) {
      QWidget* w = toolkit_.Realize(*child, container);
      if (auto* grid = dynamic_cast<QGridLayout*>(layout)) {
        int columns = std::max(1, static_cast<wcsPanel&>(component_).Columns());
        grid->addWidget(w, index / columns, index % columns);
      } else if (box) {
        box->addWidget(w, child->Stretch(), centered ? Qt::AlignHCenter : Qt::Alignment());
      }
      ++index;
    }
    if (centered && box) box->addStretch(1);
  }

  QWidget* ContentWidget() const {
    if (!widget_) return nullptr;
    if (content) return content;
    if (component_.Kind() == wcsKind::kFrame) {
      return static_cast<QMainWindow*>(widget_.data())->centralWidget();
    }
    return widget_;
  }

 private:
  QtToolkit& toolkit_;
  wcsComponent& component_;
  QPointer<QWidget> widget_;
};

QtToolkit::QtToolkit(int& argc, char** argv) {
  if (!QApplication::instance()) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyTheme();
}

QtToolkit::~QtToolkit() {
  for (auto& [component, peer] : peers_) component->SetPeer(nullptr);
  peers_.clear();
}

void QtToolkit::ApplyTheme() { qtTheme::Apply(*qApp); }

bool QtToolkit::OpenDocument(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

QtPeer* QtToolkit::MakePeer(wcsComponent& component, QWidget* widget) {
  auto peer = std::make_unique<QtPeer>(*this, component, widget);
  QtPeer* raw = peer.get();
  peers_[&component] = std::move(peer);
  component.SetPeer(raw);
  return raw;
}

void QtToolkit::ForgetPeer(wcsComponent& component) {
  component.SetPeer(nullptr);
  peers_.erase(&component);
}

QWidget* QtToolkit::WidgetOf(wcsComponent* component) const {
  auto it = peers_.find(component);
  return it == peers_.end() ? nullptr : it->second->Widget();
}

void QtToolkit::Unrealize(wcsComponent& component) {
  for (auto& child : component.Children()) Unrealize(*child);
  auto it = peers_.find(&component);
  if (it == peers_.end()) return;
  if (QWidget* w = it->second->Widget()) QObject::disconnect(w, nullptr, nullptr, nullptr);
  if (it->second->edit) QObject::disconnect(it->second->edit, nullptr, nullptr, nullptr);
  if (it->second->combo) QObject::disconnect(it->second->combo, nullptr, nullptr, nullptr);
  component.SetPeer(nullptr);
  peers_.erase(it);
}

QWidget* QtToolkit::Realize(wcsComponent& component, QWidget* parent) {
  QWidget* widget = nullptr;
  QtPeer* peer = nullptr;
  switch (component.Kind()) {
    case wcsKind::kLabel: {
      auto& label = static_cast<wcsLabel&>(component);
      auto* w = new QLabel(parent);
      w->setObjectName(QString("label-%1").arg(static_cast<int>(label.Style())));
      if (label.Style() != wcsTextStyle::kNormal) w->setAlignment(Qt::AlignHCenter);
      widget = w;
      break;
    }
    case wcsKind::kButton: {
      auto& button = static_cast<wcsButton&>(component);
      auto* w = new QPushButton(parent);
      if (!button.IconFile().empty()) {
        QString path = Q(wcsToolkit::ImagePath(button.IconFile()));
        if (QFile::exists(path)) {
          w->setIcon(QIcon(path));
          w->setIconSize(QSize(32, 32));
        }
      }
      w->setDefault(button.IsDefault());
      w->setAutoDefault(button.IsDefault());
      QObject::connect(w, &QPushButton::clicked, [&button] { button.Click(); });
      widget = w;
      break;
    }
    case wcsKind::kTextField: {
      auto& field = static_cast<wcsTextField&>(component);
      auto* w = new QWidget(parent);
      auto* row = new QHBoxLayout(w);
      row->setContentsMargins(0, 0, 0, 0);
      auto* caption = new QLabel(Q(field.Label()), w);
      caption->setMinimumWidth(140);
      auto* edit = new QLineEdit(w);
      edit->setAccessibleName(Q(field.Label()));
      edit->setMinimumWidth(140);
      if (field.IsPassword()) edit->setEchoMode(QLineEdit::Password);
      row->addWidget(caption);
      row->addWidget(edit, 1);
      QObject::connect(edit, &QLineEdit::textEdited,
                       [&field](const QString& t) { field.SetTextFromUser(t.toStdString()); });
      QObject::connect(edit, &QLineEdit::returnPressed, [&field] { field.PressEnter(); });
      widget = w;
      peer = MakePeer(component, widget);
      peer->edit = edit;
      peer->fieldLabel = caption;
      break;
    }
    case wcsKind::kCheckBox: {
      auto& box = static_cast<wcsCheckBox&>(component);
      auto* w = new QCheckBox(Q(box.Text()), parent);
      QObject::connect(w, &QCheckBox::clicked, [&box](bool on) { box.SetCheckedFromUser(on); });
      widget = w;
      break;
    }
    case wcsKind::kComboBox: {
      auto& box = static_cast<wcsComboBox&>(component);
      auto* w = new QWidget(parent);
      auto* row = new QHBoxLayout(w);
      row->setContentsMargins(0, 0, 0, 0);
      auto* caption = new QLabel(Q(box.Label()), w);
      caption->setMinimumWidth(140);
      auto* combo = new QComboBox(w);
      combo->setAccessibleName(Q(box.Label()));
      combo->setMinimumHeight(34);
      row->addWidget(caption);
      row->addWidget(combo, 1);
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                       [&box](int index) { box.SelectFromUser(index); });
      widget = w;
      peer = MakePeer(component, widget);
      peer->combo = combo;
      break;
    }
    case wcsKind::kListView: {
      auto& list = static_cast<wcsListView&>(component);
      auto* table = new QTableWidget(parent);
      table->setColumnCount(static_cast<int>(list.Headers().size()));
      QStringList headers;
      for (const auto& h : list.Headers()) headers << Q(h);
      table->setHorizontalHeaderLabels(headers);
      table->horizontalHeader()->setStretchLastSection(true);
      table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
      table->horizontalHeader()->setMinimumSectionSize(40);
      table->setMinimumWidth(200);
      table->verticalHeader()->setVisible(false);
      table->verticalHeader()->setDefaultSectionSize(36);
      table->setSelectionBehavior(QAbstractItemView::SelectRows);
      table->setSelectionMode(QAbstractItemView::SingleSelection);
      table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      QObject::connect(table, &QTableWidget::cellClicked,
                       [&list](int row, int) { list.SelectFromUser(row); });
      QObject::connect(table, &QTableWidget::cellDoubleClicked,
                       [&list](int row, int) { list.Activate(row); });
      widget = table;
      peer = MakePeer(component, widget);
      peer->FillTable();
      break;
    }
    case wcsKind::kPanel: {
      auto& panel = static_cast<wcsPanel&>(component);
      QWidget* w = panel.Title().empty() ? new QWidget(parent)
                                         : new QGroupBox(Q(panel.Title()), parent);
      LayoutFor(component, w);
      if (panel.IsScrollable()) {
        auto* scroll = new QScrollArea(parent);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(w);
        widget = scroll;
        peer = MakePeer(component, scroll);
        peer->content = w;
      } else {
        widget = w;
      }
      break;
    }
    case wcsKind::kStackPanel: {
      auto* w = new QWidget(parent);
      auto* layout = new QVBoxLayout(w);
      layout->setContentsMargins(0, 0, 0, 0);
      widget = w;
      break;
    }
    case wcsKind::kFrame:
    case wcsKind::kDialog:
      return RealizeWindow(static_cast<wcsWindowBase&>(component));
  }
  if (!peer) peer = MakePeer(component, widget);
  if (component.Kind() == wcsKind::kPanel || component.Kind() == wcsKind::kStackPanel) {
    peer->AddChildren();
  }
  peer->Sync();
  return widget;
}

QWidget* QtToolkit::RealizeWindow(wcsWindowBase& window) {
  QWidget* top = nullptr;
  QWidget* content = nullptr;
  if (window.Kind() == wcsKind::kFrame) {
    auto* main = new FrameWindow(static_cast<wcsFrame&>(window));
    content = new QWidget(main);
    main->setCentralWidget(content);
    top = main;
  } else {
    auto* dialog = new QDialog();
    dialog->setModal(true);
    content = dialog;
    top = dialog;
  }
  new QVBoxLayout(content);
  if (window.PreferredWidth() > 0) top->resize(window.PreferredWidth(), window.PreferredHeight());
  QtPeer* peer = MakePeer(window, top);
  peer->AddChildren();
  top->setWindowTitle(Q(window.Title()));
  return top;
}

int QtToolkit::MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                          wcsComponent* owner) {
  QMessageBox box(WidgetOf(owner));
  box.setWindowTitle(Q(title));
  box.setText(Q(text));
  switch (icon) {
    case wcsICON_ERROR: box.setIcon(QMessageBox::Critical); break;
    case wcsICON_QUESTION: box.setIcon(QMessageBox::Question); break;
    case wcsICON_EXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case wcsICON_INFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (buttons) {
    case wcsMB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case wcsMB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case wcsMB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return wcsIDYES;
    case QMessageBox::No: return wcsIDNO;
    case QMessageBox::Ok: return wcsIDOK;
    default: return buttons == wcsMB_OK ? wcsIDOK : wcsIDCANCEL;
  }
}

int QtToolkit::RunModal(wcsDialog& dialog) {
  auto* widget = static_cast<QDialog*>(Realize(dialog, nullptr));
  if (QWidget* owner = WidgetOf(dialog.Owner())) {
    widget->setParent(owner->window(), Qt::Dialog);
  }
  peers_[&dialog]->Sync();
  widget->exec();
  if (!dialog.IsEnded()) dialog.EndModal(wcsIDCANCEL);
  Unrealize(dialog);
  delete widget;
  return dialog.Result();
}

void QtToolkit::RunFrame(wcsFrame& frame) {
  auto* window = static_cast<FrameWindow*>(Realize(frame, nullptr));
  QEventLoop loop;
  window->loop = &loop;
  window->show();
  frame.OnStart();
  if (!frame.IsClosed()) loop.exec();
  window->loop = nullptr;
  Unrealize(frame);
  delete window;
}

bool QtToolkit::Capture(wcsWindowBase& window, const std::string& pngPath) {
  QWidget* widget = Realize(window, nullptr);
  widget->show();
  if (window.Kind() == wcsKind::kFrame) static_cast<wcsFrame&>(window).OnStart();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  bool saved = widget->grab().save(Q(pngPath), "PNG");
  Unrealize(window);
  delete widget;
  return saved;
}
