#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/bytes.h"

namespace support {

/// A host directory that is removed, with all that is in it, when the test ends. Names are relative to it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view name) const;

    /// Makes it drive C: for the libraries and for the programs that the test starts.
    void UseAsDrive() const;

    void MakeDirectory(std::string_view name) const;
    /// Creates the directories on the way. Returns the file's host path.
    std::string Write(std::string_view name, formats::ByteView content) const;
    std::string Write(std::string_view name, std::string_view text) const;
    void Remove(std::string_view name) const;

    bool Has(std::string_view name) const;
    formats::Bytes Read(std::string_view name) const;
    std::string ReadText(std::string_view name) const;
    /// The sorted names in a directory.
    std::vector<std::string> List(std::string_view directory = "") const;

private:
    std::string path_;
};

/// Throws when the file cannot be read.
formats::Bytes ReadHostFile(const std::string& path);

}  // namespace support
