#include "platform/kit/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/pc/host_write.h"

namespace {

const char* ActionName(KeyAction action) {
    switch (action) {
        case KeyAction::Down: return "down";
        case KeyAction::Up: return "up";
        case KeyAction::Repeat: return "repeat";
    }
    return "?";
}

double Seconds(Nanoseconds time) { return static_cast<double>(time) / 1e9; }

}  // namespace

Trace::Trace(const std::string& path) : path_(path) {
    if (path.empty()) {
        return;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        openError_ = "cannot create " + path + ": " + std::strerror(errno);
        return;
    }
    writer_ = std::thread([this] { WriteLoop(); });
}

Trace::~Trace() { Finish(); }

void Trace::Frame(std::int64_t number, Nanoseconds time, std::uint64_t hash) {
    if (fd_ < 0) {
        return;
    }
    char line[80];
    const int length = std::snprintf(line, sizeof line, "%.6f frame %" PRId64 " %016" PRIx64 "\n",
                                     Seconds(time), number, hash);
    Append(line, static_cast<std::size_t>(length));
}

void Trace::Key(const KeyEventRecord& record) {
    if (fd_ < 0) {
        return;
    }
    char line[96];
    int length = std::snprintf(line, sizeof line, "%.6f key %.*s %s", Seconds(record.time),
                               static_cast<int>(KeyInfo(record.key).name.size()), KeyInfo(record.key).name.data(),
                               ActionName(record.action));
    for (std::uint8_t i = 0; i < record.bytes.length; ++i) {
        length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), " %02X",
                                record.bytes.bytes[i]);
    }
    line[length++] = '\n';
    Append(line, static_cast<std::size_t>(length));
}

void Trace::Append(const char* line, std::size_t length) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (waiting_.size() + length > MaxWaiting) {
            ++lostLines_;
            return;
        }
        waiting_.append(line, length);
    }
    wake_.notify_one();
}

void Trace::WriteLoop() {
    std::string writing;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !waiting_.empty() || finishing_; });
        if (waiting_.empty()) {
            return;
        }
        writing.swap(waiting_);
        lock.unlock();
        const int error = WriteAll(fd_, writing.data(), writing.size());
        writing.clear();
        lock.lock();
        if (error != 0 && writeError_.empty()) {
            writeError_ = "cannot write " + path_ + ": " + std::strerror(error);
        }
    }
}

std::string Trace::Finish() {
    if (fd_ < 0) {
        return openError_;
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        finishing_ = true;
    }
    wake_.notify_one();
    writer_.join();
    if (::close(fd_) != 0 && writeError_.empty()) {
        writeError_ = "cannot write " + path_ + ": " + std::strerror(errno);
    }
    fd_ = -1;
    if (writeError_.empty() && lostLines_ > 0) {
        writeError_ = "cannot write " + path_ + ": the disk fell behind and " + std::to_string(lostLines_) +
                      " lines were lost";
    }
    openError_ = writeError_;
    return writeError_;
}
