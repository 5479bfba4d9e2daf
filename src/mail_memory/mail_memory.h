#pragma once
// What the archive remembers of the mails it filed: each mail's identity against the client
// and case it went to, in tables of the filer's own beside DOCS, and the targets a new mail
// is likely to belong to, from that memory.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "mail/mail_identity.h"
#include "util/report.h"

namespace zv {

class Database;

// Where a mail was filed: the client, and the case (empty: the client's own folder).
struct MailTarget {
    QString client;
    QString caseNumber;
};

// The grounds of a suggestion, strongest first.
enum class SuggestionKind { Conversation, Subject, Correspondent, CodeInSubject };

struct Suggestion {
    QString client;
    QString caseNumber;  // empty: the client's own folder
    SuggestionKind kind = SuggestionKind::Correspondent;
    QString reason;     // in Hebrew, for the user
    QDateTime filedOn;  // of the filed mail the suggestion rests on; invalid for a code
};

// Whether the installation remembers filed mails (setting Filer/MailMemory of the per-user
// settings file; "0" switches it off).
bool MailMemoryOn(Report& report);

// Creates the memory's tables and indexes on the database that holds DOCS, once: inside the
// caller's transaction, where the first creator holds the others back. Throws VbError.
void EnsureMailMemory(Database& docs);

// Records the mail filed as the archived file fullName (as DOCS stores it) to target, on the
// caller's connection and transaction. Throws VbError.
void RememberMail(Database& docs, const MailIdentity& mail, const MailTarget& target,
                  const QString& fullName, const QDateTime& filedOn);

// Remembers the mails that DOCS records and the memory lacks, in the order of their rows,
// reading each archived file once: for an archive filed before there was a memory. progress
// is told after each batch (rows done, rows in all); stop is asked between mails, and the
// mails read until then are committed with how far the build got, so that the next build
// goes on from there. Returns the mails remembered. Throws VbError.
int BuildMailMemory(const std::function<void(int done, int total)>& progress,
                    const std::function<bool()>& stop);

// Up to count targets for the mail, best first, each with its reason; only targets whose
// client (and case) still exist. docs is the open database that holds DOCS. A memory that is
// missing gives none; a failure throws VbError.
std::vector<Suggestion> SuggestTargets(Database& docs, const MailIdentity& mail, int count = 3);
// The same on the installation's own back-end; none when the memory cannot be read.
std::vector<Suggestion> SuggestTargets(const MailIdentity& mail, int count = 3);

// The subject as conversations share it: without reply and forward prefixes (also Hebrew
// ones) and list tags, spaces collapsed, case folded.
QString SubjectKey(const QString& subject);
// The first 22 bytes of a conversation index, as hex; empty when it is shorter.
QString ConversationKey(const QByteArray& conversationIndex);

}  // namespace zv
