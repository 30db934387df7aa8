#pragma once
// Whether the desktop's tray is a StatusNotifierItem host (KDE, GNOME with
// the AppIndicator extension, swaybar, waybar) rather than an XEmbed tray.
// Qt asks the same question once, when the first tray icon is made, and
// then talks to that kind of tray for good.
bool StatusNotifierHostRegistered();
