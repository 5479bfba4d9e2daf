#pragma once
// What the program does with one parsed command line, with or without windows.

#include <QString>
#include <cstdio>

#include "filing/filing_request.h"
#include "startup/command_line.h"

namespace zv {

// Files the request once Main has passed it; what the user is to be told is added to report.
using FilingHandler = Filed (*)(const CommandLine& cl, RequestMode mode, const QString& path,
                                const QString& name, Report& report);

// The program's arguments after its name.
QList<QByteArray> ProgramArguments(int argc, char** argv);

void Print(std::FILE* stream, const QString& text);

// Answers --help and --version; returns whether the run ends here.
bool AnswerInformation(const CommandLine& cl, const char* program);

// Prints the usage error with the usage text; returns the exit status of a usage error.
int AnswerUsageError(const CommandLine& cl, const char* program);

// Runs the request through Main, shows what it and the handler had to say through the Ui,
// and returns the exit status: 0 done (with --batch the
// archived path is printed; with the dialog also a request the user left), 1 refused or not
// filed, 2 a usage error, 3 (with --batch) filed and recorded but without the reminders it
// asked for, 4 (kExitSettings) refused for the installation's settings.
int RunRequest(const CommandLine& cl, const char* program, FilingHandler file);

// --build-mail-memory: the installation's settings, then its mails remembered with progress on
// standard error until done or stopped by SIGINT or SIGTERM. Returns the exit status: 0 done
// or stopped, 1 failed, kExitSettings refused for the settings.
int RunMailMemoryBuild();

}  // namespace zv
