/*
 * Creates a uniquely named directory under the host's temporary directory and removes it with its
 * contents in the destructor. The file operations turn a relative name into a host path with
 * PathOf, and most failures surface as exceptions, so a test need not check them.
 */
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

// mkdtemp replaces the six X in place, so path_ then holds the real name.
ScratchDirectory::ScratchDirectory() : path_(fs::temp_directory_path() / "fax-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot create " + path_);
}

ScratchDirectory::~ScratchDirectory() {
    // With an error_code remove_all reports a failure there instead of throwing, which would end
    // the program in a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::PathOf(std::string_view name) const { return path_ + '/' + std::string(name); }

// The environment belongs to the whole process and is inherited by the programs it starts. The
// last call decides, whichever object made it.
void ScratchDirectory::UseAsDrive() const { setenv("PC_DRIVE", path_.c_str(), 1); }

void ScratchDirectory::MakeDirectory(std::string_view name) const { fs::create_directories(PathOf(name)); }

std::string ScratchDirectory::Write(std::string_view name, formats::ByteView content) const {
    return Write(name, formats::AsText(content));
}

std::string ScratchDirectory::Write(std::string_view name, std::string_view text) const {
    std::string path = PathOf(name);
    fs::create_directories(fs::path(path).parent_path());
    // The flush sends the text to the file before the stream is tested, so that a full disk is
    // noticed here and not lost when the stream closes.
    if (!(std::ofstream(path, std::ios::binary) << text << std::flush))
        throw std::runtime_error("cannot write " + path);
    return path;
}

// Takes a file or a whole tree, and a name that does not exist is no error.
void ScratchDirectory::Remove(std::string_view name) const { fs::remove_all(PathOf(name)); }

bool ScratchDirectory::Has(std::string_view name) const { return fs::exists(PathOf(name)); }

formats::Bytes ScratchDirectory::Read(std::string_view name) const { return ReadHostFile(PathOf(name)); }

std::string ScratchDirectory::ReadText(std::string_view name) const { return std::string(formats::AsText(Read(name))); }

std::vector<std::string> ScratchDirectory::List(std::string_view directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathOf(directory))) names.push_back(entry.path().filename());
    // A directory_iterator gives entries in no particular order, so sorting makes the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

formats::Bytes ReadHostFile(const std::string& path) {
    // file_size throws by itself when the file is missing. An empty file gives empty content,
    // since reading 0 bytes succeeds.
    formats::Bytes content(fs::file_size(path));
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(content.data()), std::ssize(content))) {
        throw std::runtime_error("cannot read " + path);
    }
    return content;
}

}  // namespace support
