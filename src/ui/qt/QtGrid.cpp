// The editable grid: a table whose editable columns take typing, with a
// column of buttons for each row button.
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <map>
#include <memory>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsGrid.h"

namespace {

// The row buttons from the keyboard: on the selected row, a key whose text is
// a button's caption ("+", "-") presses that button, and Delete presses the
// one captioned "Delete".
class RowButtonKeys : public QObject {
 public:
  RowButtonKeys(wcsGrid& grid, QTableWidget& table) : grid_(grid), table_(table) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // While a cell is edited its editor has the keys, not the table.
    if (event->type() != QEvent::KeyPress) {
      return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = table_.currentRow();
    if (row < 0 || row >= grid_.RowCount()) return QObject::eventFilter(watched, event);
    for (const auto& button : grid_.RowButtons()) {
      const bool typed = !key->text().isEmpty() && StdText(key->text()) == button.caption;
      const bool deleting = key->key() == Qt::Key_Delete && button.caption == "Delete";
      if (typed || deleting) {
        grid_.PressRowButton(row, button.caption);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  wcsGrid& grid_;
  QTableWidget& table_;
};

class GridPeer : public QtPeer {
 public:
  GridPeer(QtToolkit& toolkit, wcsGrid& grid, QTableWidget* table)
      : QtPeer(toolkit, grid, table),
        grid_(grid),
        table_(table),
        keys_(std::make_unique<RowButtonKeys>(grid, *table)) {
    table->installEventFilter(keys_.get());
    Connect(table, &QTableWidget::itemChanged, [this](QTableWidgetItem* item) { Edited(item); });
    Connect(table, &QTableWidget::cellClicked, [&grid](int row, int) { grid.SelectFromUser(row); });
    Connect(table, &QTableWidget::cellDoubleClicked,
            [&grid](int row, int column) { grid.ActivateFromUser(row, column); });
  }

  void Realized() override { Rebuild(); }

  void Rebuild() override {
    // Rows rebuilt while the table commits an edit wait until it is done.
    if (editing_) {
      QTimer::singleShot(0, guard_.get(), [this] { Rebuild(); });
      return;
    }
    {
      QSignalBlocker block(table_);
      const auto& columns = grid_.Columns();
      const auto& buttons = grid_.RowButtons();
      const int cells = static_cast<int>(columns.size());
      const int width = cells + static_cast<int>(buttons.size());
      if (!laidOut_ || table_->columnCount() != width) {
        for (int r = 0; r < table_->rowCount(); ++r) DropButtons(r);
        table_->setRowCount(0);
        table_->setColumnCount(width);
        QStringList headers;
        for (const auto& column : columns) headers << QtText(column.caption);
        for (size_t b = 0; b < buttons.size(); ++b) headers << QString();
        table_->setHorizontalHeaderLabels(headers);
        for (int c = 0; c < width; ++c) {
          table_->horizontalHeader()->setSectionResizeMode(
              c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        }
        laidOut_ = true;
      }
      // Rows that stay keep their widgets (a cart of 200 lines gains one
      // row, not 600 new buttons); only the texts are brought up to date.
      const int before = table_->rowCount();
      for (int r = grid_.RowCount(); r < before; ++r) DropButtons(r);
      table_->setRowCount(grid_.RowCount());
      for (int r = 0; r < grid_.RowCount(); ++r) {
        for (int c = 0; c < cells; ++c) {
          const QString text = QtText(grid_.Cell(r, c));
          if (QTableWidgetItem* item = table_->item(r, c)) {
            if (item->text() != text) item->setText(text);
            continue;
          }
          auto* item = new QTableWidgetItem(text);
          Qt::ItemFlags flags = item->flags() & ~Qt::ItemIsEditable;
          if (columns[c].editable) flags |= Qt::ItemIsEditable;
          item->setFlags(flags);
          table_->setItem(r, c, item);
        }
        const QString description = QString("Row %1: %2").arg(r + 1).arg(QtText(grid_.Cell(r, 0)));
        for (size_t b = 0; b < buttons.size(); ++b) {
          const int column = cells + static_cast<int>(b);
          // The cell under the button carries its caption, so that a screen
          // reader (and the walk driver) finds "+", "-" and "Delete" in the row.
          if (!table_->item(r, column)) {
            auto* named = new QTableWidgetItem(QtText(buttons[b].caption));
            named->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table_->setItem(r, column, named);
          }
          if (QWidget* existing = table_->cellWidget(r, column)) {
            existing->setAccessibleDescription(description);
            continue;
          }
          std::string caption = buttons[b].caption;
          auto* button = new QPushButton(QtText(caption));
          button->setProperty("rowButton", true);
          button->setAccessibleName(QtText(caption));
          button->setAccessibleDescription(description);
          wcsGrid& grid = grid_;
          rowButtons_[button] =
              QObject::connect(button, &QPushButton::clicked,
                               [&grid, r, caption] { grid.PressRowButton(r, caption); });
          table_->setCellWidget(r, column, button);
        }
      }
    }
    Sync();
  }

  void Disconnect() override {
    QtPeer::Disconnect();
    for (auto& [button, connection] : rowButtons_) QObject::disconnect(connection);
    rowButtons_.clear();
  }

  void SyncContent() override {
    QSignalBlocker block(table_);
    int cells = static_cast<int>(grid_.Columns().size());
    for (int r = 0; r < grid_.RowCount() && r < table_->rowCount(); ++r) {
      for (int c = 0; c < cells; ++c) {
        QTableWidgetItem* item = table_->item(r, c);
        QString text = QtText(grid_.Cell(r, c));
        if (item && item->text() != text) item->setText(text);
      }
    }
    if (grid_.Selected() >= 0) {
      table_->selectRow(grid_.Selected());
    } else {
      table_->clearSelection();
    }
  }

 private:
  void Edited(QTableWidgetItem* item) {
    editing_ = true;
    grid_.SetCellFromUser(item->row(), item->column(), StdText(item->text()));
    editing_ = false;
    // Refused or not, the table shows what the grid holds.
    Sync();
  }

  // A row's button may be the one whose command got here: it goes when the
  // event loop next runs, never under its own feet (the table lets go of it
  // when its row goes).
  void DropButtons(int row) {
    for (int c = 0; c < table_->columnCount(); ++c) {
      if (QWidget* w = table_->cellWidget(row, c)) {
        auto kept = rowButtons_.find(w);
        if (kept != rowButtons_.end()) {
          QObject::disconnect(kept->second);
          rowButtons_.erase(kept);
        }
        w->deleteLater();
      }
    }
  }

  wcsGrid& grid_;
  QTableWidget* table_;
  bool editing_ = false;
  bool laidOut_ = false;
  std::unique_ptr<RowButtonKeys> keys_;
  // The row buttons and their connections to the grid.
  std::map<QWidget*, QMetaObject::Connection> rowButtons_;
  // Ends with the peer, and with it any rebuild still waiting.
  std::unique_ptr<QObject> guard_ = std::make_unique<QObject>();
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtGrid(QtToolkit& toolkit, wcsComponent& component,
                                      QWidget* parent) {
  auto& grid = static_cast<wcsGrid&>(component);
  auto* table = new QTableWidget(parent);
  table->horizontalHeader()->setMinimumSectionSize(44);
  table->setMinimumWidth(200);
  table->verticalHeader()->setVisible(false);
  // Rows tall enough to tap their buttons.
  table->verticalHeader()->setDefaultSectionSize(56);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  return std::make_unique<GridPeer>(toolkit, grid, table);
}
