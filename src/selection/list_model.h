#pragma once
// The rows of a list window: read in pages from one query, shown through the grid's column
// map (caption, field, row number). The grid shows the first rows at once; the rest of the
// list, with its count, follows when the event loop is next free, and from then on the
// grid spans the whole list while only the pages near the view are kept.

#include <QAbstractTableModel>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "lists/list_query.h"
#include "selection/grid_layout.h"

namespace zv {

class Database;
class PagedRows;
class VbError;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Turns a row's value of a column into the shown text; null: shown unchanged.
    using Formatter = std::function<QString(const QSqlRecord& row, const GridColumn& column)>;

    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void SetFormatter(Formatter formatter) { formatter_ = std::move(formatter); }
    const GridColumns& Columns() const { return columns_; }
    void SetColumns(GridColumns columns);

    // Replaces the rows by the first rows of the query; the list is empty when it fails.
    // The count follows later (or at once through TotalCount). Throws VbError.
    void SetQuery(Database& db, const ListQuery& query);
    // Drops the rows (before the database closes).
    void Clear();

    // Whether the number of rows of the current query is known yet.
    bool Counted() const;
    // Rows in the database for the current query, counted now if still unknown.
    long long TotalCount();
    // The row at a position; an empty record when there is none.
    QSqlRecord Record(int row) const;
    // Rows held in memory.
    long long RowsKept() const;
    // Whether the current rows were found through the file database's search index.
    bool ThroughIndex() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // The count of the current query became known.
    void counted();
    // The search index failed the current query, which was read without it.
    void indexFailed();

  private:
    void FinishCount();
    void Failed(const QString& procedure, const VbError& e) const;

    GridColumns columns_;
    Formatter formatter_;
    std::unique_ptr<PagedRows> rows_;
    int shown_ = 0;       // rows the grid knows of
    int generation_ = 0;  // of the current query, so that a late count of an earlier one is dropped
    mutable int reported_ = -1;  // the generation whose failure was reported
};

}  // namespace zv
