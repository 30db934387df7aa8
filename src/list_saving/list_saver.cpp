#include "list_saving/list_saver.h"

#include <QMetaObject>
#include <cerrno>
#include <unistd.h>
#include <utility>

#include "widgets/safe_file.h"

namespace {
// Long enough that a run of edits (a folder dropped row by row, Del held
// down) is written once, short enough that a kill loses little.
constexpr int kGatherMs = 1000;
}  // namespace

bool SaveFile(const SavedFile& file) {
    if (file.removeWhenEmpty && file.content.isEmpty()) return ::unlink(file.path.constData()) == 0 || errno == ENOENT;
    return ReplaceFileContent(file.path, file.content);
}

ListSaver::ListSaver(std::function<std::vector<SavedFile>()> contents, QObject* parent)
    : QObject(parent), contents_(std::move(contents)), writer_([this] { Run(); }) {
    gather_.setSingleShot(true);
    gather_.setInterval(kGatherMs);
    connect(&gather_, &QTimer::timeout, this, &ListSaver::Hand);
}

ListSaver::~ListSaver() { Stop(); }

void ListSaver::Changed() {
    // Not restarted by each change: a steady run of edits is still written
    // every second.
    if (!stopping_ && !gather_.isActive()) gather_.start();
}

void ListSaver::Stop() {
    gather_.stop();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // What was handed over but not yet taken is written by the exit.
        pending_.reset();
    }
    wake_.notify_one();
    writer_.join();
}

void ListSaver::Hand() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        pending_ = contents_();
    }
    wake_.notify_one();
}

void ListSaver::Run() {
    for (;;) {
        std::vector<SavedFile> files;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_) return;
            files = std::move(*pending_);
            pending_.reset();
        }
        bool ok = true;
        for (const SavedFile& file : files) ok = SaveFile(file) && ok;
        QMetaObject::invokeMethod(
            this, [this, ok] { emit Written(ok); }, Qt::QueuedConnection);
    }
}
