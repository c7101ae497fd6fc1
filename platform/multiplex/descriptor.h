#pragma once

#include <unistd.h>

#include <utility>

namespace multiplex {

/// A file descriptor of the host that closes itself. It is false when there is none.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() {
        if (number_ >= 0) close(number_);
    }

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }
    /// Hands it over to someone who will close it.
    int Release() { return std::exchange(number_, -1); }

private:
    int number_ = -1;
};

}  // namespace multiplex
