#include "selection/list_model.h"

#include <QTimer>

#include "data/database.h"
#include "lists/paged_rows.h"
#include "util/errors.h"
#include "util/ui.h"

namespace zv {

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

void ListModel::SetColumns(GridColumns columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::Clear() {
    beginResetModel();
    rows_.reset();
    shown_ = 0;
    ++generation_;
    endResetModel();
}

void ListModel::SetQuery(Database& db, const ListQuery& query) {
    beginResetModel();
    rows_.reset();
    shown_ = 0;
    const int generation = ++generation_;
    try {
        rows_ = std::make_unique<PagedRows>(db, query);
        shown_ = static_cast<int>(rows_->Size());
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
    if (rows_->IndexFailed()) {
        emit indexFailed();
    }
    if (!rows_->Counted()) {
        // After the first rows are painted.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_) {
                FinishCount();
            }
        });
    }
}

bool ListModel::Counted() const {
    return !rows_ || rows_->Counted();
}

void ListModel::FinishCount() {
    if (Counted()) {
        return;
    }
    const bool failedBefore = rows_->IndexFailed();
    try {
        rows_->Count();
    } catch (const VbError& e) {
        // The first rows stay, as read.
        rows_.reset();
        Failed(QStringLiteral("DoSearch"), e);
        return;
    }
    if (!failedBefore && rows_->IndexFailed()) {
        emit indexFailed();
    }
    const int all = static_cast<int>(rows_->Size());
    if (all > shown_) {
        beginInsertRows({}, shown_, all - 1);
        shown_ = all;
        endInsertRows();
    } else if (all < shown_) {
        beginRemoveRows({}, all, shown_ - 1);
        shown_ = all;
        endRemoveRows();
    }
    if (shown_ > 0) {
        // Rows read again by key when the list changed in between.
        emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    }
    emit counted();
}

long long ListModel::TotalCount() {
    FinishCount();
    return shown_;
}

QSqlRecord ListModel::Record(int row) const {
    if (!rows_ || row < 0 || row >= shown_) {
        return {};
    }
    try {
        return rows_->Row(row);
    } catch (const VbError& e) {
        Failed(QStringLiteral("UnboundColumnFetch"), e);
        return {};
    }
}

long long ListModel::RowsKept() const {
    return rows_ ? rows_->RowsKept() : 0;
}

bool ListModel::ThroughIndex() const {
    return rows_ && !rows_->Query().narrowing.isEmpty();
}

void ListModel::Failed(const QString& procedure, const VbError& e) const {
    // Once per query, and after the view is done painting: a message box inside a paint
    // would come back with every repaint.
    if (reported_ == generation_) {
        return;
    }
    reported_ = generation_;
    QTimer::singleShot(0, [text = FormatPlain(procedure, e)] { MsgBox(text); });
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    const auto& column = columns_.at(static_cast<size_t>(index.column()));
    if (column.field.isEmpty()) {
        return index.row() + 1;
    }
    const QSqlRecord row = Record(index.row());
    if (formatter_ && !row.isEmpty()) {
        const QString text = formatter_(row, column);
        if (!text.isNull()) {
            return text;
        }
    }
    return row.value(column.field);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return columns_.at(static_cast<size_t>(section)).caption;
}

}  // namespace zv
