#pragma once
// The built-in radio stations: a product setting, kept in this one place.
#include <QString>
#include <array>

struct TRadioStation {
    QString Name;     // the row's text: station, kind of music, web address
    QString Address;  // the stream's complete HTTP address with its port
};

extern const std::array<TRadioStation, 18> RadioStations;

// The rows whose addresses the stream-address dialog offers, in its order.
extern const std::array<int, 10> UrlStreamRows;

// The example in the address field and the dialog: station row 17's address.
QString ExampleAddress();
