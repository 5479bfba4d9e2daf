#pragma once
// The rows of one list, read in short statements that each run to their end, so that an
// open list holds no lock, no transaction and no pending result between reads: first the
// first rows, then the key of every row in the list's order (which also gives the count),
// then, for any position, the rows of the keys around it. Only a few pages of rows are
// kept; a row deleted since the keys were read comes back empty. A search narrowed through the
// file database's search index reads its first rows by walking the list when many rows hold
// the text, and everything else through the index.

#include <QSqlRecord>
#include <QVariant>
#include <list>
#include <map>
#include <vector>

#include "lists/list_query.h"

namespace zv {

class Database;

class PagedRows {
  public:
    static constexpr int kPage = 256;
    static constexpr int kPagesKept = 8;

    // Reads the first rows. Throws VbError.
    PagedRows(Database& db, ListQuery query);

    // Whether every key has been read; before that only the first rows are known.
    bool Counted() const { return counted_; }
    // Reads the keys, once. Throws VbError.
    void Count();
    // The rows known: all of them once counted.
    long long Size() const;
    // The row at a position below Size(); an empty record for a row deleted meanwhile.
    // Throws VbError.
    QSqlRecord Row(long long position);
    // The rows held in memory.
    long long RowsKept() const;
    // The query as read: without its narrowing once the search index failed it.
    const ListQuery& Query() const { return query_; }
    // Whether a statement failed through the search index and was read again without it.
    bool IndexFailed() const { return indexFailed_; }

  private:
    using Page = std::vector<QSqlRecord>;
    const Page& PageOf(long long page);
    template <typename Read>
    void ReadNarrowed(const Read& read);

    Database& db_;
    ListQuery query_;
    bool counted_ = false;
    bool indexFailed_ = false;
    std::vector<QVariant> keys_;
    std::map<long long, Page> pages_;
    std::list<long long> recent_;  // most recently used page first
};

}  // namespace zv
