#pragma once

#include <QImage>
#include <QString>

#include <vector>

// Every picture of the skin under its file name (without ".png").
namespace skingen {

struct SkinPicture {
    QString name;
    QImage image;
};

std::vector<SkinPicture> skinPictures();

// The picture of that name; a null image when there is none.
QImage findPicture(const std::vector<SkinPicture>& set, const QString& name);

// Writes every picture as <dir>/<name>.png; false with a message on failure.
bool writeSkin(const std::vector<SkinPicture>& set, const QString& dir, QString* error);

}  // namespace skingen
