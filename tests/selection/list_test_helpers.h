#pragma once
// What the tests of the list windows do as a user would, and the rows a query gives when
// read on a connection of its own.

#include <QLineEdit>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>
#include <chrono>
#include <memory>

#include "data/database.h"
#include "lists/list_query.h"
#include "scripted_ui.h"
#include "selection/list_model.h"
#include "selection/list_window.h"
#include "test_env.h"
#include "util/errors.h"
#include "watchdog.h"

namespace zv::test {

// A test program's temporary environment, and for each test function a scripted Ui and a
// watchdog.
class ListTest : public QObject {
  protected:
    ScriptedUi& Ui() { return **ui_; }
    void StartFunction() {
        watchdog_ = std::make_unique<Watchdog>(std::chrono::seconds(60));
        ui_ = std::make_unique<ScopedScriptedUi>();
    }
    void EndFunction() {
        ui_.reset();
        watchdog_.reset();
    }

    std::unique_ptr<TestEnv> env_;

  private:
    std::unique_ptr<ScopedScriptedUi> ui_;
    std::unique_ptr<Watchdog> watchdog_;
};

// Types the text into the search box and presses Enter.
inline void Search(ListWindow& w, const QString& text) {
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Every row of the current search.
inline QList<QSqlRecord> AllRows(ListWindow& w) {
    auto& model = w.Model();
    const auto count = static_cast<int>(model.TotalCount());
    QList<QSqlRecord> rows;
    for (int i = 0; i < count; ++i) {
        rows << model.Record(i);
    }
    return rows;
}

inline QStringList Column(ListWindow& w, const QString& field) {
    QStringList values;
    for (const auto& row : AllRows(w)) {
        values << row.value(field).toString();
    }
    return values;
}

// The first value of each row a statement gives, read on a connection of its own after these
// settings; "failed: " and the engine's message when it fails.
inline QStringList FirstValues(const QString& database, bool server, const QString& sql,
                               const QVariantList& values = {}, const QStringList& settings = {}) {
    QStringList found;
    try {
        auto db = Database::Open(database, server);
        for (const auto& setting : settings) {
            db->Execute(setting);
        }
        QSqlQuery q = db->Query(sql, values);
        while (q.next()) {
            found << q.value(0).toString();
        }
    } catch (const VbError& e) {
        return {QStringLiteral("failed: ") + e.Description()};
    }
    return found;
}

// The keys of a query's rows, in its order.
inline QStringList Keys(const QString& database, const ListQuery& query,
                        const QStringList& settings = {}) {
    return FirstValues(database, query.server, query.KeysText(), query.Values(), settings);
}

}  // namespace zv::test
