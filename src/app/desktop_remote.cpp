/*
 * Builds the session-bus service over the form's own state, playlist and settings. Raise and quit
 * come back as callbacks holding a reference to the form, so it must outlive them.
 */
#include "app/desktop_remote.h"

#include "app/unit1.h"
#include "mpris/mpris_service.h"

MprisService* ServeDesktopRemote(TForm1& form, QDBusConnection bus) {
    MprisWindow window;
    window.Raise = [&form] {
        form.Restore1Click(&form);
        form.raise();
        form.activateWindow();
    };
    window.Quit = [&form] { form.Exit2Click(&form); };
    return new MprisService(*form.State, form, form.TrackPaths, form.ListeningChoice, *form.FileTags, std::move(window),
                            &form, std::move(bus));
}
