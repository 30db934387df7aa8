#pragma once
// The player on the session bus (MPRIS), over the window's state, its
// commands and its playlist; owned by the window.
#include <QDBusConnection>

class MprisService;
class TForm1;

MprisService* ServeDesktopRemote(TForm1& form, QDBusConnection bus = QDBusConnection::sessionBus());
