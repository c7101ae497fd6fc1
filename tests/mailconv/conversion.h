#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "mailconv/mosswick.h"
#include "tests/mailconv/body.h"
#include "tests/support/scratch.h"

namespace body {

using Lines = std::vector<std::string>;

inline std::string Blanks(size_t count) { return std::string(count, ' '); }

/// Calls the library, and checks that it holds no block or file afterwards.
int Convert(const char* subject, const NoteBody& body, std::string& listPath);

/// Converts bodies in a directory of its own.
class Conversion {
public:
    Conversion() = default;
    /// Converts a body that must succeed.
    explicit Conversion(const Records& records, const char* subject = nullptr);

    /// Also checks that a failure leaves the directory as it was.
    int Run(const Records& records, const char* subject = nullptr) const;

    /// The lines of the list file, without the directory.
    Lines Items() const;
    /// The lines of a text item after its first.
    Lines TextOf(const std::string& name = "~VIM1.HIL") const;

    support::ScratchDirectory directory;
};

/// A body and the lines that it must give.
struct Example {
    const char* name;
    Records records;
    Lines lines;
};
void ExpectLayouts(const std::vector<Example>& examples);

}  // namespace body
