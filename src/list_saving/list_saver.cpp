#include "list_saving/list_saver.h"

#include <QMetaObject>
#include <utility>

#include "widgets/safe_file.h"

namespace {
// Long enough that a run of edits (a folder dropped row by row, Del held
// down) is written once, short enough that a kill loses little.
constexpr int kGatherMs = 1000;
}  // namespace

ListSaver::ListSaver(QByteArray path, std::function<QByteArray()> content, QObject* parent)
    : QObject(parent), path_(std::move(path)), content_(std::move(content)), writer_([this] { Run(); }) {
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
        pending_ = content_();
    }
    wake_.notify_one();
}

void ListSaver::Run() {
    for (;;) {
        QByteArray content;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_) return;
            content = std::move(*pending_);
            pending_.reset();
        }
        const bool ok = ReplaceFileContent(path_, content);
        QMetaObject::invokeMethod(
            this, [this, ok] { emit Written(ok); }, Qt::QueuedConnection);
    }
}
