/*
 * Lists the playlist rows that match the typed text and emits the one chosen. Refilter runs the
 * text through filter_, which tests a row by its file name and then by TagText, and hands the rows
 * found to found_ for the list view. Tag texts are cached by row number, so an edit of the
 * playlist drops them together with the filter's state. The text box keeps the focus, and its
 * event filter passes the arrow keys to the list and Return to ChooseCurrent.
 */
#include "jump_box/jump_box.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

#include "model/known_tracks.h"
#include "model/playlist.h"

// The rows found, shown with their playlist text; a row's text is made
// only when it is painted.
class FoundRows : public QAbstractListModel {
public:
    explicit FoundRows(std::function<QString(int)> rowText) : rowText_(std::move(rowText)) {}

    void Show(const std::vector<int>& rows) {
        beginResetModel();
        // Only the address is kept, so the vector must stay alive until the next Show().
        rows_ = &rows;
        endResetModel();
    }
    // Gives -1 for a row out of range, which includes the row of an invalid index, itself -1.
    int PlaylistRow(int found) const {
        return rows_ && found >= 0 && found < int(rows_->size()) ? (*rows_)[size_t(found)] : -1;
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !rows_ ? 0 : int(rows_->size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const int row = PlaylistRow(index.row());
        return row < 0 ? QVariant() : QVariant(rowText_(row));
    }

private:
    std::function<QString(int)> rowText_;
    const std::vector<int>* rows_ = nullptr;
};

namespace {

// What a row is found by: its file name, as the row shows it.
std::string_view FileName(std::string_view path) {
    // For "/music/a.mp3" the last slash is at 6, so the name starts at 7: "a.mp3".
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

JumpBox::JumpBox(const Playlist& playlist, QWidget* parent, const KnownTracks* files,
                 std::function<QString(int)> rowText)
    : QDialog(parent),
      playlist_(playlist),
      files_(files),
      text_(new QLineEdit(this)),
      rows_(new QListView(this)),
      found_(new FoundRows(rowText ? std::move(rowText) : [&playlist](int row) { return playlist.Text(row); })) {
    setWindowTitle("Jump to Track");
    setObjectName("JumpBox");
    text_->setObjectName("JumpText");
    rows_->setObjectName("JumpRows");
    found_->setParent(this);
    rows_->setModel(found_);
    rows_->setUniformItemSizes(true);  // a million rows lay out without measuring each
    rows_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(rows_);
    resize(360, 320);
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textEdited, this, &JumpBox::Refilter);
    connect(rows_, &QListView::activated, this, &JumpBox::ChooseCurrent);
    // The list under the box changed: what was found no longer names the rows.
    if (files_) {
        // Only a flag is set here, so many files becoming known cost nothing until the next
        // Refilter().
        connect(files_, &KnownTracks::Known, this, [this] { newTags_ = true; });
        connect(files_, &KnownTracks::Forgotten, this, &JumpBox::ForgetTags);
    }
    connect(&playlist_, &Playlist::Edited, this, [this] {
        ForgetTags();
        filter_.Forget();
        // Static because the model keeps a pointer to it after this handler returns.
        static const std::vector<int> none;
        if (isVisible()) Refilter();
        else found_->Show(none);
    });
}

JumpBox::~JumpBox() = default;

// clear() does not emit textEdited, hence the explicit Refilter(). With no text every row is
// listed, so the current track's playlist row also serves as its index in the model.
void JumpBox::Reset() {
    text_->clear();
    filter_.Forget();
    Refilter();
    const int current = playlist_.Current();
    if (current >= 0) rows_->setCurrentIndex(found_->index(current));
    text_->setFocus();
}

void JumpBox::ForgetTags() {
    tags_.clear();
    tagTexts_.clear();
    newTags_ = false;
}

// The view returned points into tagTexts_ and is valid only until ForgetTags(). A row marked Made
// always has an entry there, since the two are filled and cleared together.
std::string_view JumpBox::TagText(int row) {
    if (!files_) return {};
    if (tags_.size() != size_t(playlist_.Count())) {
        ForgetTags();
        tags_.resize(size_t(playlist_.Count()), Tags::Unasked);
    }
    Tags& known = tags_[size_t(row)];
    if (known == Tags::Made) {
        const QByteArray& text = *tagTexts_.constFind(row);
        return {text.constData(), size_t(text.size())};
    }
    // None lasts until ForgetTags(), while Unknown is turned back to Unasked by Refilter() once
    // new tags have arrived.
    if (known == Tags::None || known == Tags::Unknown) return {};
    const std::optional<FileFacts> facts = files_->FactsOf(playlist_.Path(row));
    if (!facts) {
        known = Tags::Unknown;
        return {};
    }
    const QString tags = facts->Title + '\n' + facts->Artist + '\n' + facts->Album;
    // Three empty fields leave just the two line breaks, so size 2 means no tags; a title "Blue"
    // alone gives 6.
    if (tags.size() == 2) {
        known = Tags::None;
        return {};
    }
    known = Tags::Made;
    const QByteArray& text = *tagTexts_.insert(row, SearchFold(tags).toUtf8());
    return {text.constData(), size_t(text.size())};
}

void JumpBox::Refilter() {
    if (newTags_) {
        // Rows whose files were not read yet are asked again; a search
        // that narrows would not see them, so it starts from the whole list.
        std::replace(tags_.begin(), tags_.end(), Tags::Unknown, Tags::Unasked);
        newTags_ = false;
        filter_.Forget();
    }
    const auto matches = [this](int row, const SearchNeedle& needle) {
        // The file name goes first, so a row it matches needs no tag lookup.
        return needle.FoundIn(FileName(playlist_.PathView(row))) || needle.FoundInFolded(TagText(row));
    };
    found_->Show(filter_.Filter(text_->text(), playlist_.Count(), matches));
    // The first row is chosen at once so that Return works without an arrow key; Reset() then
    // moves the choice to the current track.
    if (found_->rowCount({}) > 0) rows_->setCurrentIndex(found_->index(0));
}

void JumpBox::ChooseCurrent() {
    const int row = found_->PlaylistRow(rows_->currentIndex().row());
    if (row < 0) return;
    // The row is read before the box closes, and the box is closed before the handlers of Chosen
    // run.
    accept();
    emit Chosen(row);
}

bool JumpBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The text keeps the focus; the arrows move the choice in the list.
            QCoreApplication::sendEvent(rows_, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: ChooseCurrent(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
