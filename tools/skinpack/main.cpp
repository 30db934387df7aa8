// skinpack OUT.cpp PICTURE.png...: writes the pictures as pixel tables in
// the form the program draws them (TPicture's: premultiplied ARGB where a
// picture has alpha, RGB otherwise), so that start-up neither opens nor
// decodes a file: decoding the 59 pictures took about 5 ms of every launch.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <cstdio>

#include "widgets/picture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skinpack OUT.cpp PICTURE.png...\n");
        return 2;
    }
    QString tables;
    QString entries;
    QTextStream t(&tables);
    QTextStream e(&entries);
    for (int i = 2; i < argc; ++i) {
        const QImage image = TPicture(QImage(QString::fromLocal8Bit(argv[i]))).Bitmap();
        if (image.isNull()) {
            std::fprintf(stderr, "skinpack: cannot read %s\n", argv[i]);
            return 1;
        }
        const bool alpha = image.format() == QImage::Format_ARGB32_Premultiplied;
        t << "alignas(16) const uint32_t p" << i << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                t << ((x + y * image.width()) % 12 ? " " : "\n") << "0x" << Qt::hex << line[x] << Qt::dec << "u,";
        }
        t << "\n};\n";
        e << "    {\"" << QFileInfo(QString::fromLocal8Bit(argv[i])).completeBaseName() << "\", " << image.width()
          << ", " << image.height() << ", " << (alpha ? "true" : "false") << ", p" << i << "},\n";
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "skinpack: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream o(&out);
    o << "// Made by tools/skinpack from assets/skin; not to be edited.\n"
      << "#include \"app/skin_pixels.h\"\n\nnamespace {\n"
      << tables << "}  // namespace\n\nconst SkinPixels kSkinPixels[] = {\n"
      << entries << "    {nullptr, 0, 0, false, nullptr},\n};\n";
    o.flush();
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
