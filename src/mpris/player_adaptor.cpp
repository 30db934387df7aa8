/*
 * Forwards the properties and calls of the D-Bus player interface to one MprisService and keeps no
 * playback state of its own. Most getters read a field of service_->State() when the client asks,
 * while the position comes from a call of its own. Setters and slots hand their argument on;
 * SetRate and SetPosition are the two that first look into it or unwrap it.
 */
#include "mpris/player_adaptor.h"

#include "mpris/mpris_service.h"

PlayerAdaptor::PlayerAdaptor(QObject* object, MprisService* service)
    : QDBusAbstractAdaptor(object), service_(service) {}

QString PlayerAdaptor::PlaybackStatus() const { return service_->State().PlaybackStatus; }

QVariantMap PlayerAdaptor::Metadata() const { return service_->State().Metadata; }

double PlayerAdaptor::Volume() const { return service_->State().Volume; }

void PlayerAdaptor::SetVolume(double volume) { service_->SetVolume(volume); }

void PlayerAdaptor::SetRate(double rate) {
    // Only exactly 0 acts. Another rate, say 2.0, is dropped without an error, and Rate() goes on
    // reporting 1.0.
    if (rate == 0.0) service_->Pause();
}

qlonglong PlayerAdaptor::Position() const { return service_->PositionMicroseconds(); }

bool PlayerAdaptor::CanGoNext() const { return service_->State().CanGoNext; }

bool PlayerAdaptor::CanGoPrevious() const { return service_->State().CanGoPrevious; }

bool PlayerAdaptor::CanPlay() const { return service_->State().CanPlay; }

bool PlayerAdaptor::CanPause() const { return service_->State().CanPause; }

bool PlayerAdaptor::CanSeek() const { return service_->State().CanSeek; }

QString PlayerAdaptor::LoopStatus() const { return service_->State().LoopStatus; }

void PlayerAdaptor::SetLoopStatus(const QString& status) { service_->SetLoopStatus(status); }

bool PlayerAdaptor::Shuffle() const { return service_->State().Shuffle; }

void PlayerAdaptor::SetShuffle(bool on) { service_->SetShuffle(on); }

void PlayerAdaptor::Next() { service_->Next(); }

void PlayerAdaptor::Previous() { service_->Previous(); }

void PlayerAdaptor::Pause() { service_->Pause(); }

void PlayerAdaptor::PlayPause() { service_->PlayPause(); }

void PlayerAdaptor::Stop() { service_->Stop(); }

void PlayerAdaptor::Play() { service_->Play(); }

void PlayerAdaptor::Seek(qlonglong Offset) { service_->SeekBy(Offset); }

void PlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    // The service gets the object path as plain text, in the form TrackIdPath builds; whether it
    // names the current track is not checked here.
    service_->SetPosition(TrackId.path(), Position);
}

void PlayerAdaptor::OpenUri(const QString& Uri) { service_->OpenUri(Uri); }
