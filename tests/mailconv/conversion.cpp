/*
 * Runs the library on a body and reads back what it wrote, for the other mail tests. All calls
 * pass through Convert, which checks for leaked blocks and files whether or not the conversion
 * succeeds. Run writes the body into the object's own directory first, after which Items and
 * TextOf split the resulting files into lines.
 */
#include "tests/mailconv/conversion.h"

#include <filesystem>

#include "platform/brackle/brackle.h"

namespace body {
namespace {

auto OpenFileCount() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

// Each line must begin with `prefix`, which is taken off.
Lines SplitLines(const std::string& text, const std::string& prefix = "") {
    Lines lines;
    size_t start = 0;
    // Each step goes on after the line end: "a\r\nb\r\n" is cut at 1 and 4 and leaves start at 6,
    // where nothing may remain.
    for (size_t end = 0; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_EQ(text.substr(start, prefix.size()), prefix);
        lines.push_back(text.substr(start, end - start).substr(prefix.size()));
    }
    EXPECT_EQ(text.substr(start), "") << "a line without its end";
    return lines;
}

}  // namespace

int Convert(const char* subject, const NoteBody& body, std::string& listPath) {
    const auto openFiles = OpenFileCount();
    char buffer[MOSSWICK_LIST_PATH_SIZE] = "";
    const int result = CDCONVNOTEBODY(subject, &body, buffer);
    listPath = buffer;
    EXPECT_THAT(brackle::HeldBlocks(), testing::IsEmpty());
    EXPECT_EQ(OpenFileCount(), openFiles);
    return result;
}

Conversion::Conversion(const Records& records, const char* subject) { EXPECT_EQ(Run(records, subject), 0); }

int Conversion::Run(const Records& records, const char* subject) const {
    const std::string path = directory.Write("BODY.CD", Stream(records));
    // Listed after the body is written, so that BODY.CD counts as present before the conversion
    // and a failure may add nothing to it.
    const Lines filesBefore = directory.List();
    std::string listPath;
    const int result = Convert(subject, {.path = path.c_str()}, listPath);
    if (result == 0) {
        EXPECT_EQ(listPath, directory.PathOf("~VIMOUT.HLT"));
    } else {
        EXPECT_EQ(directory.List(), filesBefore);
    }
    return result;
}

Lines Conversion::Items() const { return SplitLines(directory.ReadText("~VIMOUT.HLT"), directory.path() + '/'); }

Lines Conversion::TextOf(const std::string& name) const {
    // A body that gives no text item has no such file, and compares equal to an empty list of
    // lines.
    if (!directory.Has(name)) return {};
    const std::string text = directory.ReadText(name);
    EXPECT_EQ(text.substr(0, 6), "^B70\r\n");
    return SplitLines(text.substr(6));
}

void ExpectLayouts(const std::vector<Example>& examples) {
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // A new object for each example means a new directory, so the text item is ~VIM1.HIL each
        // time.
        EXPECT_EQ(Conversion(example.records).TextOf(), example.lines);
    }
}

}  // namespace body
