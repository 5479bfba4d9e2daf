#pragma once
// A corpus of mails in conversations over the clients and cases of the sample installation,
// with a manifest of where each belongs, to file them in order and ask where each goes.

#include <QString>

namespace zv {

struct CorpusOptions {
    QString folder;
    int count = 300;
    quint32 draw = 1;  // the same number gives the same corpus
};

// The manifest's name in the folder: a TSV of file, kind (reply, known or stranger), client,
// case (empty: the client's own folder) and order, under a header line.
inline constexpr char kManifestName[] = "manifest.tsv";

// False, with the reason in *error, when a file cannot be written.
bool WriteCorpus(const CorpusOptions& options, QString* error);

}  // namespace zv
