#include "data/recordset.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QVector>

#include "data/connection.h"
#include "data/sql_parts.h"
#include "data/values.h"

namespace zv {

namespace {

struct Row {
    qint64 id = 0;  // bookmark
    QVector<QVariant> values;
    QVariant rowId;  // the file database's own identity of the row; null when unknown
};

// The file database's name for a row's own identity, which every suite table has.
const QString kRowId = QStringLiteral("_ROWID_");
// The alias under which a query reads it beside the selected columns.
const QString kRowIdAlias = QStringLiteral("zv_row_id");

// A query of every column of one table, read with the row's identity in front, so that an
// edited row is found again by that identity and not by comparing its values, which the
// suite may have written in another form (Booleans as -1, dates with a "T"). Empty when
// the query has another form.
QString WithRowId(const QString& engineSql) {
    static const QRegularExpression selectAll(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectAll.match(engineSql);
    if (!m.hasMatch()) {
        return {};
    }
    return QStringLiteral("SELECT ") + kRowId + QStringLiteral(" AS ") + kRowIdAlias +
           QStringLiteral(", * FROM ") + engineSql.mid(m.capturedEnd());
}

// Reads a writing statement to its end: an engine that commits there (SQLite without an
// open transaction) reports a failed commit only then.
void Finish(QSqlQuery& q, Engine engine) {
    while (q.next()) {
    }
    if (q.lastError().isValid()) {
        throw EngineError(engine, q.lastError());
    }
    q.finish();
}

// The one table of "SELECT ... FROM table ..."; empty when the query reads several.
QString SourceTable(const QString& sql) {
    static const QRegularExpression from(
        QStringLiteral("\\bFROM\\s+(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))"
                       "(\\s*,|\\s+(?:INNER|LEFT|RIGHT|FULL|CROSS|JOIN)\\b)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || !m.captured(4).isEmpty()) {
        return {};
    }
    for (int i = 1; i <= 3; ++i) {
        if (!m.captured(i).isEmpty()) {
            return m.captured(i);
        }
    }
    return {};
}

bool SameNumber(const QVariant& a, const QString& text) {
    bool ok = false;
    bool okA = false;
    const double d = text.toDouble(&ok);
    const double v = a.toDouble(&okA);
    return ok && okA && !IsNullVal(a) && v == d;
}

}  // namespace

struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    DbKind kind = DbKind::File;
    int type = dbOpenDynaset;
    QString source;
    QVariantList bound;  // to the source's placeholders, in order
    bool open = false;

    QStringList fields;
    QStringList declared;  // file kind: declared column types
    QVector<Row> rows;
    qsizetype pos = -1;  // -1 before the first row, rows.size() after the last
    qint64 nextId = 1;

    int editMode = dbEditNone;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    qint64 lastModified = 0;

    // Filled on the first edit or key lookup.
    bool tableRead = false;
    QString table;
    QStringList keyFields;   // the table's key columns, named as in fields
    bool updatable = false;  // one table, and every field is a column of it

    void RequireOpen() const {
        if (!open) {
            throw DataError(err::AdoObjectClosed);
        }
    }
    bool OnRow() const { return pos >= 0 && pos < rows.size(); }
    // The values of the pending edit, or else of the current row.
    const QVector<QVariant>& CurrentValues() const {
        RequireOpen();
        if (editMode != dbEditNone) {
            return buffer;
        }
        if (!OnRow()) {
            throw DataError(err::JetNoCurrentRecord);
        }
        return rows[pos].values;
    }

    int FieldIndex(const QString& name) const {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
    int RequireField(const QString& name) const {
        const int i = FieldIndex(name);
        if (i < 0) {
            throw VbError(err::JetNoField, StandardDescription(err::JetNoField) +
                                               QStringLiteral(" (") + name + QLatin1Char(')'));
        }
        return i;
    }

    // The query, with the row identity in front on a file database when it can be read.
    QSqlQuery Query(const QString& sql, int& first) {
        first = 0;
        const QString withRowId = kind == DbKind::File ? WithRowId(sql) : QString();
        if (!withRowId.isEmpty() && !SourceTable(source).isEmpty()) {
            try {
                QSqlQuery q = conn->Run(withRowId, bound);
                first = 1;
                return q;
            } catch (const VbError&) {
                // A table without a row identity: read as asked.
            }
        }
        return conn->Run(sql, bound);
    }

    void Load() {
        const QString sql = conn->EngineSql(source);
        int first = 0;
        QSqlQuery q = Query(sql, first);
        declared = conn->DeclaredTypes(sql);
        const QSqlRecord rec = q.record();
        fields.clear();
        for (int i = first; i < rec.count(); ++i) {
            fields << rec.fieldName(i);
        }
        rows.clear();
        while (q.next()) {
            Row r{nextId++, {}, first == 1 ? q.value(0) : QVariant()};
            r.values.reserve(fields.size());
            for (int i = 0; i < fields.size(); ++i) {
                const QVariant v = q.value(first + i);
                r.values << (i < declared.size() ? Connection::FromSqlite(v, declared[i]) : v);
            }
            rows << r;
        }
        Finish(q, conn->GetEngine());
        pos = rows.isEmpty() ? -1 : 0;
        editMode = dbEditNone;
        open = true;
    }

    void ReadTable() {
        if (tableRead) {
            return;
        }
        tableRead = true;
        table = SourceTable(source);
        if (table.isEmpty()) {
            return;
        }
        const QSqlRecord columns = conn->Db().driver()->record(conn->CatalogueName(table));
        updatable = true;
        for (const QString& f : fields) {
            updatable = updatable && columns.contains(f);
        }
        const QStringList keys = conn->KeyColumns(table);
        for (const QString& f : fields) {
            if (keys.contains(f, Qt::CaseInsensitive)) {
                keyFields << f;
            }
        }
        // A key that the query does not select cannot find the row again.
        if (keyFields.size() != keys.size()) {
            keyFields.clear();
        }
    }

    void RequireUpdatable() {
        ReadTable();
        if ((kind == DbKind::File && type == dbOpenSnapshot) || !updatable) {
            throw MakeError(err::JetReadOnly);
        }
    }

    QString TableInSql() const {
        if (conn->GetEngine() == Engine::Postgres) {
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (plain.match(table).hasMatch()) {
                return table;
            }
            return conn->QuoteIdentifier(table.toLower());
        }
        return conn->QuoteIdentifier(table);
    }

    void BeginAdd() {
        RequireUpdatable();
        buffer = QVector<QVariant>(fields.size(), Null());
        dirty = QVector<bool>(fields.size(), false);
        editMode = dbEditAdd;
    }

    void BeginEdit() {
        if (!OnRow()) {
            throw DataError(err::JetNoCurrentRecord);
        }
        RequireUpdatable();
        buffer = rows[pos].values;
        dirty = QVector<bool>(fields.size(), false);
        editMode = dbEditInProgress;
    }

    // The saved row as the engine returned it, laid out in this recordset's fields.
    QVector<QVariant> Returned(QSqlQuery& q, const QVector<QVariant>& fallback) const {
        QVector<QVariant> values = fallback;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < fields.size(); ++i) {
            const int c = rec.indexOf(fields[i]);
            if (c >= 0) {
                values[i] = i < declared.size() ? Connection::FromSqlite(q.value(c), declared[i])
                                                : q.value(c);
            }
        }
        return values;
    }

    // The statement's columns and bound values: those assigned since AddNew or Edit.
    void Assigned(QStringList& columns, QVariantList& values) const {
        for (int i = 0; i < fields.size(); ++i) {
            if (dirty[i]) {
                columns << conn->QuoteIdentifier(fields[i]);
                values << buffer[i];
            }
        }
    }

    // The saved row as the engine returned it, read to the end of the statement. A
    // statement that returned no row throws notFound, unless it is 0.
    Row Saved(QSqlQuery& q, qint64 id, long notFound = 0) const {
        Row r{id, buffer, {}};
        if (q.next()) {
            r.values = Returned(q, buffer);
            const int c = q.record().indexOf(kRowIdAlias);
            if (c >= 0) {
                r.rowId = q.value(c);
            }
        } else if (q.lastError().isValid()) {
            throw EngineError(conn->GetEngine(), q.lastError());
        } else if (notFound != 0) {
            throw DataError(notFound);
        }
        Finish(q, conn->GetEngine());
        return r;
    }

    // What a SQLite or PostgreSQL statement returns of the row it wrote.
    QString Returning() const {
        return kind == DbKind::File
                   ? QStringLiteral(" RETURNING ") + kRowId + QStringLiteral(" AS ") + kRowIdAlias +
                         QStringLiteral(", *")
                   : QStringLiteral(" RETURNING *");
    }

    Row Insert() {
        QStringList columns;
        QVariantList values;
        Assigned(columns, values);
        const QString marks = Placeholders(columns.size());
        QString sql = QStringLiteral("INSERT INTO ") + TableInSql();
        sql += columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                 : QStringLiteral(" (") + columns.join(u", ") +
                                       QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
        if (conn->GetEngine() != Engine::SqlServer) {
            QSqlQuery q = conn->Run(sql + Returning(), values);
            return Saved(q, nextId++);
        }
        // SQL Server refuses OUTPUT without INTO on a table with triggers: the new row is
        // read back in the same batch by its key, a generated part of it by SCOPE_IDENTITY.
        QStringList conditions;
        for (const QString& k : keyFields) {
            const int i = FieldIndex(k);
            if (dirty[i]) {
                conditions << conn->QuoteIdentifier(k) + QStringLiteral(" = ?");
                values << buffer[i];
            } else {
                conditions << conn->QuoteIdentifier(k) + QStringLiteral(" = SCOPE_IDENTITY()");
            }
        }
        sql = QStringLiteral("SET NOCOUNT ON; ") + sql + QStringLiteral(";");
        if (!conditions.isEmpty()) {
            sql += QStringLiteral(" SELECT * FROM ") + TableInSql() + QStringLiteral(" WHERE ") +
                   conditions.join(QStringLiteral(" AND ")) + QStringLiteral(";");
        }
        QSqlQuery q = conn->Run(sql, values);
        return Saved(q, nextId++);
    }

    Row UpdateRow() {
        const Row& original = rows[pos];
        QStringList sets;
        QVariantList values;
        Assigned(sets, values);
        if (sets.isEmpty()) {
            return original;
        }
        for (QString& set : sets) {
            set += QStringLiteral(" = ?");
        }
        // The file database finds the row by its own identity; a server by the table's key,
        // or, for a table without one, by every value as it was read.
        QStringList conditions;
        if (!original.rowId.isNull()) {
            conditions << kRowId + QStringLiteral(" = ?");
            values << original.rowId;
        } else {
            QStringList where = keyFields;
            for (const QString& k : keyFields) {
                if (IsNullVal(original.values[FieldIndex(k)])) {
                    where.clear();  // a unique index admits many Nulls
                }
            }
            if (where.isEmpty()) {
                where = fields;
            }
            for (const QString& f : where) {
                const QVariant& v = original.values[FieldIndex(f)];
                if (IsNullVal(v) || !v.isValid()) {
                    conditions << conn->QuoteIdentifier(f) + QStringLiteral(" IS NULL");
                } else {
                    conditions << conn->QuoteIdentifier(f) + QStringLiteral(" = ?");
                    values << v;
                }
            }
        }
        QString sql = QStringLiteral("UPDATE ") + TableInSql() + QStringLiteral(" SET ") +
                      sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                      conditions.join(QStringLiteral(" AND "));
        const long notFound = kind == DbKind::File ? err::JetRecordChanged : err::ServerRowNotFound;
        if (conn->GetEngine() == Engine::SqlServer) {
            // No OUTPUT (refused on tables with triggers): the count tells whether it was found.
            QSqlQuery q = conn->Run(
                QStringLiteral("SET NOCOUNT ON; ") + sql + QStringLiteral("; SELECT @@ROWCOUNT;"),
                values);
            const bool found = q.next() && q.value(0).toLongLong() > 0;
            Finish(q, conn->GetEngine());
            if (!found) {
                throw DataError(notFound);
            }
            return Row{original.id, buffer, original.rowId};
        }
        QSqlQuery q = conn->Run(sql + Returning(), values);
        return Saved(q, original.id, notFound);
    }

    void Save() {
        if (editMode == dbEditNone) {
            if (kind == DbKind::File) {
                throw DataError(err::JetUpdateWithoutEdit);
            }
            return;
        }
        ReadTable();
        if (editMode == dbEditAdd) {
            rows << Insert();
            lastModified = rows.back().id;
            if (kind == DbKind::Server) {
                pos = rows.size() - 1;
            }
        } else {
            rows[pos] = UpdateRow();
            lastModified = rows[pos].id;
        }
        editMode = dbEditNone;
        buffer.clear();
        dirty.clear();
    }

    // The server kind saves an edited row before leaving it.
    void BeforeMove() {
        RequireOpen();
        if (kind == DbKind::Server && editMode != dbEditNone) {
            Save();
        }
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::OpenOn(std::shared_ptr<Connection> connection, DbKind kind,
                                             const QString& sql, int type,
                                             const QVariantList& values) {
    auto impl = std::make_unique<Impl>();
    impl->bound = values;
    impl->conn = std::move(connection);
    impl->kind = kind;
    impl->type = type;
    impl->source = sql;
    impl->Load();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

DbKind Recordset::Kind() const {
    return d_->kind;
}

int Recordset::FieldCount() const {
    return int(d_->fields.size());
}

QString Recordset::FieldName(int index) const {
    if (index < 0 || index >= d_->fields.size()) {
        throw MakeError(err::JetNoField);
    }
    return d_->fields[index];
}

QVariant Recordset::Value(const QString& name) const {
    d_->RequireOpen();
    const int i = d_->RequireField(name);
    return d_->CurrentValues()[i];
}

QSqlRecord Recordset::CurrentRecord() const {
    const QVector<QVariant>& values = d_->CurrentValues();
    QSqlRecord record;
    for (int i = 0; i < d_->fields.size(); ++i) {
        QSqlField field(d_->fields[i], values[i].metaType());
        field.setValue(values[i]);
        record.append(field);
    }
    return record;
}

void Recordset::SetValue(const QString& name, const QVariant& value) {
    d_->RequireOpen();
    const int i = d_->RequireField(name);
    if (d_->editMode == dbEditNone) {
        if (d_->kind == DbKind::File) {
            throw DataError(err::JetUpdateWithoutEdit);
        }
        d_->BeginEdit();
    }
    d_->buffer[i] = value;
    d_->dirty[i] = true;
}

int Recordset::RecordCount() const {
    d_->RequireOpen();
    return int(d_->rows.size());
}

int Recordset::AbsolutePosition() const {
    return d_->open && d_->OnRow() ? int(d_->pos) : -1;
}

bool Recordset::AtBOF() const {
    d_->RequireOpen();
    return d_->rows.isEmpty() || d_->pos < 0;
}

bool Recordset::AtEOF() const {
    d_->RequireOpen();
    return d_->rows.isEmpty() || d_->pos >= d_->rows.size();
}

void Recordset::MoveFirst() {
    d_->BeforeMove();
    if (d_->rows.isEmpty()) {
        throw DataError(err::JetNoCurrentRecord);
    }
    d_->editMode = dbEditNone;
    d_->pos = 0;
}

void Recordset::MoveNext() {
    d_->BeforeMove();
    if (AtEOF()) {
        throw DataError(err::JetNoCurrentRecord);
    }
    d_->editMode = dbEditNone;
    ++d_->pos;
}

void Recordset::AddNew() {
    d_->RequireOpen();
    if (d_->kind == DbKind::Server && d_->editMode != dbEditNone) {
        d_->Save();
    }
    d_->BeginAdd();
}

void Recordset::Edit() {
    d_->RequireOpen();
    d_->BeginEdit();
}

void Recordset::Update() {
    d_->RequireOpen();
    d_->Save();
}

void Recordset::CancelUpdate() {
    d_->RequireOpen();
    if (d_->editMode == dbEditNone && d_->kind == DbKind::File) {
        throw DataError(err::JetUpdateWithoutEdit);
    }
    d_->editMode = dbEditNone;
    d_->buffer.clear();
    d_->dirty.clear();
}

int Recordset::EditMode() const {
    return d_->editMode;
}

void Recordset::SetBookmark(const QVariant& bookmark) {
    d_->BeforeMove();
    bool ok = false;
    const qint64 id = bookmark.toLongLong(&ok);
    for (qsizetype i = 0; ok && i < d_->rows.size(); ++i) {
        if (d_->rows[i].id == id) {
            d_->editMode = dbEditNone;
            d_->pos = i;
            return;
        }
    }
    throw DataError(err::JetNotValidBookmark);
}

QVariant Recordset::LastModified() const {
    if (d_->lastModified == 0) {
        throw DataError(err::JetNotValidBookmark);
    }
    return d_->lastModified;
}

QString Recordset::Name() const {
    return d_->source;
}

QString Recordset::KeyColumn() const {
    d_->ReadTable();
    return d_->keyFields.isEmpty() ? QString() : d_->keyFields.first();
}

QString Recordset::Source() const {
    return d_->source;
}

void Recordset::SetSource(const QString& sql) {
    if (d_->open) {
        throw DataError(err::AdoObjectOpen);
    }
    d_->source = sql;
    d_->bound.clear();
    d_->tableRead = false;
    d_->table.clear();
    d_->keyFields.clear();
    d_->updatable = false;
}

void Recordset::Requery() {
    d_->RequireOpen();
    d_->Load();
}

void Recordset::Find(const QString& criterion) {
    d_->BeforeMove();
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\[?([^\\]=\\s]+)\\]?\\s*=\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch m = form.match(criterion);
    if (!m.hasMatch()) {
        throw DataError(err::AdoInvalidArgument);
    }
    const int field = d_->RequireField(m.captured(1));
    QString wanted = m.captured(2);
    const bool quoted = wanted.size() >= 2 && wanted.startsWith(QLatin1Char('\'')) &&
                        wanted.endsWith(QLatin1Char('\''));
    if (quoted) {
        wanted =
            wanted.mid(1, wanted.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    d_->editMode = dbEditNone;
    for (qsizetype i = qMax<qsizetype>(d_->pos, 0); i < d_->rows.size(); ++i) {
        const QVariant& v = d_->rows[i].values[field];
        const bool match =
            quoted ? (!IsNullVal(v) && v.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                   : SameNumber(v, wanted);
        if (match) {
            d_->pos = i;
            return;
        }
    }
    d_->pos = d_->rows.size();
}

void Recordset::Open() {
    if (d_->open) {
        throw DataError(err::AdoObjectOpen);
    }
    d_->Load();
}

void Recordset::Close() {
    d_->RequireOpen();
    d_->open = false;
    d_->rows.clear();
    d_->pos = -1;
    d_->editMode = dbEditNone;
    d_->buffer.clear();
    d_->dirty.clear();
}

}  // namespace zv
