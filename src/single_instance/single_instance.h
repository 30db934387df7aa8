#pragma once
// One player per user and settings location: the first start owns a name on
// the session bus, and a later start hands its files and addresses to it
// instead of opening a second window over the same settings and list.
// Installed players (settings in the XDG folders) share org.corvanel.Player;
// a player that keeps its files beside itself owns a name made from that
// folder, so two such copies do not take each other's files.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "file_locations/user_files.h"

inline constexpr char InstanceObjectPath[] = "/org/corvanel/Player";
inline constexpr char InstanceInterface[] = "org.corvanel.Player";

QString InstanceBusName(const TUserFiles& files);

class TInstanceService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.corvanel.Player")

public:
    enum class TClaim { Owned, NoBus, TakenByAnother };
    using TOpenHandler = std::function<std::vector<QByteArray>(const std::vector<QByteArray>& items)>;

    explicit TInstanceService(const QString& busName);
    ~TInstanceService() override;

    TClaim Claim();
    // Set once the window exists; what was asked before waits for it.
    void Serve(TOpenHandler open, std::function<void()> raise);

public slots:
    // Appends and plays the items (absolute paths and stream addresses) and
    // brings the window to the front; returns a line for each item not taken.
    // With no items it only brings the window to the front.
    Q_SCRIPTABLE QList<QByteArray> Open(const QList<QByteArray>& items);

private:
    QString busName_;
    bool owned_ = false;
    TOpenHandler open_;
    std::function<void()> raise_;
    std::vector<std::vector<QByteArray>> waiting_;
    bool raiseWaiting_ = false;
};

// Gives the items (none: only come to the front) to the player that owns
// `busName`. False when it did not answer; `lines` gets its report.
bool HandOver(const QString& busName, const std::vector<QByteArray>& items, std::vector<QByteArray>* lines,
              QString* error);
