#pragma once
// SIGTERM and SIGINT (a night job's timeout, Ctrl+C) as a request to stop: the handler only notes it, the
// running job sees it through its progressor's cancel and rolls back, and the program ends with the exit code
// it chose. Should the job not get there within a few seconds, the process ends with that code anyway
// (uncommitted work dies with it); a second signal ends it at once.

namespace stoprequest {

// Installs the handlers. Call it before the database client is first used (that client adds handlers of its
// own only where none is installed) and again after a login to take the signals back should it have.
// exitCode below 0: 128 and the signal's number, as a shell shows a death by signal.
void Install(int exitCode);
// A signal has come.
bool Requested();
// The signal that came (0: none).
int Signal();
// Read end of a pipe the handler writes a byte into: an event loop watches it to end the program.
int NotifyFd();
// The line the forced end writes to standard error before the process ends, so that the stop names itself
// even then; "{signal}" in it stands for the signal's name (SIGTERM, SIGINT). Empty (the default): none.
void SetForcedEndText(const char* utf8);
// The signal's name as the forced end's text says it.
const char* SignalName(int sig);
// Seconds between the request and the forced end.
constexpr unsigned GraceSeconds = 5;

}  // namespace stoprequest
