#pragma once
// Moving a document into the archive. A name in the archive appears only whole and only
// where nothing was: the last step links or renames a finished file in and fails if the name
// is taken, so two filers that chose one name never replace each other's document. A filer
// killed at any instant leaves no partial file under a real name (on a disk without links, at
// most an empty one that its journal names); a temporary file it leaves carries its
// process's identity and is removed by the next filer in that folder.

#include <QString>

namespace zv {

// How a document came to its archived name; what UndoPlace needs to take it back.
struct Placement {
    bool linked = false;  // a hard link of the source: no byte was copied
    unsigned sourceMode = 0;
};

// Gives target the content of source. On one file system target becomes a hard link of the
// source, with the permissions a new file in that folder gets; otherwise, and for a source
// that is a symbolic link or has other names, a copy is written to a temporary file in
// target's folder, flushed to disk and linked or renamed in. Nothing is replaced: a target that
// exists is error 58 (File already exists). Other failures throw the runtime's VbError (53 source
// gone, 70 permission denied, 76 path not found ...), and nothing is left.
Placement PlaceFile(const QString& source, const QString& target);
// A name beside target for the file there while it is being replaced; a name of this
// process's own, which RemoveAbandonedCopies leaves alone.
QString AsidePath(const QString& target);
// Renames the file at target to aside, so that the replacement can be taken back.
void MoveAside(const QString& target, const QString& aside);
// Gives a file moved aside its name again; a name that was taken meanwhile is left as it is,
// and so is the file aside.
void PutBack(const QString& aside, const QString& target);
// Takes a placed file back: removes target and gives a linked source its mode again.
void UndoPlace(const QString& source, const QString& target, const Placement& placement);

// Removes the temporary files that filers of this program left in folder and whose process
// has ended.
void RemoveAbandonedCopies(const QString& folder);

// The permissions of source's file (a link's target); throws the runtime's VbError.
unsigned SourceMode(const QString& source);
// Names the file at path as it is now: another file there, or this one changed, names
// otherwise. Empty when there is none.
QString FileIdentity(const QString& path);

// Whether both paths name one file on disk (also through other spellings or links).
bool IsSameFile(const QString& a, const QString& b);
// Whether two files hold the same bytes; the sizes are compared first.
bool SameContent(const QString& a, const QString& b);

// Whether another program holds source open so that it could not be deleted: Windows keeps
// a file that is open without leave to delete it (a document open in its editor).
// Never so elsewhere.
bool SourceInUse(const QString& source);

// Deletes a file; throws the runtime's VbError when it cannot.
void RemoveFile(const QString& path);

}  // namespace zv
