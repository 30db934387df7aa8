#pragma once
// Closes that nobody asks for at the window. SIGTERM, SIGINT and SIGHUP (a
// session ending, a `kill`, Ctrl+C in a terminal) close the window the
// normal way, so that what is written at close and exit is written; like a
// quit from the session manager, such a close reports its errors unattended
// and never waits for a box.
class QWidget;

void CloseOnTerminationSignals(QWidget* window);
// A quit that reaches the application while the window is still open (the
// session manager ends a session so) reports the close's errors unattended.
void ReportUnattendedOnOutsideQuit(QWidget* window);
