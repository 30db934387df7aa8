// The Opt menu's "Tag Charset": what tag texts (and cue sheets) whose bytes
// are not UTF-8 are read in. The default is the peers' ISO-8859-1; a choice
// is kept in Corvanel.ini ([Tags] Charset) and the tracks' files are read
// again in it.
#include "app/unit1.h"
#include "model/known_tracks.h"
#include "music_tags/tag_text.h"
#include "widgets/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Tags");
const QString kKey = QStringLiteral("Charset");
constexpr const char* kDefault = "ISO-8859-1";

struct Charset {
    const char* name;  // as ICU knows it
    const char* caption;
};

// The 8-bit encodings taggers wrote most, by the languages they wrote.
constexpr Charset kCharsets[] = {
    {"ISO-8859-1", "Western (ISO-8859-1)"},
    {"windows-1252", "Western (Windows-1252)"},
    {"ISO-8859-2", "Central European (ISO-8859-2)"},
    {"windows-1250", "Central European (Windows-1250)"},
    {"windows-1251", "Cyrillic (Windows-1251)"},
    {"KOI8-R", "Cyrillic (KOI8-R)"},
    {"ISO-8859-7", "Greek (ISO-8859-7)"},
    {"windows-1254", "Turkish (Windows-1254)"},
    {"Shift_JIS", "Japanese (Shift_JIS)"},
    {"GBK", "Chinese Simplified (GBK)"},
    {"Big5", "Chinese Traditional (Big5)"},
    {"EUC-KR", "Korean (EUC-KR)"},
};

}  // namespace

void TForm1::CreateTagCharsetMenu() {
    TagCharset1 = RxPopupMenu2->Add(new TMenuItem(this, "Tag Charset"));
    for (const Charset& charset : kCharsets) {
        TMenuItem* item = TagCharset1->Add(new TMenuItem(this, charset.caption));
        item->OnClick = [this, name = QByteArray(charset.name)](TObject*) { ChooseTagCharset(name); };
        item->SetChecked(charset.name == QByteArray(kDefault));
    }
}

void TForm1::ReadTagCharsetSetting() {
    const QByteArray name = TIniFile(UserFiles().Settings).ReadString(kSection, kKey, kDefault).toLatin1();
    // A name this build cannot read keeps the default.
    if (name != kDefault) ChooseTagCharset(name);
}

void TForm1::ChooseTagCharset(const QByteArray& name) {
    const QByteArray before = FallbackCharset();
    if (!SetFallbackCharset(name)) return;
    int i = 0;
    for (TMenuItem* item : TagCharset1->Items()) item->SetChecked(kCharsets[i++].name == name);
    TIniFile ini(UserFiles().Settings);
    if (name != kDefault || ini.ReadString(kSection, kKey, {}) != "") ini.WriteString(kSection, kKey, name);
    if (name != before) FileTags->ReadAgain();
}
