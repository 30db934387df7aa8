// Pictures of the skin, compiled into the program as pixels.
#include "app/skin.h"

#include <QIcon>
#include <QPixmap>

#include <cstring>

#include "app/skin_pixels.h"
#include "app/unit1.h"

// Scans the table from the start, and the first entry with exactly this name wins. The walk relies
// on the closing entry with a null name: without it, an unknown name would run past the table's
// end.
TPicture SkinPicture(const char* name, bool transparent) {
    for (const SkinPixels* p = kSkinPixels; p->name; ++p) {
        if (std::strcmp(p->name, name) != 0) continue;
        // Drawn from the table itself; a picture drawn on gets a copy.
        const QImage image(reinterpret_cast<const uchar*>(p->pixels), p->width, p->height, p->width * 4,
                           p->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // The QImage neither copies nor frees the pixels it points at. That holds because the
        // table is static data and outlives every picture made from it.
        return TPicture(image, transparent);
    }
    return TPicture();
}

// Fills the image controls, so they must exist by now. The order inside matters as well: spare
// looks are loaded first, then copied onto the visible pictures. CreateTrayMenu reads
// windowIcon(), so it gets the icon set here only when it runs later.
void TForm1::LoadSkin() {
    const std::pair<TImage*, const char*> pictures[] = {
        {Image2, "Image2"},   {Image1, "Image1"},       {Image6, "Image6"},
        {Image42, "Image42"}, {Image7, "Image7"},       {Image9, "Image9"},
        {Image10, "Image10"}, {Image14, "Image14"},     {Image15, "Image15"},
        {Image17, "Image17"}, {Image18, "Image18"},     {Image19, "Image19"},
        {Image20, "Image20"}, {Image21, "Image21"},     {Image22, "Image22"},
        {Image23, "Image23"}, {Image24, "Image24"},     {Image28, "Image28"},
        {Image29, "Image29"}, {Image33, "Image33"},     {Image34, "Image34"},
        {Image35, "Image35"}, {Image36, "Image36"},     {Image37, "Image37"},
        {Image38, "Image38"}, {Image40, "Image40"},     {Image41, "Image41"},
        {Image25, "Image25"}, {Image26, "Image26"},     {Image27, "Image27"},
        {Image30, "Image30"}, {ImageBack, "ImageBack"}, {PaintEqGraph, "PaintEqGraph"},
    };
    for (const auto& [image, name] : pictures) image->AssignPicture(SkinPicture(name));

    // Thumbs leave their bottom-left colour undrawn so the track shows round them.
    for (const auto& [image, name] :
         {std::pair{Image3, "Image3"}, {Image4, "Image4"}, {Image5, "Image5"}, {Image43, "Image43"}})
        image->AssignPicture(SkinPicture(name, true));

    // Design looks of the visible pictures are their normal stock looks.
    Image13->AssignPicture(Image15->Picture());
    // The sources of these copies were filled by the first loop; copied before it, they would not
    // yet hold their skin pictures.
    Image16->AssignPicture(Image18->Picture());
    // Image41 is the look Image39Click gives for tag 0, continuous play off.
    Image39->AssignPicture(Image41->Picture());
    Image8->AssignPicture(Image10->Picture());
    Image11->AssignPicture(Image21->Picture());
    Image12->AssignPicture(Image22->Picture());

    // Names run from ImageList1_00 to ImageList1_17, padded to two digits. The order must stay as
    // it is, because the tray menu's item tags serve as positions in this list.
    for (int i = 0; i < 18; ++i)
        ImageList1.Add(SkinPicture(QString("ImageList1_%1").arg(i, 2, 10, QChar('0')).toLatin1().constData()));

    // One QIcon holds both pictures, so Qt can choose the better fit for the size asked for.
    QIcon icon;
    for (const char* name : {"Corvanel", "Corvanel32"}) icon.addPixmap(QPixmap::fromImage(SkinPicture(name).Bitmap()));
    setWindowIcon(icon);
}
