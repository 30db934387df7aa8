#pragma once
// SIGTERM, SIGINT and SIGHUP (a session ending, a `kill`, Ctrl+C in a
// terminal) close the window the normal way, so that what is written at
// close and exit is written.
class QWidget;

void CloseOnTerminationSignals(QWidget* window);
