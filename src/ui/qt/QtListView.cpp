// Lists of rows: a read-only table that selects whole rows.
#include <QHeaderView>
#include <QTableWidget>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsListView.h"

namespace {

// Shows a wcsListView as table rows; columns and headers are set once when realized, so Rebuild
// only refills the rows and SyncContent only mirrors the selection.
class ListViewPeer : public QtPeer {
 public:
  ListViewPeer(QtToolkit& toolkit, wcsListView& list, QTableWidget* table)
      : QtPeer(toolkit, list, table), list_(list), table_(table) {}

  void Realized() override { Rebuild(); }

  void SyncContent() override {
    QSignalBlocker block(table_);
    // A negative selection, or a table without a selection model, clears the selection instead.
    if (table_->selectionModel() && list_.Selected() >= 0) {
      table_->selectRow(list_.Selected());
    } else {
      table_->clearSelection();
    }
  }

  // Each rebuild drops every item and makes new ones from Rows(); a cell past the header count or
  // past the end of a short row stays empty, e.g. 3 headers and a row of 2 strings fill columns 0
  // and 1.
  void Rebuild() override {
    {
      QSignalBlocker block(table_);
      table_->clearContents();
      table_->setRowCount(static_cast<int>(list_.Rows().size()));
      for (int r = 0; r < table_->rowCount(); ++r) {
        const auto& row = list_.Rows()[r];
        for (int c = 0; c < table_->columnCount() && c < static_cast<int>(row.size()); ++c) {
          table_->setItem(r, c, new QTableWidgetItem(QtText(row[c])));
        }
      }
    }
    // Sync runs once the blocker is gone, so the selection is applied to the new rows.
    Sync();
  }

 private:
  wcsListView& list_;
  QTableWidget* table_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtListView(QtToolkit& toolkit, wcsComponent& component,
                                          QWidget* parent) {
  auto& list = static_cast<wcsListView&>(component);
  auto* table = new QTableWidget(parent);
  table->setColumnCount(static_cast<int>(list.Headers().size()));
  QStringList headers;
  for (const auto& h : list.Headers()) headers << QtText(h);
  table->setHorizontalHeaderLabels(headers);
  // Every column as wide as its longest text, so no name or telephone is
  // cut; the last one takes the room left over.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setWordWrap(false);
  table->horizontalHeader()->setMinimumSectionSize(40);
  table->setMinimumWidth(200);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(36);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // No editing: a click selects the row in the component and a double click activates it.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto peer = std::make_unique<ListViewPeer>(toolkit, list, table);
  // Connected through the peer, so Disconnect cuts them when the component goes.
  peer->Connect(table, &QTableWidget::cellClicked,
                [&list](int row, int) { list.SelectFromUser(row); });
  peer->Connect(table, &QTableWidget::cellDoubleClicked,
                [&list](int row, int) { list.Activate(row); });
  return peer;
}
