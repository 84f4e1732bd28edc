/*
 * Formats each line on the caller's stack, appends it to a shared buffer under the mutex, and has
 * one writer thread swap that buffer out and write it with the lock released. Finish raises the
 * finishing flag, joins the writer, and only then closes the descriptor and settles the message. A
 * descriptor of -1 means no trace or a finished one, and makes Frame, Key and a repeated Finish
 * return early.
 */
#include "platform/kit/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/kit/trace_line.h"
#include "platform/pc/host_write.h"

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
    char line[TraceLineCapacity];
    Append(line, FormatFrameLine(line, number, time, hash));
}

void Trace::Key(const KeyEventRecord& record) {
    if (fd_ < 0) {
        return;
    }
    char line[TraceLineCapacity];
    Append(line, FormatKeyLine(line, record));
}

void Trace::Append(const char* line, std::size_t length) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The limit counts only waiting text, not the batch being written, so up to twice 64 MiB
        // of lines can be held. A line that does not fit is dropped whole.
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
        // The finishing flag alone does not end the loop: waiting text is written first, and the
        // next pass finds the buffer empty.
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
    // A later Finish, such as the destructor's, returns this through the early exit.
    openError_ = writeError_;
    return writeError_;
}
