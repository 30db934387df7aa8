/*
 * Holds the station table and the two selections made from it, all tied together by row number.
 * ListBox1Click opens the address at the clicked row, the stream-address dialog looks up its
 * choices through UrlStreamRows, and ExampleAddress takes a fixed row. Inserting, removing or
 * moving a station therefore changes what those numbers refer to, and they have to be adjusted
 * with it.
 */
#include "radio_stations.h"

// Long-running listener-supported MP3 streams at 128 kbps.
const std::array<TRadioStation, 18> RadioStations = {{
    {"Groove Salad - ambient, downtempo - somafm.com", "http://ice1.somafm.com:80/groovesalad-128-mp3"},
    {"Drone Zone - atmospheric ambient - somafm.com", "http://ice1.somafm.com:80/dronezone-128-mp3"},
    {"Secret Agent - lounge, spy jazz - somafm.com", "http://ice1.somafm.com:80/secretagent-128-mp3"},
    {"Lush - sensuous vocals, chill - somafm.com", "http://ice1.somafm.com:80/lush-128-mp3"},
    {"DEF CON Radio - electronic, hacking - somafm.com", "http://ice1.somafm.com:80/defcon-128-mp3"},
    {"Deep Space One - deep ambient - somafm.com", "http://ice1.somafm.com:80/deepspaceone-128-mp3"},
    {"Space Station Soma - space electronica - somafm.com", "http://ice1.somafm.com:80/spacestation-128-mp3"},
    {"Beat Blender - deep house, downtempo - somafm.com", "http://ice1.somafm.com:80/beatblender-128-mp3"},
    {"Boot Liquor - americana, roots - somafm.com", "http://ice1.somafm.com:80/bootliquor-128-mp3"},
    {"Indie Pop Rocks! - indie pop - somafm.com", "http://ice1.somafm.com:80/indiepop-128-mp3"},
    {"Folk Forward - indie folk - somafm.com", "http://ice1.somafm.com:80/folkfwd-128-mp3"},
    {"Sonic Universe - jazz, avant-garde - somafm.com", "http://ice1.somafm.com:80/sonicuniverse-128-mp3"},
    {"Underground 80s - new wave, synth pop - somafm.com", "http://ice1.somafm.com:80/u80s-128-mp3"},
    {"Left Coast 70s - mellow 70s rock - somafm.com", "http://ice1.somafm.com:80/seventies-128-mp3"},
    {"PopTron - electropop, indie dance - somafm.com", "http://ice1.somafm.com:80/poptron-128-mp3"},
    {"Radio Paradise Main Mix - eclectic rock - radioparadise.com", "http://stream.radioparadise.com:80/mp3-128"},
    {"Radio Paradise Mellow Mix - mellow eclectic - radioparadise.com",
     "http://stream.radioparadise.com:80/mellow-128"},
    {"FIP - jazz, world, eclectic - radiofrance.fr", "http://icecast.radiofrance.fr:80/fip-midfi.mp3"},
}};

// These are zero-based rows of RadioStations, and each must stay below its size because the dialog
// indexes without a check. The ninth choice is row 15, Radio Paradise Main Mix, and the tenth is
// row 9, Indie Pop Rocks!.
const std::array<int, 10> UrlStreamRows = {0, 1, 2, 3, 4, 5, 6, 7, 15, 9};

// Row 17 is the last of the 18, so a shorter table would put this index out of range.
QString ExampleAddress() { return RadioStations[17].Address; }
