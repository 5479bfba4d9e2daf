#include "lists/paged_rows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <unordered_map>

#include "data/data_errors.h"
#include "data/database.h"
#include "lists/search_index.h"
#include "util/errors.h"

namespace zv {
namespace {

Engine EngineOf(const Database& db) {
    return db.IsPostgres() ? Engine::Postgres : db.IsServer() ? Engine::SqlServer : Engine::Sqlite;
}

// Runs a statement and reads it to its end, so that it holds nothing afterwards.
template <typename Row>
void ReadAll(Database& db, const QString& sql, const QVariantList& values, Row row) {
    QSqlQuery q = db.Query(sql, values);
    while (q.next()) {
        row(q);
    }
    if (q.lastError().isValid()) {
        throw EngineError(EngineOf(db), q.lastError());
    }
}

QString KeyText(const QVariant& key) {
    return key.toString();
}

}  // namespace

// A damaged search index fails the statements that read through it, though the table is
// whole: such a statement is read again without the index, which gives the same rows.
template <typename Read>
void PagedRows::ReadNarrowed(const Read& read) {
    try {
        read();
    } catch (const VbError&) {
        if (query_.narrowing.isEmpty()) {
            throw;
        }
        query_.ClearNarrowing();
        read();
        // Only now is it known that the index, not the database, failed.
        indexFailed_ = true;
    }
}

PagedRows::PagedRows(Database& db, ListQuery query) : db_(db), query_(std::move(query)) {
    bool common = false;
    if (!query_.narrowing.isEmpty()) {
        try {
            common = CommonInSearchIndex(db_, query_.table, query_.narrowingValues.first(), kPage);
        } catch (const VbError&) {
            // Read through the index below, which tells whether the index or the database
            // failed.
        }
    }
    Page first;
    const auto readFirst = [&](const ListQuery& q) {
        first.clear();
        ReadAll(db_, q.FirstRowsText(kPage), q.Values(),
                [&](QSqlQuery& row) { first.push_back(row.record()); });
    };
    if (common) {
        // The same rows in the same order as through the index; the keys, which are every
        // row anyway, are still read through it.
        ListQuery walked = query_;
        walked.ClearNarrowing();
        readFirst(walked);
    } else {
        ReadNarrowed([&] { readFirst(query_); });
    }
    if (static_cast<int>(first.size()) < kPage) {
        counted_ = true;
        for (const auto& row : first) {
            keys_.push_back(row.value(query_.key));
        }
    }
    pages_.emplace(0, std::move(first));
    recent_.push_back(0);
}

void PagedRows::Count() {
    if (counted_) {
        return;
    }
    std::vector<QVariant> keys;
    ReadNarrowed([&] {
        keys.clear();
        ReadAll(db_, query_.KeysText(), query_.Values(),
                [&](QSqlQuery& q) { keys.push_back(q.value(0)); });
    });
    keys_ = std::move(keys);
    counted_ = true;
    // The first rows stand only if the list has not changed in between.
    const Page& first = pages_.at(0);
    const bool same =
        first.size() <= keys_.size() &&
        std::equal(first.begin(), first.end(), keys_.begin(), [&](const QSqlRecord& r, auto& k) {
            return KeyText(r.value(query_.key)) == KeyText(k);
        });
    if (!same) {
        pages_.clear();
        recent_.clear();
    }
}

long long PagedRows::Size() const {
    return counted_ ? static_cast<long long>(keys_.size())
                    : static_cast<long long>(pages_.at(0).size());
}

long long PagedRows::RowsKept() const {
    long long rows = 0;
    for (const auto& [index, page] : pages_) {
        rows += static_cast<long long>(page.size());
    }
    return rows;
}

QSqlRecord PagedRows::Row(long long position) {
    if (position < 0 || position >= Size()) {
        return {};
    }
    const Page& page = PageOf(position / kPage);
    const auto offset = static_cast<size_t>(position % kPage);
    return offset < page.size() ? page[offset] : QSqlRecord();
}

const PagedRows::Page& PagedRows::PageOf(long long page) {
    if (const auto found = pages_.find(page); found != pages_.end()) {
        recent_.remove(page);
        recent_.push_front(page);
        return found->second;
    }
    const auto first = keys_.begin() + page * kPage;
    const auto last = keys_.begin() + std::min<long long>((page + 1) * kPage, Size());
    const std::vector<QVariant> keys(first, last);
    std::unordered_map<QString, QSqlRecord> byKey;
    ReadAll(db_, query_.RowsText(keys.size()), QVariantList(keys.begin(), keys.end()),
            [&](QSqlQuery& q) {
                const QSqlRecord row = q.record();
                byKey.emplace(KeyText(row.value(query_.key)), row);
            });
    Page rows;
    rows.reserve(keys.size());
    for (const auto& key : keys) {
        const auto found = byKey.find(KeyText(key));
        rows.push_back(found != byKey.end() ? found->second : QSqlRecord());
    }
    while (static_cast<int>(pages_.size()) >= kPagesKept) {
        pages_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(page);
    return pages_.emplace(page, std::move(rows)).first->second;
}

}  // namespace zv
